#pragma once
// One game session: a WebSocket after its upgrade. Frames are read one at a time on the session's
// strand, decoded (binary envelope on a plain listener, text on TLS), handed to the GameService,
// and its answers written in order. A session that does not read its answers stops being read
// and is dropped when it stays so; one that does not log in in time is closed.
#include "ServerContext.h"
#include "SessionState.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <memory>

namespace Server {

template <class Stream>
class WsSession final : public Connection, public std::enable_shared_from_this<WsSession<Stream>> {
public:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;

    // The caller has reserved a session slot; the session gives it back when it ends.
    WsSession(Stream&& stream, ServerContext& context, bool tls, std::shared_ptr<ConnectionSlot> slot);
    ~WsSession() override;

    void Start(Request request);
    void Shutdown() override;
    void Replace() override;

private:
    void OnAccept(boost::beast::error_code ec);
    void Read();
    void OnRead(boost::beast::error_code ec, std::size_t bytes);
    void Handle(std::string_view text);
    void OnHandled(SessionState state, HandleResult result);
    void Apply(HandleResult result);
    void Send(const Outgoing& message);
    void Write();
    void OnWrite(boost::beast::error_code ec, std::size_t bytes);
    void Close(uint16_t code, const char* reason);
    void SendClose();
    void StartStallTimer();
    void Finish(const char* why);
    void OnControlFrame();

    boost::beast::websocket::stream<Stream> ws_;
    ServerContext& context_;
    SessionState state_;
    boost::beast::flat_buffer buffer_;
    std::shared_ptr<ConnectionSlot> slot_;
    std::deque<std::string> outbox_;
    size_t queuedBytes_ = 0;
    bool readPaused_ = false;
    boost::asio::steady_timer loginTimer_;
    boost::asio::steady_timer stallTimer_;
    boost::asio::steady_timer closeTimer_;
    bool stallTimerRunning_ = false;
    uint16_t closeCode_ = 0;
    const char* closeReason_ = "";
    bool closeSent_ = false;
    bool closing_ = false;
    bool answering_ = false;    // a message is with the store writer; its answer is still to come
    bool restartAfter_ = false; // the server drains: close once that answer is out
    bool finished_ = false;
    bool opened_ = false;
    uint64_t registryId_ = 0;
};

} // namespace Server
