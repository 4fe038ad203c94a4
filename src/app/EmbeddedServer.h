#pragma once
// The reference server inside the game's process, for a machine with no other server: one plain
// listener on 127.0.0.1 with an ephemeral port, its database in the player's data folder, and
// the packaged tables.
#include <filesystem>
#include <memory>
#include <string>

namespace Server {
class GameServer;
}

class EmbeddedServer {
public:
    // `tablesVersion` is the version of the tables packaged with the game, so that a client that
    // already has them downloads nothing.
    EmbeddedServer(const std::filesystem::path& assetsPath, const std::filesystem::path& dataPath,
                   const std::string& tablesVersion);
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    // "ws://127.0.0.1:{port}/8056/"
    std::string Url() const;

private:
    std::unique_ptr<Server::GameServer> server_;
};
