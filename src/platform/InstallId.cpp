#include "platform/InstallId.h"

#include "engine/Clock.h"
#include "engine/EngineLog.h"
#include "engine/FileIO.h"

#include <array>
#include <cstdio>
#include <random>

namespace Platform {

std::string InstallId::Generate() {
    std::random_device device;
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const auto word = device();
        for (std::size_t j = 0; j < 4; ++j)
            bytes[i + j] = static_cast<unsigned char>(word >> (8 * j));
    }
    // Each mask clears the fixed bits before setting them and keeps the random rest: 0xAB becomes
    // 0x4B here, and the first hex digit of byte 8 ends up as 8, 9, a or b.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    std::string text;
    char hex[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping that IsValid expects at
        // characters 8, 13, 18 and 23.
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

std::string InstallId::LoadOrCreate(const std::filesystem::path& dataDir) {
    const auto path = dataDir / FileName;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        const std::string text = Engine::FileIO::ReadAll(path).value_or("");
        std::string firstLine = text.substr(0, text.find('\n'));
        if (IsValid(firstLine)) return firstLine;
        auto aside = path;
        aside += ".corrupt-" + std::to_string(Engine::Clock::Current().UnixSeconds());
        std::filesystem::rename(path, aside, ec);
        Engine::EngineLog::Error("[NativeApi]install id unreadable, moved to " + aside.string());
    }
    std::string id = Generate();
    Engine::FileIO::WriteAtomically(path, id + "\n");
    return id;
}

} // namespace Platform
