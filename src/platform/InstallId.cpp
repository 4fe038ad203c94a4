#include "platform/InstallId.h"

#include "engine/EngineLog.h"
#include "engine/FileIO.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <vector>

namespace Platform {

std::string InstallId::Generate() {
    std::random_device device;
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const auto word = device();
        for (std::size_t j = 0; j < 4; ++j)
            bytes[i + j] = static_cast<unsigned char>(word >> (8 * j));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    std::string text;
    char hex[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        text += hex;
    }
    return text;
}

bool InstallId::IsValid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

namespace {

// The id in a file's text: the first line, without the blanks and line ends an editor or another
// system may have added around it. Empty when that is no id.
std::string IdIn(const std::string& text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    end = std::min(end, text.find('\n', begin));
    while (end > begin && isBlank(text[end - 1]))
        --end;
    std::string id = text.substr(begin, end - begin);
    return InstallId::IsValid(id) ? id : std::string();
}

// The newest copy set aside earlier that still holds an id: an account hangs on it.
std::string IdInKeptCopies(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> kept;
    std::error_code ec;
    const std::string prefix = path.filename().string() + ".corrupt-";
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec))
        if (entry.path().filename().string().starts_with(prefix)) kept.push_back(entry.path());
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        std::error_code e;
        return std::filesystem::last_write_time(a, e) > std::filesystem::last_write_time(b, e);
    });
    for (const auto& copy : kept)
        if (std::string id = IdIn(Engine::FileIO::ReadAll(copy).value_or("")); !id.empty()) return id;
    return {};
}

} // namespace

std::string InstallId::LoadOrCreate(const std::filesystem::path& dataDir) {
    const auto path = dataDir / FileName;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        if (std::string id = IdIn(Engine::FileIO::ReadAll(path).value_or("")); !id.empty()) return id;
        const auto aside = Engine::FileIO::MoveAside(path);
        Engine::EngineLog::Error("[NativeApi]install id unreadable, moved to " +
                                 (aside ? aside->string() : std::string("nowhere (rename failed)")));
    }
    std::string id = IdInKeptCopies(path);
    if (!id.empty())
        Engine::EngineLog::Warning("[NativeApi]install id restored from a copy set aside earlier");
    else
        id = Generate();
    Engine::FileIO::WriteAtomically(path, id + "\n");
    return id;
}

} // namespace Platform
