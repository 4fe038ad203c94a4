#include "game/AppProjectInfo.h"

#include <toml++/toml.h>

#include <filesystem>

#include "framework/Exceptions.h"

namespace ProjectApp {

namespace {

std::string Required(const toml::table& project, const char* key, const std::string& path) {
    // The value is empty both for a missing key and for one that is not text. An empty text counts
    // as present and passes. The message names the key and the file but not the value, which
    // matters for the AES entries.
    const std::optional<std::string> value = project[key].value<std::string>();
    if (!value)
        throw Quillon::FormatException("[AppProjectInfo]missing text [project]." + std::string(key) + " in " +
                                       path);
    return *value;
}

} // namespace

void AppProjectInfo::Load(const std::string& settingsPath) {
    toml::table root;
    try {
        root = toml::parse_file(settingsPath);
    } catch (const toml::parse_error& e) {
        throw Quillon::FormatException("[AppProjectInfo]cannot read " + settingsPath + ": " +
                                       std::string(e.description()));
    }
    const toml::table* project = root["project"].as_table();
    if (!project) throw Quillon::FormatException("[AppProjectInfo]no [project] table in " + settingsPath);
    AppName = Required(*project, "app_name", settingsPath);
    PackageName = Required(*project, "package_name", settingsPath);
    AESKey = Required(*project, "aes_key", settingsPath);
    AESIVector = Required(*project, "aes_iv", settingsPath);
    WebSocketUrl = Required(*project, "websocket_url", settingsPath);
    WebSocketTestUrl = Required(*project, "websocket_test_url", settingsPath);
    Domain = Required(*project, "domain", settingsPath);
    SDKApiPrefix = Required(*project, "sdk_api_prefix", settingsPath);
    TlsCaFile.clear();
    if (const toml::node* ca = project->get("tls_ca_file")) {
        const std::optional<std::string> file = ca->value<std::string>();
        if (!file)
            throw Quillon::FormatException("[AppProjectInfo]tls_ca_file in " + settingsPath +
                                           " must be a text");
        if (!file->empty()) {
            const std::filesystem::path path(*file);
            TlsCaFile = (path.is_absolute() ? path : std::filesystem::path(settingsPath).parent_path() / path)
                            .string();
        }
    }
    MaxGameSettingsBytes = DefaultMaxGameSettingsBytes;
    if (const toml::node* limit = project->get("max_game_settings_bytes")) {
        const std::optional<std::int64_t> bytes = limit->value<std::int64_t>();
        if (!bytes || *bytes <= 0)
            throw Quillon::FormatException("[AppProjectInfo]max_game_settings_bytes in " + settingsPath +
                                           " must be a positive whole number");
        MaxGameSettingsBytes = static_cast<std::size_t>(*bytes);
    }
}

} // namespace ProjectApp
