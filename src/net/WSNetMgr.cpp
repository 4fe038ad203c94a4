/*
 * Drives a WebSocket client from connect to close and turns its callbacks into state changes, app
 * messages and queued server messages. Outgoing records pass the checks in SendChecked and leave
 * as text frames on a "wss:" URL, as encoded binary frames otherwise. Incoming frames are decoded
 * into registered records and queued in WSNetDispatcher. The webSocket pointer decides which
 * client is current: late callbacks of a replaced or closed client change neither state nor flags.
 * Init must come before connecting, and callbacks run only while the io_context is polled.
 */
#include "net/WSNetMgr.h"

#include "framework/config/JsonConfigParser.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/AppGlobal.h"
#include "framework/log/LogUtil.h"
#include "net/NetConst.h"
#include "net/WSNetDispatcher.h"
#include "net/protocol/ProtoEnvelope.h"

#include <algorithm>

namespace Quillon {

using namespace ProjectApp::Protocol;

namespace {
const char* BoolText(bool b) {
    return b ? "True" : "False";
}
} // namespace

WSNetMgr::WSNetMgr() {
    // The configuration machinery sits below the transport; it reports an unreadable document
    // through this hook, and the transport records it as its state.
    JsonConfigParser::SetParseErrorHook([] {
        // The hook captures nothing and looks the singleton up when called, so a parse error
        // reported while no transport exists is ignored here.
        if (HasInstance()) Instance().SetState(WSNetState::ConfigParseError);
    });
}

WSNetMgr::~WSNetMgr() {
    // The callbacks capture this, so they are dropped before the members they use go away.
    if (webSocket) webSocket->DetachAll();
    // The client's streams belong to the io_context's services: they go first.
    webSocket.reset();
    ioService.reset();
}

void WSNetMgr::Init() {
    BaseMgr<WSNetMgr>::Init();
    ioService = std::make_unique<NetIoService>();
    // The sender holds a plain this pointer, which is why Dispose has to remove it again. From
    // here on a record's own Send() takes the login-checked path.
    BaseC2SJsonProto::SetSender([this](BaseC2SJsonProto& msg) { return Send(msg); });
    // The dispatcher keeps a pointer to the ignore list, so names registered later still count.
    // The per-frame limit is passed by value, so a later change to maxProtoHandleCount has no
    // effect on it without another Init.
    if (WSNetDispatcher* dispatcher = WSNetDispatcher::Instance())
        dispatcher->Init(maxProtoHandleCount, &s2cProtoLogIgnoreList);
}

void WSNetMgr::Dispose() {
    BaseMgr<WSNetMgr>::Dispose();
    // What was sent last (the quit flush of preferences and session reports) reaches the server
    // before the socket closes; a peer that does not answer holds the quit for a second at most.
    {
        const std::shared_ptr<WebSocketClient> closing = webSocket; // must die before the io_context
        Close();
        // Close() has already emptied webSocket, so the local copy is what tells when the closing
        // handshake has finished.
        if (closing && ioService)
            ioService->RunUntil([&] { return closing->Finished(); }, kDisposeFlushLimit);
    }
    // The application quits: stop the client's work; pending operations and the clients they
    // keep alive are dropped without further notifications.
    BaseC2SJsonProto::SetSender(nullptr);
    ioService.reset();
}

void WSNetMgr::Poll() {
    // Before Init and after Dispose there is no service, and polling does nothing.
    if (ioService) ioService->Poll();
}

// SendChecked refuses a message whose name was not registered here.
void WSNetMgr::RegisterC2SProtoType(const std::string& protoKey, ProtoRegistry::C2SFactory prtoType) {
    protoTypeDict.RegisterC2S(protoKey, prtoType);
}

void WSNetMgr::RegisterS2CProtoType(const std::string& protoKey, ProtoRegistry::S2CFactory prtoType) {
    protoTypeDict.RegisterS2C(protoKey, prtoType);
}

void WSNetMgr::RegisterC2SProtoLogIgnore(const std::string& msgType) {
    // The list holds each name once, so repeated registration is harmless.
    if (!Contains(c2sProtoLogIgnoreList, msgType)) c2sProtoLogIgnoreList.push_back(msgType);
}

void WSNetMgr::RegisterS2CProtoLogIgnore(const std::string& msgType) {
    if (!Contains(s2cProtoLogIgnoreList, msgType)) s2cProtoLogIgnoreList.push_back(msgType);
}

bool WSNetMgr::Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// True means only that an attempt was started; success arrives later through succeedFunc and
// ConnectSucceed. With no network, or while an attempt is running, the result is false and
// succeedFunc is discarded. An open connection is closed first and replaced.
bool WSNetMgr::Connect(std::function<void()> succeedFunc) {
    const bool netAvailable = NetConst::IsNetAvailable();
    LogUtil::LogFormat("[WSNetMgr]ConnectBefore IsNetAvailable:{0} isConnecting:{1} IsConnected:{2}",
                       BoolText(netAvailable), BoolText(isConnecting), BoolText(isConnected));
    if (!netAvailable) {
        SetState(WSNetState::NoNetwork);
        return false;
    }
    if (isConnecting) return false;
    if (isConnected) Close();
    SetState(WSNetState::None);
    connectSucceedFunc = std::move(succeedFunc);
    Connect(NetConst::WebSocketUrl);
    return true;
}

// Builds a new client and starts it, without the network and isConnecting checks of the other
// overload. Throws std::logic_error when there is no io_context to run on.
void WSNetMgr::Connect(const std::string& url) {
    if (!ioService) throw std::logic_error("[WSNetMgr]Connect before Init");
    lastCloseCode = 0;
    SetState(WSNetState::Connecting);
    isConnected = false;
    isWss = IsWssUrl(url);

    WebSocketOptions options;
    options.connectTimeout = std::chrono::seconds(DefaultTimeout);
    options.requestTimeout = std::chrono::seconds(DefaultTimeout);
    options.caFile = NetConst::TlsCaFile;
    webSocket = WebSocketClient::Create(ioService->Context(), url, options);

    WebSocketClient& client = *webSocket;
    // Each handler passes on the client that raised it, so the On... methods can compare it with
    // webSocket and recognise a predecessor.
    client.OnOpen = [this](WebSocketClient& c) { OnWebSocketOpen(c); };
    client.OnClosed = [this](WebSocketClient& c, std::uint16_t code, const std::string& m) {
        OnWebSocketClosed(c, code, m);
    };
    // Exactly one kind of frame is read: text on "wss:", binary otherwise.
    if (isWss)
        client.OnMessage = [this](WebSocketClient& c, const std::string& t) { OnWebSocketText(c, t); };
    else
        client.OnBinary = [this](WebSocketClient& c, const std::vector<std::uint8_t>& b) {
            OnWebSocketBinary(c, b);
        };
    client.OnError = [this](WebSocketClient& c, const std::string& e) { OnWebSocketError(c, e); };
    client.OnErrorDesc = [this](WebSocketClient& c, const std::string& r) { OnWebSocketErrorDesc(c, r); };

    client.Open();
    isConnecting = true;
    AppDispatcher::Instance().Dispatch(AppMsg::WebSocketServer_ConnectStart);
    LogUtil::Log("[WSNetMgr]Connect:" + url);
}

bool WSNetMgr::IsWssUrl(const std::string& url) {
    return url.rfind("wss:", 0) == 0;
}

// Ends the connection without announcing it; Drop and the error handler dispatch their own message
// afterwards. Since webSocket is emptied, the client's later closed notification counts as one
// from a former client and raises no Disconnect. Without a client nothing changes, not even the
// state.
void WSNetMgr::Close() {
    if (!webSocket) return;
    SetState(WSNetState::Closed);
    isConnecting = false;
    isConnected = false;
    ClearWebSocket(*webSocket);
    webSocket->Close();
    webSocket.reset();
}

void WSNetMgr::Drop(const std::string& reason) {
    if (!webSocket) return;
    LogUtil::LogWarningFormat("[WSNetMgr]Drop: {0}", reason);
    Close();
    AppGlobal::IsLoginSucceed = false;
    AppDispatcher::Instance().Dispatch(AppMsg::WebSocketServer_Disconnect);
}

// Only the frame callbacks go; closed and error notifications stay attached, so the end of an old
// connection still reaches the log.
void WSNetMgr::ClearWebSocket(WebSocketClient& client) {
    client.OnMessage = nullptr;
    client.OnBinary = nullptr;
}

void WSNetMgr::OnWebSocketOpen(WebSocketClient& client) {
    if (&client != webSocket.get()) return;
    LogUtil::Log("[WSNetMgr]OnWebSocketOpen");
    SetState(WSNetState::Connected);
    isConnecting = false;
    isConnected = true;
    if (connectSucceedFunc) {
        // The callback is moved out and the member cleared before the call, so it runs once, and a
        // callback that calls Connect can store a new one without losing it. It runs before
        // ConnectSucceed is dispatched.
        auto func = std::move(connectSucceedFunc);
        connectSucceedFunc = nullptr;
        func();
    }
    AppDispatcher::Instance().Dispatch(AppMsg::WebSocketServer_ConnectSucceed);
}

void WSNetMgr::OnWebSocketClosed(WebSocketClient& client, std::uint16_t code, const std::string& message) {
    if (&client != webSocket.get()) {
        LogUtil::LogWarningFormat("[WSNetMgr]LastWebSocket OnWebSocketClosed warning:Received the last "
                                  "socket close! code:{0} message:{1}",
                                  code, message);
        return;
    }
    LogUtil::LogFormat("[WSNetMgr]OnWebSocketClosed code:{0} message:{1}", code, message);
    // Recorded only for the current client, so a late close of a former one cannot overwrite the
    // code. Pointer and flags are then reset before the dispatch, so a Disconnect listener may
    // call Connect at once.
    lastCloseCode = code;
    const auto keepAlive = webSocket; // the client is still running this notification
    webSocket.reset();
    isConnecting = false;
    isConnected = false;
    SetState(WSNetState::Closed);
    AppGlobal::IsLoginSucceed = false;
    AppDispatcher::Instance().Dispatch(AppMsg::WebSocketServer_Disconnect);
}

void WSNetMgr::OnWebSocketText(WebSocketClient& client, const std::string& text) {
    if (&client == webSocket.get()) OnReceiveText(text);
}

void WSNetMgr::OnWebSocketBinary(WebSocketClient& client, const std::vector<std::uint8_t>& bytes) {
    if (&client == webSocket.get()) OnReceiveBinary(bytes);
}

void WSNetMgr::OnWebSocketError(WebSocketClient& client, const std::string& exception) {
    if (&client != webSocket.get()) {
        if (exception.empty())
            LogUtil::LogError("[WSNetMgr]LastWebSocket OnWebSocketError");
        else
            LogUtil::LogErrorFormat("[WSNetMgr]LastWebSocket OnWebSocketError\n{0}", exception);
        client.Close();
        return;
    }
    if (exception.empty())
        LogUtil::LogError("[WSNetMgr]OnWebSocketError");
    else
        LogUtil::LogErrorFormat("[WSNetMgr]OnWebSocketError\n{0}", exception);
    // Close() releases the member while this client is still inside its own callback; the copy
    // keeps it alive until the return.
    const auto keepAlive = webSocket;
    Close();
    // Close() has just set Closed, so the exception state must be set after it to remain visible.
    SetState(WSNetState::NetworkException);
    AppDispatcher::Instance().Dispatch(AppMsg::WebSocketServer_Exception);
}

void WSNetMgr::OnWebSocketErrorDesc(WebSocketClient& client, const std::string& reason) {
    if (&client != webSocket.get())
        LogUtil::LogErrorFormat("[WSNetMgr]LastWebSocket OnWebSocketErrorDesc\n{0}", reason);
    else
        LogUtil::LogErrorFormat("[WSNetMgr]OnWebSocketErrorDesc\n{0}", reason);
}

bool WSNetMgr::Send(BaseC2SJsonProto& protoMsg) {
    return SendChecked(protoMsg, true);
}

// Skips only the login condition, so a message can go out before login has succeeded; connection,
// network and registration are still checked.
bool WSNetMgr::ImmediateSend(BaseC2SJsonProto& protoMsg) {
    return SendChecked(protoMsg, false);
}

// True means the frame was handed to the client, not that the server received it. Exceptions from
// serialising or writing are logged and become false, so callers need no try block. The ignore
// list silences the normal sent and can't-send lines, while errors are logged for every name.
bool WSNetMgr::SendChecked(BaseC2SJsonProto& protoMsg, bool needLogin) {
    const std::string& name = protoMsg.type;
    const char* word = needLogin ? "SendRequest" : "ImmediateSendRequest";
    try {
        if (webSocket && isConnected && NetConst::IsNetAvailable() &&
            (!needLogin || AppGlobal::IsLoginSucceed)) {
            if (!protoTypeDict.HasC2S(name)) {
                LogUtil::LogErrorFormat("[WSNetMgr]{0}: {1} No Registered Message", word, name);
                return false;
            }
            SendProtoMsg(protoMsg);
            if (!Contains(c2sProtoLogIgnoreList, name))
                LogUtil::LogFormat("[WSNetMgr]{0}: {1}\n{2}", word, name, protoMsg.ToJson());
            return true;
        }
        if (!Contains(c2sProtoLogIgnoreList, name))
            LogUtil::LogFormat(needLogin ? "[WSNetMgr]Can't Send Request: {0} {1}"
                                         : "[WSNetMgr]Can't ImmediateSendRequest: {0} {1}",
                               name, protoMsg.ToJson());
        return false;
    } catch (const std::exception& e) {
        LogUtil::LogErrorFormat(needLogin ? "[WSNetMgr]SendRequest: {0} Exception: {1}"
                                          : "[WSNetMgr]ImmediateSendRequest {0} Exception: {1}",
                                name, e.what());
        return false;
    }
}

void NetTraffic::Sent(const std::string& type) {
    // The type is counted whatever its prefix, but only "C2S_" names start a wait: "C2S_foo" is
    // stored as "foo". If it is sent at 0 ms and again at 300 ms and answered at 500 ms, the wait
    // is 500 ms.
    ++sent;
    // The first unanswered one counts: a repeat before the answer waited longer.
    if (type.rfind("C2S_", 0) == 0) asked.try_emplace(type.substr(4), std::chrono::steady_clock::now());
}

void NetTraffic::Received(const std::string& type) {
    ++received;
    if (type == "S2C_reg_login") ++logins;
    if (type.rfind("S2C_", 0) != 0) return;
    const auto request = asked.find(type.substr(4));
    // A server message that answers no open request is counted but yields no wait.
    if (request == asked.end()) return;
    using Milliseconds = std::chrono::duration<float, std::milli>;
    if (waitsMs.size() < MaxWaits)
        waitsMs.push_back(Milliseconds(std::chrono::steady_clock::now() - request->second).count());
    // Erased even when waitsMs is full, so Awaiting stays correct and the next request starts a
    // fresh wait.
    asked.erase(request);
}

// Makes no checks and dereferences webSocket, so a connection must exist; SendChecked ensures
// that. The wait starts before serialising, which is therefore part of the measured time.
void WSNetMgr::SendProtoMsg(BaseC2SJsonProto& protoMsg) {
    traffic.Sent(protoMsg.type);
    std::string json = protoMsg.ToJson();
    if (isWss)
        webSocket->SendText(std::move(json));
    else
        webSocket->SendBinary(ProtoEnvelope::EncodeBinary(protoMsg.type, json, AppConst::PackageName));
}

void WSNetMgr::OnReceiveText(std::string text) {
    ReceiveProtoMsg(std::move(text));
}

void WSNetMgr::OnReceiveBinary(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    try {
        text = ProtoEnvelope::DecodeBinary(bytes);
    } catch (const std::exception& e) {
        // No name is known before decoding, and the log gets the frame's size instead of its raw
        // bytes.
        OnUnreadable("", e.what(), "(binary frame of " + std::to_string(bytes.size()) + " bytes)");
        return;
    }
    ReceiveProtoMsg(std::move(text));
}

// Both frame kinds meet here as JSON text. An exception leads to OnUnreadable, a null record means
// an unregistered name and is dropped with a warning, and only a readable record counts as
// traffic. Listeners do not run inside this call: the dispatcher queues the record for its own
// update.
void WSNetMgr::ReceiveProtoMsg(std::string jsonMsg) {
    std::string name;
    std::unique_ptr<BaseS2CJsonProto> msg;
    try {
        msg = ProtoEnvelope::ReadS2C(protoTypeDict, jsonMsg, name);
    } catch (const std::exception& e) {
        OnUnreadable(name, e.what(), jsonMsg);
        return;
    }
    if (!msg) {
        LogUtil::LogWarningFormat("[WSNetMgr]OnReceiveResponse: {0} No Registered Message, Json:\n{1}", name,
                                  jsonMsg);
        return;
    }
    traffic.Received(name);
    if (WSNetDispatcher* dispatcher = WSNetDispatcher::Instance()) dispatcher->Dispatch(std::move(msg));
}

void WSNetMgr::OnUnreadable(const std::string& name, const std::string& error, const std::string& text) {
    // Until the game has started, an unreadable message is also announced as a preferences parse
    // error; afterwards it is only logged. In both cases the message is dropped and the connection
    // stays open.
    if (!AppGlobal::IsGameStart) {
        SetState(WSNetState::PreferencesParseError);
        AppDispatcher::Instance().Dispatch(AppMsg::WebSocket_PreferencesParseError);
    }
    LogUtil::LogErrorFormat("[WSNetMgr]OnReceiveResponse: {0} Exception: {1} Json:\n{2}", name, error, text);
}

// Queues a locally made record as if the server had sent it, bypassing decoding, the registry and
// the traffic counts.
void WSNetMgr::ClientSimulationSendServerMsg(std::unique_ptr<BaseS2CJsonProto> protoMsg) {
    if (WSNetDispatcher* dispatcher = WSNetDispatcher::Instance()) dispatcher->Dispatch(std::move(protoMsg));
}

} // namespace Quillon
