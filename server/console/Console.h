#pragma once
// The operator's web console: its own listener and thread, so a slow page never holds up a game
// session. Operators log in with a name and password (PasswordHash); a session is a random token
// in an HttpOnly, SameSite=Strict cookie (Secure on TLS) with its own CSRF token, which every form
// that changes something must carry. Every action goes to the audit table. Redemptions change
// through Admin, the same code as `pinvale-server admin`.
#include "server/Admin.h"
#include "server/Clock.h"
#include "server/Metrics.h"
#include "server/ServerSettings.h"
#include "server/SessionRegistry.h"
#include "server/Store.h"

#include <boost/asio/ssl/context.hpp>
#include <boost/beast/http.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Server {

class Console {
public:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    using Response = boost::beast::http::response<boost::beast::http::string_body>;

    // Wrong passwords in a row before an operator is locked, and for how long.
    static constexpr int LockAfter = 5;
    static constexpr int64_t LockMs = 15 * 60 * 1000;

    // Binds the listener (settings.console), so that Port() is known; `tls` null for plain.
    Console(const ServerSettings& settings, Store& store, const Clock& clock, const Metrics& metrics,
            const SessionRegistry& registry, boost::asio::ssl::context* tls);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    uint16_t Port() const;
    void Start();
    void Stop();

    // The answer to one request from `peerAddress`; runs on the console's thread.
    Response Handle(const Request& request, const std::string& peerAddress);

private:
    struct Session {
        std::string operatorName;
        std::string csrf;
        int64_t lastSeenMs = 0;
        std::string flash; // a message for the next page
        bool flashError = false;
    };
    struct Net;

    void Accept();
    Response Login(const Request& req, const std::string& peer);
    Response LoginPage(const Request& req, const std::string& message, boost::beast::http::status status);
    Response Routed(const Request& req, const std::string& peer, const std::string& token, Session& session);
    Response Post(const Request& req, const std::string& peer, const std::string& token, Session& session);
    void Audit(const std::string& op, const std::string& peer, const std::string& action,
               const std::string& detail);
    std::string Live(); // the live figures as JSON

    const ServerSettings& settings_;
    Store& store_;
    const Clock& clock_;
    const Metrics& metrics_;
    const SessionRegistry& registry_;
    Admin admin_;
    bool secure_;
    std::mutex mutex_;
    std::map<std::string, Session> sessions_;
    std::unique_ptr<Net> net_;
};

} // namespace Server
