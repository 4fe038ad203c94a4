#include "engine/KeyValueStore.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/Clock.h"
#include "engine/EngineLog.h"
#include "engine/FileIO.h"

namespace Engine {

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

std::filesystem::path KeyValueStore::TemporaryFile() const {
    return FileIO::TemporaryOf(file_);
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    // Kinds are not converted: a key stored with SetFloat yields the default here, just as a
    // missing key does.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void KeyValueStore::Save() const {
    // JSON keeps the kinds apart by itself: integers without a point, floats with one. Non-finite
    // floats have no JSON form and come back as NaN.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : entries_)
        std::visit([&doc, &entry](const auto& v) { doc[entry.first] = v; }, entry.second);
    // The text is complete before the file is touched, so an exception while building it leaves
    // the stored file alone.
    const std::string text = doc.dump(1);

    FileIO::WriteAtomically(file_, text);
}

namespace {

// The stored form of one entry, or none when it has no value this store can hold.
std::optional<std::variant<int, float, std::string>> EntryValue(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // Non-negative integers parse as unsigned: read as signed, the largest would wrap.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                              : std::in_range<int>(value.get<std::int64_t>());
        if (!fits) return std::nullopt;
        return static_cast<int>(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        // Beyond single precision the conversion is undefined.
        const double d = value.get<double>();
        if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return std::nullopt;
        return static_cast<float>(d);
    }
    if (value.is_null()) return std::numeric_limits<float>::quiet_NaN();
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

} // namespace

void KeyValueStore::Load() {
    std::error_code ec;
    // A temporary file means a save was cut short before its rename: the store file still holds
    // the last complete save, so the fragment goes.
    if (std::filesystem::exists(TemporaryFile(), ec)) {
        std::filesystem::remove(TemporaryFile(), ec);
        EngineLog::Warning("[KeyValueStore] discarded an unfinished save of " + file_.string());
    }
    if (!std::filesystem::exists(file_, ec)) return;

    const std::optional<std::string> text = FileIO::ReadAll(file_);
    if (!text) {
        MoveAside("read failed");
        return;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
    } catch (const std::exception& e) {
        MoveAside(e.what());
        return;
    }
    // One value out of range costs that entry only: every other one is the player's progress.
    nlohmann::json bad = nlohmann::json::object();
    for (const auto& [key, value] : doc.items()) {
        if (auto v = EntryValue(value))
            entries_[key] = std::move(*v);
        else
            bad[key] = value;
    }
    if (bad.empty()) return;
    for (const auto& [key, value] : bad.items())
        lostKeys_.push_back(key);
    std::filesystem::path aside = file_;
    aside += ".unreadable-" + std::to_string(Clock::Current().UnixSeconds());
    std::string list;
    for (const auto& key : lostKeys_)
        list += (list.empty() ? "\"" : ", \"") + key + "\"";
    try {
        FileIO::WriteAtomically(aside, bad.dump(1));
        EngineLog::Error("[KeyValueStore] " + file_.string() + ": unreadable values of " + list +
                         " kept in " + aside.string() + "; every other entry loaded");
    } catch (const std::exception& e) {
        EngineLog::Error("[KeyValueStore] " + file_.string() + ": dropped the unreadable values of " + list +
                         " (" + e.what() + ")");
    }
}

void KeyValueStore::MoveAside(const std::string& reason) {
    const std::string head = "[KeyValueStore] cannot read " + file_.string() + " (" + reason + "); ";
    lostAll_ = true;
    if (const auto aside = FileIO::MoveAside(file_))
        EngineLog::Error(head + "kept it as " + aside->string() + ", starting empty");
    else
        EngineLog::Error(head + "moving it aside failed, starting empty");
}

} // namespace Engine
