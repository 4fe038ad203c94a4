/*
 * Runs a WebSocket server for one client, plain or over TLS, on a thread of its own. The
 * constructor binds the port before starting the thread, so Url works as soon as the object
 * exists. Run waits for the client, does the handshakes and hands the script a Conn; an exception
 * from any of these steps ends up as the text of Error. The destructor shuts the accepted socket
 * down to wake a blocked read, then joins.
 */
#include "ScriptedServer.h"
#include "support/TempDir.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>

namespace NetTest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

const TlsFiles& TestCertificate() {
    // The static initialiser runs once even if two threads arrive together; if it throws, the next
    // call tries again.
    static const TlsFiles files = [] {
        const std::filesystem::path dir = TestSupport::MakeTempDir("pinvale-cert");
        TlsFiles f{(dir / "cert.pem").string(), (dir / "key.pem").string()};
        const std::string cmd =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
            "-subj /CN=localhost -addext subjectAltName=DNS:localhost -keyout " +
            f.keyFile + " -out " + f.certFile + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0)
            throw std::runtime_error("openssl could not make a test certificate");
        return f;
    }();
    return files;
}

struct ScriptedServer::Impl {
    asio::io_context ioc;
    // Port 0 asks the system for a free port, which the constructor reads back for Url.
    tcp::acceptor acceptor{ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
    asio::ssl::context tlsContext{asio::ssl::context::tls_server};
};

namespace {
constexpr int kLimitMs = 5000;

template <class Stream> class ConnImpl final : public ScriptedServer::Conn {
public:
    explicit ConnImpl(websocket::stream<Stream>& ws) : ws_(ws) {}
    ScriptedServer::Frame Read() override {
        beast::flat_buffer buffer;
        ws_.read(buffer);
        return {ws_.got_binary(), beast::buffers_to_string(buffer.data())};
    }
    void WriteText(const std::string& text) override {
        ws_.text(true);
        ws_.write(asio::buffer(text));
    }
    void WriteBinary(const std::vector<std::uint8_t>& bytes) override {
        ws_.binary(true);
        ws_.write(asio::buffer(bytes));
    }
    void Close(std::uint16_t code, const std::string& reason) override {
        ws_.close(websocket::close_reason(static_cast<websocket::close_code>(code), reason));
        // Drain until the client's close answer arrives.
        beast::flat_buffer buffer;
        beast::error_code ec;
        // Taking the error through ec lets the end of the connection finish this loop without
        // throwing into the script.
        while (!ec)
            ws_.read(buffer, ec);
    }

private:
    websocket::stream<Stream>& ws_;
};

} // namespace

ScriptedServer::ScriptedServer(Script script, const TlsFiles* tls)
    : impl_(std::make_unique<Impl>()), tls_(tls) {
    if (tls) {
        impl_->tlsContext.use_certificate_chain_file(tls->certFile);
        impl_->tlsContext.use_private_key_file(tls->keyFile, asio::ssl::context::pem);
    }
    port_ = impl_->acceptor.local_endpoint().port();
    // The acceptor is already listening, so a client may connect before the new thread reaches its
    // poll.
    thread_ = std::thread([this, s = std::move(script)] { Run(s); });
}

ScriptedServer::~ScriptedServer() {
    const int fd = connFd_.load();
    // With no client yet, connFd_ is still -1 and the join below waits for the poll in Run, at
    // most kLimitMs.
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
}

std::string ScriptedServer::Url() const {
    // The TLS form must say localhost, because that is the name in the test certificate.
    return (tls_ ? "wss://localhost:" : "ws://127.0.0.1:") + std::to_string(port_) + "/8006/";
}

std::string ScriptedServer::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void ScriptedServer::Run(Script script) {
    try {
        pollfd pfd{impl_->acceptor.native_handle(), POLLIN, 0};
        // accept has no time limit, so the wait happens here; 0 means the time ran out and a
        // negative result means poll failed.
        if (::poll(&pfd, 1, kLimitMs) <= 0) throw std::runtime_error("no client connected");
        tcp::socket socket = impl_->acceptor.accept();
        // Stored before the handshakes, so the destructor can also interrupt a client that stalls
        // in one of them.
        connFd_ = socket.native_handle();
        if (tls_) {
            websocket::stream<beast::ssl_stream<tcp::socket>> ws(std::move(socket), impl_->tlsContext);
            ws.next_layer().handshake(asio::ssl::stream_base::server);
            ws.accept();
            ConnImpl conn(ws);
            script(conn);
        } else {
            websocket::stream<tcp::socket> ws(std::move(socket));
            ws.accept();
            ConnImpl conn(ws);
            script(conn);
        }
    } catch (const std::exception& e) {
        std::lock_guard lock(mutex_);
        error_ = e.what();
    }
    // Set after the error text is stored, so once Finished returns true the result of Error is
    // final.
    finished_ = true;
}

} // namespace NetTest
