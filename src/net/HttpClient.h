#pragma once
// One plain-HTTP request (Boost.Beast) on a polled io_context; the completion runs on the thread
// that polls it. The time-out covers connecting, sending and receiving together.
#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quillon {

struct HttpResult {
    bool networkError = false; // no answer: bad URL, refused, timed out, broken
    std::string error;         // the network error, or "HTTP/1.1 404 Not Found" for an HTTP error
    int responseCode = 0;
    std::vector<std::uint8_t> data;
    std::string Text() const { return std::string(data.begin(), data.end()); }
};

struct HttpRequestSpec {
    bool post = false;
    std::string url; // http://host[:port]/path
    std::string body;
    std::string contentType;
    int timeoutSeconds = 0; // 0 or less: no time-out
};

class HttpClient {
public:
    using Completion = std::function<void(HttpResult)>;
    static void Request(boost::asio::io_context& ioc, HttpRequestSpec spec, Completion done);
};

} // namespace Quillon
