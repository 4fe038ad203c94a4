#pragma once
// Owns the one server connection: the registry of message names, sending, receiving (into the
// server-message dispatcher) and the connection status. The WebSocket client runs on an
// io_context polled once per frame by the engine's network hook, so all of this stays on the
// main thread.
#include "framework/module/BaseMgr.h"
#include "net/NetIoService.h"
#include "net/WSNetState.h"
#include "net/WebSocketClient.h"
#include "net/protocol/BaseC2SJsonProto.h"
#include "net/protocol/BaseS2CJsonProto.h"
#include "net/protocol/ProtoRegistry.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillon {

// What the connection carried in this run, for the developer `state` line a bot run sums up:
// messages each way, answered logins, and how long each answered request ("C2S_x" answered by
// "S2C_x") waited on the wall clock.
struct NetTraffic {
    static constexpr std::size_t MaxWaits = 4096; // the earliest ones; enough for a percentile
    std::uint64_t sent = 0;
    std::uint64_t received = 0;
    std::uint64_t logins = 0;
    std::vector<float> waitsMs;
    std::unordered_map<std::string, std::chrono::steady_clock::time_point> asked; // by the name after "C2S_"

    void Sent(const std::string& type);
    void Received(const std::string& type);
    // A "C2S_name" request went out and its "S2C_name" answer has not come yet.
    bool Awaiting(const std::string& name) const { return asked.contains(name); }
};

class WSNetMgr : public BaseMgr<WSNetMgr> {
public:
    static constexpr const char* TypeName = "WSNetMgr";
    static constexpr int DefaultTimeout = 5; // seconds, connect and request
    static constexpr std::chrono::milliseconds kDisposeFlushLimit{1000};

    WSNetMgr();
    ~WSNetMgr() override;

    void Init() override;
    void Dispose() override;

    void RegisterC2SProtoType(const std::string& protoKey,
                              ProjectApp::Protocol::ProtoRegistry::C2SFactory prtoType);
    void RegisterS2CProtoType(const std::string& protoKey,
                              ProjectApp::Protocol::ProtoRegistry::S2CFactory prtoType);
    void RegisterC2SProtoLogIgnore(const std::string& msgType);
    void RegisterS2CProtoLogIgnore(const std::string& msgType);

    bool Connect(std::function<void()> connectSucceedFunc);
    void Connect(const std::string& url);
    static bool IsWssUrl(const std::string& url);
    void Close();
    // Gives up a connection that is open but no use (a peer that stopped answering, an answer
    // that is no login): closes it and reports the disconnect as a lost connection would be.
    void Drop(const std::string& reason);
    static void ClearWebSocket(WebSocketClient& client);

    bool Send(ProjectApp::Protocol::BaseC2SJsonProto& protoMsg);
    bool ImmediateSend(ProjectApp::Protocol::BaseC2SJsonProto& protoMsg);
    void SendProtoMsg(ProjectApp::Protocol::BaseC2SJsonProto& protoMsg);

    void ReceiveProtoMsg(std::string jsonMsg);
    void OnReceiveText(std::string text);
    void OnReceiveBinary(const std::vector<std::uint8_t>& bytes);
    void ClientSimulationSendServerMsg(std::unique_ptr<ProjectApp::Protocol::BaseS2CJsonProto> protoMsg);

    // Runs the client's ready work; the engine's network hook calls it once per frame.
    void Poll();

    void OnWebSocketOpen(WebSocketClient& client);
    void OnWebSocketClosed(WebSocketClient& client, std::uint16_t code, const std::string& message);
    void OnWebSocketText(WebSocketClient& client, const std::string& text);
    void OnWebSocketBinary(WebSocketClient& client, const std::vector<std::uint8_t>& bytes);
    void OnWebSocketError(WebSocketClient& client, const std::string& exception);
    void OnWebSocketErrorDesc(WebSocketClient& client, const std::string& reason);

    const ProjectApp::Protocol::ProtoRegistry& Registry() const { return protoTypeDict; }
    const std::vector<std::string>& C2SProtoLogIgnoreList() const { return c2sProtoLogIgnoreList; }
    const std::vector<std::string>& S2CProtoLogIgnoreList() const { return s2cProtoLogIgnoreList; }
    WebSocketClient* CurrentWebSocket() const { return webSocket.get(); }

    // The last connection and login status; every writer goes through SetState.
    WSNetState State() const noexcept { return state; }
    void SetState(WSNetState value) noexcept { state = value; }

    bool isConnecting = false;
    bool isConnected = false;
    // The close code of the last connection the server closed (0 while none did): 1012 asks to
    // reconnect at once, to another server process behind the balancer.
    std::uint16_t lastCloseCode = 0;
    static constexpr std::uint16_t ServiceRestartCode = 1012;
    bool isWss = false;
    int maxProtoHandleCount = 10;
    NetTraffic traffic;

private:
    WSNetState state = WSNetState::None;

    bool SendChecked(ProjectApp::Protocol::BaseC2SJsonProto& protoMsg, bool needLogin);
    void OnUnreadable(const std::string& name, const std::string& error, const std::string& text);
    static bool Contains(const std::vector<std::string>& list, const std::string& name);

    // Both directions: protoC2STypeDict and protoS2CTypeDict.
    ProjectApp::Protocol::ProtoRegistry protoTypeDict;
    std::vector<std::string> c2sProtoLogIgnoreList;
    std::vector<std::string> s2cProtoLogIgnoreList;
    std::shared_ptr<WebSocketClient> webSocket;
    std::function<void()> connectSucceedFunc;

    std::unique_ptr<NetIoService> ioService;
};

} // namespace Quillon
