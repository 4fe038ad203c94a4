#include "WsSession.h"

#include "GameService.h"
#include "ServerLog.h"

#include "net/protocol/ProtoEnvelope.h"

#include "NetworkThreads.h"

#include <boost/asio/post.hpp>
#include <boost/beast/ssl.hpp>

namespace Server {

namespace {
// "Service restart": the client reconnects at once (to another process behind the balancer).
constexpr uint16_t kServiceRestart = 1012;
} // namespace

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;

namespace {
constexpr std::size_t kMaxFrame = 64 * 1024;
// A peer answers a close frame at once; one that does not (and maybe floods on) is cut off then.
constexpr auto kCloseLinger = std::chrono::seconds(2);
} // namespace

template <class Stream>
WsSession<Stream>::WsSession(Stream&& stream, ServerContext& context, bool tls,
                             std::shared_ptr<ConnectionSlot> slot)
    : ws_(std::move(stream)), context_(context), slot_(std::move(slot)), loginTimer_(ws_.get_executor()),
      stallTimer_(ws_.get_executor()), closeTimer_(ws_.get_executor()) {
    state_.tls = tls;
    state_.remoteAddress = slot_->Address();
}

template <class Stream> WsSession<Stream>::~WsSession() {
    if (registryId_) context_.registry.Remove(registryId_);
    context_.registry.ReleaseSession();
}

template <class Stream> void WsSession<Stream>::Start(Request request) {
    registryId_ = context_.registry.Add(this->weak_from_this());
    state_.id = registryId_;
    // The websocket layer takes over the time-outs from here on.
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = std::chrono::seconds(30);
    timeouts.idle_timeout = std::chrono::seconds(context_.settings.idleTimeout);
    timeouts.keep_alive_pings = false;
    ws_.set_option(timeouts);
    ws_.read_message_max(kMaxFrame);
    ws_.binary(!state_.tls);
    std::weak_ptr<WsSession> weak = this->weak_from_this();
    // Bytes are counted below the frames: a flood of pings or empty fragments ends the session.
    beast::get_lowest_layer(ws_).rate_policy().onEmpty = [weak] {
        auto self = weak.lock();
        if (!self) return;
        net::post(self->ws_.get_executor(), [self] {
            ++self->context_.metrics.rateLimited;
            ServerLog::Refused("session id={} uid={} peer={} sent more than read_burst bytes; closed",
                               self->state_.id, self->state_.uid, self->state_.remoteAddress);
            self->Close(websocket::close_code::policy_error, "too much data");
        });
    };
    // Control frames are answered by the websocket layer itself: they count as messages.
    ws_.control_callback([weak](websocket::frame_type, beast::string_view) {
        if (auto self = weak.lock()) self->OnControlFrame();
    });
    slot_->SetEvict([weak] {
        auto self = weak.lock();
        if (!self) return;
        net::post(self->ws_.get_executor(), [self] {
            if (self->state_.loggedIn || self->finished_) return;
            self->closeSent_ = false;
            self->Finish("evicted by a newer connection of its address");
        });
    });
    ws_.async_accept(request, beast::bind_front_handler(&WsSession::OnAccept, this->shared_from_this()));
}

template <class Stream> void WsSession<Stream>::OnAccept(beast::error_code ec) {
    if (ec) return Finish("handshake failed");
    opened_ = true;
    ++context_.metrics.sessionsOpen;
    ServerLog::Info("session open id={} peer={} tls={}", state_.id, state_.remoteAddress, state_.tls);
    // A session holds a slot of its address until it logs in: it has a while to do so.
    loginTimer_.expires_after(std::chrono::seconds(context_.settings.loginTimeout));
    loginTimer_.async_wait([self = this->shared_from_this()](beast::error_code tec) {
        if (tec || self->state_.loggedIn || self->finished_) return;
        ServerLog::Info("session id={} peer={} not logged in within login_timeout", self->state_.id,
                        self->state_.remoteAddress);
        self->Close(websocket::close_code::policy_error, "login time-out");
    });
    Read();
}

template <class Stream> void WsSession<Stream>::Read() {
    if (closing_ || finished_) return;
    if (queuedBytes_ > static_cast<size_t>(context_.settings.maxQueuedBytes)) {
        // The peer does not read its answers: read nothing more from it until they drain.
        readPaused_ = true;
        StartStallTimer();
        return;
    }
    buffer_.consume(buffer_.size());
    ws_.async_read(buffer_, beast::bind_front_handler(&WsSession::OnRead, this->shared_from_this()));
}

template <class Stream> void WsSession<Stream>::OnControlFrame() {
    if (closing_ || finished_) return;
    if (auto refused = context_.service.Throttle(state_); refused && refused->closeCode)
        Close(refused->closeCode, "too many frames");
}

template <class Stream> void WsSession<Stream>::StartStallTimer() {
    if (stallTimerRunning_) return;
    stallTimerRunning_ = true;
    stallTimer_.expires_after(std::chrono::seconds(context_.settings.sendStallTimeout));
    stallTimer_.async_wait([self = this->shared_from_this()](beast::error_code tec) {
        if (tec) return; // cancelled: whoever cancelled has cleared the flag
        self->stallTimerRunning_ = false;
        if (self->finished_) return;
        ++self->context_.metrics.stalledSessions;
        ServerLog::Warning("session id={} uid={} dropped: its answers stayed unread for send_stall_timeout",
                           self->state_.id, self->state_.uid);
        self->closeSent_ = false; // a close frame could not get through either
        self->Finish("answers not read");
    });
}

template <class Stream> void WsSession<Stream>::OnRead(beast::error_code ec, std::size_t) {
    if (ec) {
        // A frame above the limit: the websocket layer has already sent 1009.
        if (ec == websocket::error::message_too_big) return Finish("frame too big");
        if (ec == beast::error::timeout) return Finish("idle time-out");
        return Finish(ec == websocket::error::closed ? "closed by peer" : "read ended");
    }
    if (closing_) return;
    // The frame is read where it lies, and dropped by the next Read.
    const auto frame = buffer_.data();

    if (auto refused = context_.service.Throttle(state_)) {
        Apply(std::move(*refused));
        return Read();
    }
    // A plain listener speaks binary envelopes only, a TLS listener text only.
    if (ws_.got_text() == !state_.tls) {
        ServerLog::Refused("session id={} uid={} frame kind not accepted on this listener", state_.id,
                           state_.uid);
        return Close(websocket::close_code::unknown_data, "wrong frame kind");
    }
    if (state_.tls) return Handle(std::string_view(static_cast<const char*>(frame.data()), frame.size()));
    // Decrypted into a buffer of the thread: the text is read into the message before Handle returns.
    thread_local std::string text;
    try {
        ProjectApp::Protocol::ProtoEnvelope::DecodeBinary(
            std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(frame.data()), frame.size()),
            text);
    } catch (const ProjectApp::Protocol::ProtoReadException& e) {
        Apply(context_.service.HandleUnreadable(state_, std::string("envelope: ") + e.what()));
        return Read();
    }
    Handle(text);
}

template <class Stream> void WsSession<Stream>::Handle(std::string_view text) {
    auto parsed = std::make_shared<ParsedMessage>(context_.service.Parse(state_, text));
    if (parsed->answer) {
        Apply(std::move(*parsed->answer));
        return Read();
    }
    auto run = [&service = context_.service, parsed](SessionState& state) {
        try {
            return service.Dispatch(state, *parsed->message, parsed->name);
        } catch (const std::exception& e) {
            // A store failure: the session ends, nothing half-done was committed.
            ServerLog::Error("handler failed: session={} uid={} message={} error={}", state.id, state.uid,
                             parsed->name, e.what());
            return HandleResult{{}, websocket::close_code::internal_error};
        }
    };
    if (context_.service.RunsInline(state_, parsed->name)) {
        Apply(run(state_));
        return Read();
    }
    // The next frame is read only when this one is answered, so the job has the state to itself.
    // The answer waits for the commit of the job's group: nothing is acknowledged before it is stored.
    answering_ = true;
    context_.writer.Post([self = this->shared_from_this(), state = state_, run]() mutable {
        HandleResult result = run(state);
        auto handled =
            std::make_shared<std::pair<SessionState, HandleResult>>(std::move(state), std::move(result));
        return StoreWriter::Delivery([self, handled](bool durable) {
            if (!durable) handled->second = HandleResult{{}, websocket::close_code::internal_error};
            net::post(self->ws_.get_executor(), [self, handled] {
                self->OnHandled(std::move(handled->first), std::move(handled->second));
            });
        });
    });
}

template <class Stream> void WsSession<Stream>::OnHandled(SessionState state, HandleResult result) {
    answering_ = false;
    if (finished_) {
        // The session ended while its message was handled: give up what the handler claimed.
        context_.service.OnSessionClosed(state);
        return;
    }
    state_ = std::move(state);
    if (state_.loggedIn) {
        slot_->LoggedIn();
        loginTimer_.cancel();
    }
    Apply(std::move(result));
    if (restartAfter_) return Close(kServiceRestart, "server restart");
    Read();
}

template <class Stream> void WsSession<Stream>::Apply(HandleResult result) {
    for (const auto& reply : result.replies)
        Send(reply);
    if (result.closeCode) Close(result.closeCode, "protocol error");
}

template <class Stream> void WsSession<Stream>::Send(const Outgoing& message) {
    if (closing_ || finished_) return;
    std::string json = message.message->ToJson();
    if (state_.tls)
        outbox_.push_back(std::move(json));
    else
        ProjectApp::Protocol::ProtoEnvelope::EncodeBinary(
            message.message->type, json, context_.settings.packageId, outbox_.emplace_back());
    queuedBytes_ += outbox_.back().size();
    if (outbox_.size() == 1) Write();
}

template <class Stream> void WsSession<Stream>::Write() {
    ws_.async_write(net::buffer(outbox_.front()),
                    beast::bind_front_handler(&WsSession::OnWrite, this->shared_from_this()));
}

template <class Stream> void WsSession<Stream>::OnWrite(beast::error_code ec, std::size_t) {
    if (ec) return Finish("write failed");
    queuedBytes_ -= outbox_.front().size();
    outbox_.pop_front();
    if (!outbox_.empty()) return Write();
    // Everything answered is out: a pending close goes now, a paused read goes on.
    if (closing_) return SendClose();
    if (readPaused_) {
        readPaused_ = false;
        stallTimerRunning_ = false;
        stallTimer_.cancel();
        Read();
    }
}

template <class Stream> void WsSession<Stream>::Close(uint16_t code, const char* reason) {
    if (closing_ || finished_) return;
    closing_ = true;
    closeCode_ = code;
    closeReason_ = reason;
    // The answers already queued go out before the close frame; a peer that reads none of them
    // is dropped after send_stall_timeout.
    if (outbox_.empty()) return SendClose();
    StartStallTimer();
}

template <class Stream> void WsSession<Stream>::SendClose() {
    if (closeSent_ || finished_) return;
    closeSent_ = true;
    stallTimerRunning_ = false;
    stallTimer_.cancel();
    closeTimer_.expires_after(kCloseLinger);
    closeTimer_.async_wait([self = this->shared_from_this()](beast::error_code tec) {
        if (tec || self->finished_) return;
        self->closeSent_ = false; // the handshake did not finish: drop the transport
        self->Finish("close not answered");
    });
    ws_.async_close(
        websocket::close_reason(static_cast<websocket::close_code>(closeCode_), closeReason_),
        [self = this->shared_from_this()](beast::error_code) { self->Finish("closed by server"); });
}

template <class Stream> void WsSession<Stream>::Shutdown() {
    net::post(ws_.get_executor(), [self = this->shared_from_this()] {
        if (!self->opened_) return;
        // A money message in the writer is answered first: what was stored is acknowledged.
        if (self->answering_) {
            self->restartAfter_ = true;
            return;
        }
        self->Close(kServiceRestart, "server restart");
    });
}

template <class Stream> void WsSession<Stream>::Replace() {
    net::post(ws_.get_executor(), [self = this->shared_from_this()] {
        ServerLog::Info("session id={} uid={} replaced by a newer login", self->state_.id, self->state_.uid);
        self->Close(websocket::close_code::normal, "logged in elsewhere");
    });
}

template <class Stream> void WsSession<Stream>::Finish(const char* why) {
    if (finished_) return;
    finished_ = true;
    loginTimer_.cancel();
    stallTimer_.cancel();
    closeTimer_.cancel();
    if (opened_) {
        --context_.metrics.sessionsOpen;
        ServerLog::Info("session close id={} uid={} reason={}", state_.id, state_.uid, why);
    }
    context_.service.OnSessionClosed(state_);
    if (!closeSent_) {
        // Drop the transport at once; the destructor frees the slot when the last handler is gone.
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }
}

template class WsSession<TcpStream>;
template class WsSession<TlsStream>;

} // namespace Server
