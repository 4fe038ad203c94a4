/*
 * Keeps typed values in memory and mirrors them to a JSON file. The constructor loads the file
 * once; after that, changes reach the disk only through Save. Loading is all or nothing: one
 * unacceptable entry rejects the whole file, which MoveAside then tries to rename so that a later
 * Save does not overwrite it.
 */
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

void KeyValueStore::Load() {
    std::error_code ec;
    // A temporary file means a save was cut short before its rename: the store file still holds
    // the last complete save, so the fragment goes.
    if (std::filesystem::exists(TemporaryFile(), ec)) {
        std::filesystem::remove(TemporaryFile(), ec);
        EngineLog::Warning("[KeyValueStore] discarded an unfinished save of " + file_.string());
    }
    // No file yet is the normal first run: the store starts empty without a warning.
    if (!std::filesystem::exists(file_, ec)) return;

    const std::optional<std::string> text = FileIO::ReadAll(file_);
    if (!text) {
        MoveAside("read failed");
        return;
    }
    try {
        const nlohmann::json doc = nlohmann::json::parse(*text);
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        // Filled apart from entries_ and moved in only after the last key passed, so a failure
        // halfway leaves no partial store.
        std::map<std::string, Value> loaded;
        for (const auto& [key, value] : doc.items()) {
            if (value.is_number_integer()) {
                // Non-negative integers parse as unsigned: read as signed, the largest would wrap.
                const bool fits =
                    value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                        : std::in_range<int>(value.get<std::int64_t>());
                // 2147483647 is accepted; 2147483648 parses as unsigned, exceeds the int maximum
                // and rejects the file. Negative numbers take the signed branch, where -2147483648
                // still fits.
                if (!fits) throw std::runtime_error("integer out of range for key \"" + key + "\"");
                loaded[key] = static_cast<int>(value.get<std::int64_t>());
            } else if (value.is_number_float()) {
                // Beyond single precision the conversion is undefined.
                const double d = value.get<double>();
                // Written as a negated <= so that NaN would be refused as well. For example, 1e39
                // is a valid double but lies above the float maximum of about 3.4e38.
                if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
                    throw std::runtime_error("number out of range for key \"" + key + "\"");
                loaded[key] = static_cast<float>(d);
            } else if (value.is_null()) {
                // Save writes non-finite floats as null, so null has to be accepted as a float,
                // not treated as damage.
                loaded[key] = std::numeric_limits<float>::quiet_NaN();
            } else if (value.is_string()) {
                loaded[key] = value.get<std::string>();
            } else {
                throw std::runtime_error("unexpected value for key \"" + key + "\"");
            }
        }
        entries_ = std::move(loaded);
    } catch (const std::exception& e) {
        MoveAside(e.what());
    }
}

void KeyValueStore::MoveAside(const std::string& reason) {
    std::filesystem::path aside = file_;
    aside += ".corrupt-" + std::to_string(Clock::Current().UnixSeconds());
    // Rename replaces an existing target on POSIX, so a free name is sought first. If
    // ".corrupt-500" is taken, the next tries are ".corrupt-500-1" and ".corrupt-500-2".
    for (int n = 1; std::filesystem::exists(aside); ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(Clock::Current().UnixSeconds()) + "-" + std::to_string(n);
    }
    std::error_code ec;
    // The error_code form keeps a failed rename from throwing out of the constructor; it only
    // changes the logged message.
    std::filesystem::rename(file_, aside, ec);
    const std::string head = "[KeyValueStore] cannot read " + file_.string() + " (" + reason + "); ";
    if (ec)
        EngineLog::Error(head + "moving it aside failed (" + ec.message() + "), starting empty");
    else
        EngineLog::Error(head + "kept it as " + aside.string() + ", starting empty");
}

} // namespace Engine
