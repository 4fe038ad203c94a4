/*
 * Runs one HTTP request as a chain of asynchronous steps: resolve, connect, write, read. An
 * exchange object holds all buffers and keeps itself alive through the shared pointers captured in
 * its pending handlers. An optional timer runs beside the chain and breaks whichever step is
 * pending. Success, failure and time-out all meet in Complete, which hands over one result. The
 * steps advance as the caller's io_context is run; a URL that cannot be parsed is reported at
 * once, inside the Request call.
 */
#include "net/HttpClient.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <memory>

namespace Quillon {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

struct ParsedUrl {
    std::string host, port, target;
};

bool ParseHttpUrl(const std::string& url, ParsedUrl& out) {
    if (url.rfind("http://", 0) != 0) return false;
    const std::string rest = url.substr(7);
    const auto slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    out.target = slash == std::string::npos ? "/" : rest.substr(slash);
    const auto colon = authority.rfind(':');
    out.host = authority.substr(0, colon);
    out.port = colon == std::string::npos ? "80" : authority.substr(colon + 1);
    return !out.host.empty() && !out.port.empty();
}

class Exchange : public std::enable_shared_from_this<Exchange> {
public:
    Exchange(asio::io_context& ioc, HttpRequestSpec spec, HttpClient::Completion done)
        : spec_(std::move(spec)), done_(std::move(done)), resolver_(ioc), stream_(ioc) {}

    void Start() {
        if (!ParseHttpUrl(spec_.url, url_))
            return Finish(true, "unsupported URL (only http:// is served): " + spec_.url);
        if (spec_.timeoutSeconds > 0) {
            deadline_ = std::make_unique<asio::steady_timer>(stream_.get_executor());
            deadline_->expires_after(std::chrono::seconds(spec_.timeoutSeconds));
            // The waiting handler owns a share of the exchange, so Complete must cancel the timer
            // or the object would stay until the deadline.
            deadline_->async_wait([self = shared_from_this()](beast::error_code ec) {
                if (ec) return; // cancelled: the request ended first
                // Set before the step is broken off, because Fail reads it to report a time-out
                // instead of the cancellation error.
                self->timedOut_ = true;
                self->resolver_.cancel();
                beast::error_code ignored;
                self->stream_.socket().close(ignored);
            });
        }
        resolver_.async_resolve(
            url_.host, url_.port,
            [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
                self->OnResolve(ec, std::move(r));
            });
    }

private:
    void OnResolve(beast::error_code ec, tcp::resolver::results_type results) {
        if (ec) return Fail(ec);
        stream_.async_connect(
            results,
            [self = shared_from_this()](beast::error_code e, const tcp::endpoint&) { self->OnConnect(e); });
    }

    void OnConnect(beast::error_code ec) {
        if (ec) return Fail(ec);
        request_.method(spec_.post ? http::verb::post : http::verb::get);
        request_.target(url_.target);
        request_.version(11);
        request_.set(http::field::host, url_.host + ":" + url_.port);
        request_.set(http::field::user_agent, "pinvale");
        request_.set(http::field::connection, "close");
        if (spec_.post) {
            request_.set(http::field::content_type, spec_.contentType);
            request_.body() = spec_.body;
            // Derives Content-Length from the body, so the body must be assigned first.
            request_.prepare_payload();
        }
        // The request is a member because the asynchronous write reads it until its handler runs.
        http::async_write(stream_, request_, [self = shared_from_this()](beast::error_code e, std::size_t) {
            if (e) return self->Fail(e);
            http::async_read(self->stream_, self->buffer_, self->response_,
                             [self](beast::error_code r, std::size_t) { self->OnRead(r); });
        });
    }

    void OnRead(beast::error_code ec) {
        if (ec) return Fail(ec);
        HttpResult result;
        result.responseCode = static_cast<int>(response_.result_int());
        const auto& body = response_.body();
        // The body is kept for each status, so the text of an error page reaches the caller too.
        result.data.assign(body.begin(), body.end());
        // Redirects and other 2xx answers also get an error text here, while networkError stays
        // false.
        if (result.responseCode != 200) {
            result.error =
                "HTTP/1.1 " + std::to_string(result.responseCode) + " " + std::string(response_.reason());
        }
        Complete(std::move(result));
    }

    void Fail(beast::error_code ec) { Finish(true, timedOut_ ? "Request timeout" : ec.message()); }

    void Finish(bool networkError, std::string error) {
        HttpResult result;
        result.networkError = networkError;
        result.error = std::move(error);
        Complete(std::move(result));
    }

    void Complete(HttpResult result) {
        // An empty done_ marks the exchange as finished, so a late step cannot report twice.
        if (!done_) return;
        if (deadline_) deadline_->cancel();
        beast::error_code ignored;
        // The error is ignored because the socket may never have connected or may already be
        // closed by the deadline.
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        // Moved out and cleared before the call, so the exchange already counts as finished while
        // the callback runs.
        auto done = std::move(done_);
        done_ = nullptr;
        done(std::move(result));
    }

    HttpRequestSpec spec_;
    HttpClient::Completion done_;
    ParsedUrl url_;
    tcp::resolver resolver_;
    beast::tcp_stream stream_;
    std::unique_ptr<asio::steady_timer> deadline_;
    bool timedOut_ = false;
    beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    http::response<http::vector_body<std::uint8_t>> response_;
};

} // namespace

// The exchange must be owned by a shared pointer before Start calls shared_from_this. Afterwards
// its pending handlers are what keeps it alive.
void HttpClient::Request(asio::io_context& ioc, HttpRequestSpec spec, Completion done) {
    std::make_shared<Exchange>(ioc, std::move(spec), std::move(done))->Start();
}

} // namespace Quillon
