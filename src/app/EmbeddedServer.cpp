#include "EmbeddedServer.h"

#include "server/Server.h"
#include "server/ServerLog.h"
#include "server/ServerSettings.h"

EmbeddedServer::EmbeddedServer(const std::filesystem::path& assetsPath, const std::filesystem::path& dataPath,
                               const std::string& tablesVersion) {
    // The game's own log tells the client's side; the server speaks up only about trouble.
    Server::ServerLog::SetLevel(Server::LogLevel::Warning);
    Server::ServerSettings settings =
        Server::ServerSettings::ForEmbedding(assetsPath / "server" / "server.toml", dataPath);
    // The client speaks to the plain listener only, so no certificate is made for a TLS one.
    settings.listeners.resize(1);
    settings.generateCertIfMissing = false;
    settings.database = dataPath / "server.sqlite";
    settings.tablesVersion = tablesVersion;
    std::filesystem::create_directories(dataPath);
    server_ = std::make_unique<Server::GameServer>(std::move(settings));
    server_->Start();
}

EmbeddedServer::~EmbeddedServer() {
    server_->Stop();
}

std::string EmbeddedServer::Url() const {
    return "ws://127.0.0.1:" + std::to_string(server_->PlainPort()) + "/8056/";
}
