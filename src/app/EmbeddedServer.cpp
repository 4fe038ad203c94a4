#include "EmbeddedServer.h"

#include "server/Server.h"
#include "server/ServerSettings.h"

EmbeddedServer::EmbeddedServer(const std::filesystem::path& assetsPath, const std::filesystem::path& dataPath,
                               const std::string& tablesVersion) {
    Server::ServerSettings settings = Server::ServerSettings::LoadFile(assetsPath / "server" / "server.toml");
    settings.listeners = {Server::ListenerSettings{"127.0.0.1", 0, false}};
    settings.threads = 2; // one player
    settings.publicHost = "127.0.0.1";
    settings.generateCertIfMissing = false;
    settings.dataDir = dataPath;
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
