/*
 * Serves an HTTP or HTTPS site, on a thread of its own, where operators log in, settle
 * redemptions, freeze accounts and watch live figures. Accept gives each connection an object that
 * reads one request, lets Handle answer it and writes the answer before it reads the next. Handle
 * deals with static files and the login, then looks up the session by its cookie and passes a form
 * to Post and a page to Routed. Post makes the change and leaves a message in the session, which
 * the page after the redirect shows once. Sessions live in memory behind mutex_; operators,
 * redemptions and the audit trail are in the store.
 */
#include "Console.h"

#include "ConsolePages.h"
#include "PasswordHash.h"
#include "server/ServerLog.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <thread>

namespace Server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

constexpr const char* kCookie = "pinvale_console";
constexpr const char* kLoginCookie = "pinvale_console_login";
constexpr int kQueueLimit = 200;

// 32 random bytes become 64 lower-case hex digits; LoginPage relies on that length when it checks
// a nonce. A failure throws, which the connection turns into a 500 answer.
std::string RandomToken() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
    std::string out;
    for (unsigned char b : bytes)
        out += fmt::format("{:02x}", b);
    return out;
}

bool SameToken(const std::string& a, const std::string& b) {
    // Two empty strings do not match, so a request that lacks both the form field and the cookie
    // is refused. The sizes are compared first because CRYPTO_memcmp reads a.size() bytes of both;
    // its time does not depend on where they differ.
    return !a.empty() && a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size()) {
            // Both digits must parse: "%2B" gives 0x2B, a plus sign, and skips two characters
            // more. In "%4g" the parse ends early, so the percent sign is kept and the next rounds
            // copy "4g" as it stands.
            unsigned v = 0;
            auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, v, 16);
            if (ec == std::errc() && end == text.data() + i + 3) {
                out += static_cast<char>(v);
                i += 2;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

// "a=1&b=x+y" -> {a: "1", b: "x y"}; the first of a repeated name counts.
std::map<std::string, std::string> Form(std::string_view text) {
    std::map<std::string, std::string> out;
    while (!text.empty()) {
        size_t amp = text.find('&');
        std::string_view pair = text.substr(0, amp);
        size_t eq = pair.find('=');
        // Names and values are decoded only after the split, so an encoded "&" or "=" stays part
        // of its value. "a" without "=" gives an empty value, and "=x" is dropped for want of a
        // name.
        std::string name = Decode(pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? "" : Decode(pair.substr(eq + 1));
        if (!name.empty()) out.emplace(std::move(name), std::move(value));
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return out;
}

std::string CookieValue(const Console::Request& req, std::string_view name) {
    auto header = req[http::field::cookie];
    std::string_view text(header.data(), header.size());
    while (!text.empty()) {
        size_t semi = text.find(';');
        std::string_view part = text.substr(0, semi);
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        // The "=" right after the name matters: kCookie is a prefix of kLoginCookie, and without
        // this test a search for the first could return a piece of the second.
        if (part.size() > name.size() && part.substr(0, name.size()) == name && part[name.size()] == '=')
            return std::string(part.substr(name.size() + 1));
        if (semi == std::string_view::npos) break;
        text.remove_prefix(semi + 1);
    }
    return {};
}

Console::Response Answer(const Console::Request& req, http::status status, std::string contentType,
                         std::string body) {
    Console::Response res{status, req.version()};
    res.set(http::field::server, "pinvale-server");
    res.set(http::field::content_type, contentType);
    // Nothing but the console's own files; no frames, no inline script or style.
    res.set("Content-Security-Policy",
            "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
            "form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
    res.set("X-Content-Type-Options", "nosniff");
    res.set("X-Frame-Options", "DENY");
    res.set("Referrer-Policy", "no-referrer");
    // Pages carry account data and CSRF tokens, so no cache may keep a copy.
    res.set(http::field::cache_control, "no-store");
    res.keep_alive(req.keep_alive());
    res.body() = std::move(body);
    // Derives Content-Length from the body, so it has to come after the body is set.
    res.prepare_payload();
    return res;
}

Console::Response Html(const Console::Request& req, http::status status, std::string body) {
    return Answer(req, status, "text/html; charset=utf-8", std::move(body));
}

// 303 makes the browser fetch the new address with GET, so reloading the page it lands on does not
// send the form again.
Console::Response Redirect(const Console::Request& req, const std::string& to) {
    auto res = Answer(req, http::status::see_other, "text/plain; charset=utf-8", "");
    res.set(http::field::location, to);
    return res;
}

// Secure is set only under TLS, since a browser would not send such a cookie back over plain HTTP.
// To clear a cookie the name and path must be those it was set with; Max-Age=0 then deletes it.
std::string Cookie(const std::string& name, const std::string& value, bool secure, bool clear = false) {
    return fmt::format("{}={}; Path=/; HttpOnly; SameSite=Strict{}{}", name, value, secure ? "; Secure" : "",
                       clear ? "; Max-Age=0" : "");
}

// The seconds to wait after `failures` wrong passwords in a row: 1, 2, 4, 8, then the lock.
int64_t PauseMs(int failures) {
    if (failures >= Console::LockAfter) return Console::LockMs;
    // One failure gives 1000 << 0 = 1000 ms, three give 1000 << 2 = 4000 ms. The max keeps the
    // shift from going negative at zero failures, and the LockAfter test above bounds it from the
    // other side.
    return int64_t{1000} << std::max(0, failures - 1);
}

std::string UrlEncode(std::string_view text) {
    std::string out;
    // The unsigned type is needed: std::isalnum is undefined for negative values, and a byte above
    // 127 must print as two hex digits, such as %C3. A space becomes %20.
    for (unsigned char c : text)
        out += std::isalnum(c) || c == '-' || c == '_' || c == '.' ? std::string(1, char(c))
                                                                   : fmt::format("%{:02X}", c);
    return out;
}

} // namespace

// The listener and its connections, on the console's own thread.
struct Console::Net {
    // Declared before the acceptor, which is built on it and so must be destroyed first. The hint
    // of 1 says that a single thread runs it.
    net::io_context ioc{1};
    tcp::acceptor acceptor{ioc};
    net::ssl::context* tls = nullptr;
    std::thread thread;
    uint16_t port = 0;
};

namespace {

// One connection, plain or TLS. The handler of the pending operation holds the shared_ptr, so the
// object lives as long as something is under way; a handler that returns without starting another
// operation lets it go, and the socket closes with it.
template <class Stream>
class ConsoleConnection : public std::enable_shared_from_this<ConsoleConnection<Stream>> {
public:
    ConsoleConnection(Stream stream, Console& console, std::string peer)
        : stream_(std::move(stream)), console_(console), peer_(std::move(peer)) {}

    void Start() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            Read();
        } else {
            // A client that connects and never completes the handshake is dropped after 30
            // seconds. A failed handshake just ends the connection.
            beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(30));
            stream_.async_handshake(net::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (!ec) self->Read();
                                    });
        }
    }

private:
    void Read() {
        // A parser serves one message only, so each request gets a new one. buffer_ is kept
        // between requests, as it may already hold the start of the next.
        parser_.emplace();
        parser_->header_limit(16 * 1024);
        // A request above either limit ends the read with an error, and the connection closes
        // without an answer.
        parser_->body_limit(64 * 1024);
        // The 60 seconds run from here until the next Read sets them anew, so they cover the idle
        // wait on a kept connection, the request, its handling and the write of the answer.
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(60));
        http::async_read(
            stream_, buffer_, *parser_, [self = this->shared_from_this()](beast::error_code ec, size_t) {
                if (ec) return;
                Console::Request req = self->parser_->release();
                Console::Response res;
                try {
                    // Runs on the console's only thread: while a transaction or a password check
                    // is in progress, the other connections wait.
                    res = self->console_.Handle(req, self->peer_);
                } catch (const std::exception& e) {
                    ServerLog::Error("console: {} {}: {}", std::string(req.method_string()),
                                     std::string(req.target()), e.what());
                    res = Answer(req, http::status::internal_server_error, "text/plain; charset=utf-8",
                                 "internal error\n");
                }
                // async_write only refers to the response, so it has to stay alive until the
                // handler below has run.
                self->response_ = std::make_shared<Console::Response>(std::move(res));
                http::async_write(self->stream_, *self->response_, [self](beast::error_code ec2, size_t) {
                    if (!ec2 && self->response_->keep_alive()) return self->Read();
                    beast::error_code ignored;
                    beast::get_lowest_layer(self->stream_)
                        .socket()
                        .shutdown(tcp::socket::shutdown_both, ignored);
                });
            });
    }

    Stream stream_;
    Console& console_;
    std::string peer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::shared_ptr<Console::Response> response_;
};

} // namespace

// The listener is opened and bound here, not in Start, so a bad address or a port in use throws
// from the constructor. Connections made before Start wait in the system's queue.
Console::Console(const ServerSettings& settings, Store& store, const Clock& clock, const Metrics& metrics,
                 const SessionRegistry& registry, net::ssl::context* tls)
    : settings_(settings), store_(store), clock_(clock), metrics_(metrics), registry_(registry),
      admin_(store, clock, settings.timezoneOffsetSeconds), secure_(tls != nullptr),
      net_(std::make_unique<Net>()) {
    // Not owned: the TLS context has to outlive the console. A null pointer means plain HTTP.
    net_->tls = tls;
    tcp::endpoint endpoint(net::ip::make_address(settings.console.address), settings.console.port);
    net_->acceptor.open(endpoint.protocol());
    net_->acceptor.set_option(net::socket_base::reuse_address(true));
    net_->acceptor.bind(endpoint);
    net_->acceptor.listen();
    // Read back from the socket because port 0 in the settings lets the system choose one.
    net_->port = net_->acceptor.local_endpoint().port();
}

Console::~Console() {
    // The thread's handlers use this object, so it must be joined before the members go.
    Stop();
}

uint16_t Console::Port() const {
    return net_->port;
}

void Console::Start() {
    if (net_->thread.joinable()) return;
    // Posted before the thread starts, because run() returns at once when it finds no work. From
    // then on a pending accept keeps it busy.
    net::post(net_->ioc, [this] { Accept(); });
    net_->thread = std::thread([this] { net_->ioc.run(); });
    ServerLog::Info("console on {}:{} ({})", settings_.console.address, net_->port,
                    secure_ ? "TLS" : "plain");
}

void Console::Accept() {
    net_->acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            if (ec == net::error::operation_aborted) return;
            // Out of descriptors and the like: try again shortly rather than spin.
            auto timer = std::make_shared<net::steady_timer>(net_->ioc, std::chrono::milliseconds(200));
            // The handler holds the timer: if it were destroyed on return, the wait would be
            // cancelled and Accept would be called again at once.
            timer->async_wait([this, timer](beast::error_code) { Accept(); });
            return;
        }
        // The peer may be gone already; the overload with an error code then gives "?" instead of
        // throwing inside the handler.
        beast::error_code addrError;
        auto remote = socket.remote_endpoint(addrError);
        std::string peer = addrError ? std::string("?") : remote.address().to_string();
        if (net_->tls)
            std::make_shared<ConsoleConnection<beast::ssl_stream<beast::tcp_stream>>>(
                beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *net_->tls), *this,
                std::move(peer))
                ->Start();
        else
            std::make_shared<ConsoleConnection<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)),
                                                                   *this, std::move(peer))
                ->Start();
        Accept();
    });
}

void Console::Stop() {
    if (!net_->thread.joinable()) return;
    // Pending handlers are dropped without being run. The acceptor is closed only after the join,
    // when no other thread can be using it. The context stays stopped, so the console cannot be
    // started again after this.
    net_->ioc.stop();
    net_->thread.join();
    beast::error_code ignored;
    net_->acceptor.close(ignored);
}

// Writes one entry in a transaction of its own, then the same facts to the server log. Callers do
// so once the outcome is known, so refused attempts are recorded as well as successful ones.
void Console::Audit(const std::string& op, const std::string& peer, const std::string& action,
                    const std::string& detail) {
    AuditEntry e;
    e.timeMs = clock_.NowMs();
    e.operatorName = op;
    e.address = peer;
    e.action = action;
    e.detail = detail;
    store_.Transact([&](StoreTx& tx) { tx.AddAudit(e); });
    ServerLog::Info("console: operator={} address={} {} {}", op, peer, action, detail);
}

Console::Response Console::LoginPage(const Request& req, const std::string& message, http::status status) {
    // Login CSRF: the form's token must equal a cookie only this page sets. A second login page
    // (another tab) keeps the cookie it finds, so the first one's form stays good.
    std::string nonce = CookieValue(req, kLoginCookie);
    // Only a value shaped like a RandomToken is taken over from the cookie; anything else is
    // replaced, so no arbitrary cookie text gets into the page.
    if (nonce.size() != 64 ||
        !std::all_of(nonce.begin(), nonce.end(), [](char c) { return std::isxdigit(c); }))
        nonce = RandomToken();
    auto res = Html(req, status, ConsolePages::Login(nonce, message));
    res.set(http::field::set_cookie, Cookie(kLoginCookie, nonce, secure_));
    return res;
}

// Checks in a fixed order: the form's token, the operator's name, the waiting time, then the
// password. Each refusal is audited and answered with the login page again; only the last step
// opens a session.
Console::Response Console::Login(const Request& req, const std::string& peer) {
    auto form = Form(req.body());
    if (!SameToken(form["csrf"], CookieValue(req, kLoginCookie))) {
        Audit(form["name"], peer, "refused", "login form without its CSRF token");
        return LoginPage(req, "The form had expired. Please log in again.", http::status::forbidden);
    }
    const std::string name = form["name"];
    const std::string password = form["password"];
    const int64_t nowMs = clock_.NowMs();
    // This transaction is over before the deliberately slow scrypt check begins, so the check does
    // not hold the store.
    auto op = store_.Transact([&](StoreTx& tx) { return tx.FindOperator(name); });
    if (!op) {
        // The same work and words as a wrong password: the page does not tell which names exist.
        PasswordHash::Check(password, "scrypt$15$8$1$00000000000000000000000000000000$"
                                      "0000000000000000000000000000000000000000000000000000000000000000");
        Audit(name, peer, "login failed", "no such operator");
        return LoginPage(req, "Wrong name or password.", http::status::unauthorized);
    }
    // During the wait even the right password is refused, and the attempt neither counts as a
    // failure nor extends the wait.
    if (nowMs < op->nextTryMs) {
        // Rounded up, so the page never says 0 s: 1500 ms left give (1500 + 999) / 1000 = 2. The
        // minutes below are rounded the same way, 61 s to 2 min.
        const int64_t wait = (op->nextTryMs - nowMs + 999) / 1000;
        Audit(name, peer, "login refused",
              fmt::format("{} wrong passwords; {} s to wait", op->failures, wait));
        std::string message =
            op->failures >= LockAfter
                ? fmt::format("Too many wrong passwords: this operator is locked for {} min.",
                              (wait + 59) / 60)
                : fmt::format("Too many wrong passwords: wait {} s before the next try.", wait);
        return LoginPage(req, message, http::status::too_many_requests);
    }
    if (!PasswordHash::Check(password, op->passwordHash)) {
        // The count is not reset when a lock runs out, so the next wrong password locks the
        // operator again at once. Only a successful login sets it back to 0.
        const int failures = op->failures + 1;
        store_.Transact(
            [&](StoreTx& tx) { tx.SetOperatorLockout(name, failures, nowMs + PauseMs(failures)); });
        Audit(name, peer, failures >= LockAfter ? "locked" : "login failed",
              fmt::format("wrong password ({} in a row)", failures));
        return LoginPage(req,
                         failures >= LockAfter
                             ? fmt::format("Wrong name or password. This operator is now locked for {} min.",
                                           LockMs / 60000)
                             : std::string("Wrong name or password."),
                         http::status::unauthorized);
    }
    store_.Transact([&](StoreTx& tx) { tx.SetOperatorLockout(name, 0, 0); });
    std::string token = RandomToken();
    {
        std::lock_guard lock(mutex_);
        // The session starts with a new token, never one the browser sent, and has its own CSRF
        // token, separate from the login form's nonce.
        sessions_[token] = Session{name, RandomToken(), nowMs, "", false};
    }
    Audit(name, peer, "login", "");
    auto res = Redirect(req, "/redemptions");
    res.set(http::field::set_cookie, Cookie(kCookie, token, secure_));
    // insert adds a second Set-Cookie header; another set would replace the session cookie above
    // it.
    res.insert(http::field::set_cookie, Cookie(kLoginCookie, "", secure_, true));
    return res;
}

// The static files and the login come before the session check, because the login page must work,
// style sheet included, for someone not logged in. Whatever follows the check needs a live
// session.
Console::Response Console::Handle(const Request& req, const std::string& peer) {
    std::string_view target(req.target().data(), req.target().size());
    std::string_view path = target.substr(0, target.find('?'));
    const bool get = req.method() == http::verb::get;
    const bool post = req.method() == http::verb::post;
    if (get && path == "/static/console.css")
        return Answer(req, http::status::ok, "text/css; charset=utf-8",
                      std::string(ConsolePages::StyleSheet()));
    if (get && path == "/static/live.js")
        return Answer(req, http::status::ok, "text/javascript; charset=utf-8",
                      std::string(ConsolePages::LiveScript()));
    if (get && path == "/favicon.ico") return Answer(req, http::status::no_content, "image/x-icon", "");
    if (get && path == "/login") return LoginPage(req, "", http::status::ok);
    if (post && path == "/login") return Login(req, peer);

    const std::string token = CookieValue(req, kCookie);
    const int64_t nowMs = clock_.NowMs();
    Session session;
    {
        std::lock_guard lock(mutex_);
        auto it = sessions_.find(token);
        // The limit counts from the last request, not from the login: with sessionMinutes at 30, a
        // gap of more than 1,800,000 ms ends the session. The 64-bit factor keeps the product from
        // overflowing an int.
        if (it != sessions_.end() &&
            nowMs - it->second.lastSeenMs > int64_t{settings_.console.sessionMinutes} * 60000) {
            sessions_.erase(it);
            it = sessions_.end();
        }
        if (it == sessions_.end()) {
            if (post) return Html(req, http::status::forbidden, "<!doctype html><p>Not logged in.</p>");
            return Redirect(req, "/login");
        }
        it->second.lastSeenMs = nowMs;
        // The page is built from this copy, so mutex_ is not held during store work. The copy
        // keeps the flash message while the stored one is cleared, which is why it appears once.
        session = it->second;
        it->second.flash.clear();
    }
    if (post) return Post(req, peer, token, session);
    if (!get)
        return Answer(req, http::status::method_not_allowed, "text/plain; charset=utf-8", "not allowed\n");
    return Routed(req, peer, token, session);
}

Console::Response Console::Post(const Request& req, const std::string& peer, const std::string& token,
                                Session& session) {
    std::string_view target(req.target().data(), req.target().size());
    auto form = Form(req.body());
    // Every form except the login passes this test before it is looked at, so an action added
    // below is covered too. The routes compare the whole target, so a query string on a form's
    // address leads to the 404 at the end.
    if (!SameToken(form["csrf"], session.csrf)) {
        Audit(session.operatorName, peer, "refused", fmt::format("{} without its CSRF token", target));
        return Html(
            req, http::status::forbidden,
            "<!doctype html><title>Refused</title><p>Refused: the form did not carry its CSRF token.</p>");
    }
    // session is only a copy, so the message goes to the stored session, looked up again in case
    // it has ended meanwhile. The GET after the redirect picks it up.
    auto flash = [&](std::string text, bool error) {
        std::lock_guard lock(mutex_);
        if (auto it = sessions_.find(token); it != sessions_.end()) {
            it->second.flash = std::move(text);
            it->second.flashError = error;
        }
    };
    if (target == "/logout") {
        {
            std::lock_guard lock(mutex_);
            // Removed on the server as well, so the token is worthless even if the browser keeps
            // its cookie.
            sessions_.erase(token);
        }
        Audit(session.operatorName, peer, "logout", "");
        auto res = Redirect(req, "/login");
        res.set(http::field::set_cookie, Cookie(kCookie, "", secure_, true));
        return res;
    }
    if (target == "/redemptions/status") {
        // The queue page lists statuses 0 and 2, so "pending" leaves a redemption there while the
        // other three actions take it off.
        static const std::map<std::string, int> kActions = {
            {"approve", 1}, {"reject", -2}, {"violation", -1}, {"pending", 2}};
        const std::string action = form["action"];
        int64_t id = 0;
        const std::string& idText = form["id"];
        auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        auto known = kActions.find(action);
        std::string reason = form["reason"];
        if (reason.size() > 200) reason.resize(200);
        // The id must be a number to its last character: "12x" stops the parse early, and an empty
        // or overflowing text sets ec. This also guarantees that known is valid where it is used
        // below.
        if (ec != std::errc() || end != idText.data() + idText.size() || known == kActions.end()) {
            flash("That request named no redemption or action.", true);
        } else if (action == "reject" && reason.empty()) {
            flash(fmt::format("Redemption {} not rejected: give the reason the player will see.", id), true);
        } else {
            try {
                // The reason is passed on only for a rejection. When SetStatus throws, the attempt
                // is audited as refused and the operator sees the exception's text.
                admin_.SetStatus(id, known->second, action == "reject" ? reason : "");
                Audit(session.operatorName, peer, action,
                      fmt::format("redemption {}{}", id,
                                  reason.empty() || action != "reject" ? "" : ": " + reason));
                flash(fmt::format("Redemption {}: {}.", id,
                                  action == "approve"   ? "approved (paid)"
                                  : action == "reject"  ? "rejected, the amount went back to the balance"
                                  : action == "pending" ? "pending"
                                                        : "marked a violation"),
                      false);
            } catch (const std::runtime_error& e) {
                Audit(session.operatorName, peer, action + " refused",
                      fmt::format("redemption {}: {}", id, e.what()));
                flash(e.what(), true);
            }
        }
        return Redirect(req, "/redemptions");
    }
    if (target == "/accounts/freeze") {
        const std::string uid = form["uid"];
        // Only "1" freezes; any other value, or none, lifts the freeze.
        const bool frozen = form["frozen"] == "1";
        try {
            admin_.Freeze(uid, frozen);
            Audit(session.operatorName, peer, frozen ? "freeze" : "unfreeze", "account " + uid);
            flash(frozen ? "Account frozen: its cards and redemptions are refused."
                         : "Account no longer frozen.",
                  false);
        } catch (const std::runtime_error& e) {
            flash(e.what(), true);
        }
        return Redirect(req, "/accounts?q=" + UrlEncode(uid));
    }
    return Answer(req, http::status::not_found, "text/plain; charset=utf-8", "not found\n");
}

Console::Response Console::Routed(const Request& req, const std::string& /*peer*/,
                                  const std::string& /*token*/, Session& session) {
    std::string_view target(req.target().data(), req.target().size());
    std::string_view path = target.substr(0, target.find('?'));
    // For "/accounts?q=a" the path has 9 characters, so the query starts at 10, past the question
    // mark. Without one the map is empty.
    auto query = Form(path.size() < target.size() ? target.substr(path.size() + 1) : std::string_view());
    // Carries the session's CSRF token to the page, whose forms must send it back to get through
    // Post.
    ConsolePages::Frame frame{session.operatorName, session.csrf, "", session.flash, session.flashError};
    if (path == "/") return Redirect(req, "/redemptions");
    if (path == "/redemptions") {
        frame.active = "redemptions";
        std::vector<ConsolePages::QueueItem> queue;
        store_.Transact([&](StoreTx& tx) {
            // Starting empty keeps the list right should the transaction body run more than once;
            // detail.reset() below does the same.
            queue.clear();
            auto open = tx.AllRedemptions(0);
            auto pending = tx.AllRedemptions(2);
            open.insert(open.end(), pending.begin(), pending.end());
            std::sort(open.begin(), open.end(),
                      [](const Redemption& a, const Redemption& b) { return a.id < b.id; });
            // Cut after the sort, so the lowest ids stay and later ones move up as those before
            // them are settled.
            if (open.size() > kQueueLimit) open.resize(kQueueLimit);
            for (auto& r : open)
                queue.push_back({r, tx.FindAccount(r.uid), tx.LatestSpecCoinRecords(r.uid, 200)});
        });
        return Html(req, http::status::ok, ConsolePages::Redemptions(frame, queue));
    }
    if (path == "/accounts") {
        frame.active = "accounts";
        std::string q = query["q"];
        while (!q.empty() && q.back() == ' ')
            q.pop_back();
        while (!q.empty() && q.front() == ' ')
            q.erase(q.begin());
        std::vector<std::string> results;
        std::optional<ConsolePages::AccountDetail> detail;
        if (!q.empty()) {
            store_.Transact([&](StoreTx& tx) {
                detail.reset();
                results = tx.SearchAccounts(q, 50);
                // Details are gathered only for a single match; otherwise the page gets just the
                // list of results.
                if (results.size() != 1) return;
                auto account = tx.FindAccount(results[0]);
                if (!account) return;
                ConsolePages::AccountDetail d;
                d.account = *account;
                d.devices = tx.Devices(account->uid);
                d.records = tx.LatestSpecCoinRecords(account->uid, 500);
                d.redemptions = tx.Redemptions(account->uid);
                d.holder = tx.SessionHolder(account->uid);
                // The account's own switch wins; the server-wide setting applies only where the
                // account has none.
                d.giftsSwitch = account->giftsSwitch.value_or(settings_.giftsSwitch);
                detail = std::move(d);
            });
            if (detail) {
                // Asked after the transaction: this comes from the registry in memory, whereas
                // holder above is what the store has recorded.
                auto held = registry_.HeldAccounts();
                detail->liveHere = std::find(held.begin(), held.end(), detail->account.uid) != held.end();
            }
        }
        return Html(req, http::status::ok, ConsolePages::Accounts(frame, q, results, detail));
    }
    if (path == "/audit") {
        frame.active = "audit";
        auto entries = store_.Transact([](StoreTx& tx) { return tx.LatestAudit(500); });
        return Html(req, http::status::ok, ConsolePages::Audit(frame, entries));
    }
    if (path == "/live") {
        frame.active = "live";
        return Html(req, http::status::ok, ConsolePages::Live(frame));
    }
    if (path == "/live.json") return Answer(req, http::status::ok, "application/json", Live());
    return Html(req, http::status::not_found, "<!doctype html><title>Not found</title><p>Not found.</p>");
}

// Builds the JSON for the live page from the last hour's samples: for each process, a list of
// [time, value] pairs per figure.
std::string Console::Live() {
    const int64_t now = clock_.NowSeconds();
    auto samples = store_.Transact([&](StoreTx& tx) { return tx.LiveSamplesSince(now - 3600); });
    // Per process: the gauges as sampled, the counters as rates between neighbouring samples.
    nlohmann::json processes = nlohmann::json::object();
    for (size_t i = 0; i < samples.size(); ++i) {
        const auto& s = samples[i];
        auto& p = processes[s.processId];
        // A process seen for the first time gets all its lists, so one with a single sample has
        // empty rate lists rather than missing keys.
        if (p.is_null())
            for (const char* k : {"sessions", "logins", "heartbeats", "money", "db_p50_us", "db_p99_us"})
                p[k] = nlohmann::json::array();
        p["sessions"].push_back({s.time, s.sessions});
        p["db_p50_us"].push_back({s.time, s.dbP50Us});
        p["db_p99_us"].push_back({s.time, s.dbP99Us});
        // A rate needs the sample just before it in the list to be of the same process and older,
        // which also rules out dividing by zero. Logins going from 50 at time 100 to 80 at time
        // 110 give 30 / 10 = 3.0 per second, placed at 110.
        if (i > 0 && samples[i - 1].processId == s.processId && s.time > samples[i - 1].time) {
            const auto& prev = samples[i - 1];
            const double dt = static_cast<double>(s.time - prev.time);
            // A restarted process counts from 0 again: no negative rate.
            auto rate = [&](int64_t a, int64_t b) { return b >= a ? static_cast<double>(b - a) / dt : 0.0; };
            p["logins"].push_back({s.time, rate(prev.logins, s.logins)});
            p["heartbeats"].push_back({s.time, rate(prev.heartbeats, s.heartbeats)});
            p["money"].push_back({s.time, rate(prev.money, s.money)});
        }
    }
    return nlohmann::json{{"now", now}, {"processes", processes}}.dump();
}

} // namespace Server
