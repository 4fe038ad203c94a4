#pragma once
// Deployment settings of this game, loaded from the settings file at start-up. The AES texts
// are secrets: never log them.
#include <cstddef>
#include <string>

namespace ProjectApp {

struct AppProjectInfo {
    static inline std::string AppName;
    static inline std::string PackageName;
    static inline std::string AESKey;
    static inline std::string AESIVector;
    static inline std::string WebSocketUrl;
    static inline std::string WebSocketTestUrl;
    static inline std::string Domain;
    static inline std::string SDKApiPrefix;
    // Optional "max_game_settings_bytes": the inflated size the client accepts for game settings.
    static constexpr std::size_t DefaultMaxGameSettingsBytes = std::size_t(16) << 20;
    static inline std::size_t MaxGameSettingsBytes = DefaultMaxGameSettingsBytes;

    // Optional "tls_ca_file": a CA certificate trusted for "wss:" besides the system store; a
    // relative path is taken from the settings file's folder. `--tls-ca` wins over it.
    static inline std::string TlsCaFile;

    // The settings file the launch reads; `--settings FILE` replaces it.
    static inline std::string SettingsPath;

    // Reads the [project] table; a missing file or key raises an error naming it.
    static void Load(const std::string& settingsPath);
};

} // namespace ProjectApp
