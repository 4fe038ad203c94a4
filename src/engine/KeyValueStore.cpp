#include "engine/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/Clock.h"
#include "engine/EngineLog.h"

namespace Engine {
namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void WriteAll(int fd, const std::string& data, const std::string& path) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("writing " + path);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return; // the rename itself already happened; a directory we cannot open is not fatal
    ::fsync(fd);
    ::close(fd);
}

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

std::filesystem::path KeyValueStore::TemporaryFile() const {
    std::filesystem::path tmp = file_;
    tmp += ".tmp";
    return tmp;
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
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
    const std::string text = doc.dump(1);

    std::filesystem::create_directories(file_.parent_path());
    const std::filesystem::path tmp = TemporaryFile();
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno("creating " + tmp.string());
    try {
        WriteAll(fd, text, tmp.string());
        if (::fsync(fd) != 0) ThrowErrno("syncing " + tmp.string());
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    if (::close(fd) != 0 || ::rename(tmp.c_str(), file_.c_str()) != 0) {
        const int error = errno;
        ::unlink(tmp.c_str());
        throw std::system_error(error, std::generic_category(), "replacing " + file_.string());
    }
    SyncDirectory(file_.parent_path());
}

void KeyValueStore::Load() {
    std::error_code ec;
    // A temporary file means a save was cut short before its rename: the store file still holds
    // the last complete save, so the fragment goes.
    if (std::filesystem::exists(TemporaryFile(), ec)) {
        std::filesystem::remove(TemporaryFile(), ec);
        EngineLog::Warning("[KeyValueStore] discarded an unfinished save of " + file_.string());
    }
    if (!std::filesystem::exists(file_, ec)) return;

    std::ifstream in(file_, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (!in) {
        MoveAside("read failed");
        return;
    }
    try {
        const nlohmann::json doc = nlohmann::json::parse(buffer.str());
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        std::map<std::string, Value> loaded;
        for (const auto& [key, value] : doc.items()) {
            if (value.is_number_integer()) {
                // Non-negative integers parse as unsigned: read as signed, the largest would wrap.
                const bool fits =
                    value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                        : std::in_range<int>(value.get<std::int64_t>());
                if (!fits) throw std::runtime_error("integer out of range for key \"" + key + "\"");
                loaded[key] = static_cast<int>(value.get<std::int64_t>());
            } else if (value.is_number_float()) {
                // Beyond single precision the conversion is undefined.
                const double d = value.get<double>();
                if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
                    throw std::runtime_error("number out of range for key \"" + key + "\"");
                loaded[key] = static_cast<float>(d);
            } else if (value.is_null()) {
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
    for (int n = 1; std::filesystem::exists(aside); ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(Clock::Current().UnixSeconds()) + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    const std::string head = "[KeyValueStore] cannot read " + file_.string() + " (" + reason + "); ";
    if (ec)
        EngineLog::Error(head + "moving it aside failed (" + ec.message() + "), starting empty");
    else
        EngineLog::Error(head + "kept it as " + aside.string() + ", starting empty");
}

} // namespace Engine
