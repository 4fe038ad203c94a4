#pragma once
// A WebSocket server on a loopback port that accepts one connection and runs a script against
// it on its own thread. Waiting for a client is bounded (5 s), and destroying the server shuts
// its connection down, so a script still reading cannot hang a test.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace NetTest {

struct TlsFiles {
    std::string certFile;
    std::string keyFile;
};

// A self-signed certificate for "localhost", made once per test program with the openssl tool.
const TlsFiles& TestCertificate();

class ScriptedServer {
public:
    struct Frame {
        bool binary = false;
        std::string bytes;
    };
    class Conn {
    public:
        virtual ~Conn() = default;
        // Throws when the client closed or nothing came within the time limit.
        virtual Frame Read() = 0;
        virtual void WriteText(const std::string& text) = 0;
        virtual void WriteBinary(const std::vector<std::uint8_t>& bytes) = 0;
        virtual void Close(std::uint16_t code, const std::string& reason) = 0;
    };
    using Script = std::function<void(Conn&)>;

    explicit ScriptedServer(Script script, const TlsFiles* tls = nullptr);
    ~ScriptedServer();

    std::string Url() const;
    bool Finished() const { return finished_.load(); }
    // What ended the script early (empty when it ran to its end).
    std::string Error() const;

private:
    void Run(Script script);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool tls_;
    unsigned short port_ = 0;
    std::atomic<bool> finished_{false};
    std::atomic<int> connFd_{-1};
    mutable std::mutex mutex_;
    std::string error_;
    std::thread thread_;
};

} // namespace NetTest
