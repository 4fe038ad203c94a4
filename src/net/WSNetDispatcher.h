#pragma once
// Queues received server messages and hands them to their listeners during its per-frame update,
// at most `maxHandleCount` per frame, in arrival order. Every listener call is guarded: a failing
// listener is logged and delivery goes on with the next listener and the next message.
#include "framework/Delegate.h"
#include "framework/dispatcher/Subscription.h"
#include "framework/module/SingletonMono.h"
#include "net/protocol/BaseS2CJsonProto.h"

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillon {

using OnProtoMsgEvent = Delegate<void(ProjectApp::Protocol::BaseS2CJsonProto&)>;

class WSNetDispatcher : public SingletonMono<WSNetDispatcher> {
public:
    static constexpr const char* TypeName = "WSNetDispatcher";
    using ProtoMsgPtr = std::unique_ptr<ProjectApp::Protocol::BaseS2CJsonProto>;

    WSNetDispatcher();
    ~WSNetDispatcher() override;

    void Init(int maxHandleCount, const std::vector<std::string>* logIgnoreList);
    void Dispatch(ProtoMsgPtr protoMsg);

    void AddPriorityListener(const std::string& msgId, OnProtoMsgEvent listener);
    void AddListener(const std::string& msgId, OnProtoMsgEvent listener);
    void AddOnceListener(const std::string& msgId, OnProtoMsgEvent listener);
    void RemovePriorityListener(const std::string& msgId, const OnProtoMsgEvent& listener);
    void RemoveListener(const std::string& msgId, const OnProtoMsgEvent& listener);
    void RemoveOnceListener(const std::string& msgId, const OnProtoMsgEvent& listener);

    // The same registrations, undone when the returned subscription ends.
    Subscription SubscribePriority(const std::string& msgId, OnProtoMsgEvent listener);
    Subscription Subscribe(const std::string& msgId, OnProtoMsgEvent listener);

    void ClearProtoMsg();
    void Clear();

    std::size_t QueuedCount() const { return protoMsgQueue.size(); }

    void Update() override;
    void OnDestroy() override;

private:
    using List = std::vector<OnProtoMsgEvent>;
    using Map = std::unordered_map<std::string, List*>;

    static void Add(Map& map, const std::string& msgId, const OnProtoMsgEvent& listener);
    static void Remove(Map& map, const std::string& msgId, const OnProtoMsgEvent& listener);
    static void ClearMap(Map& map);
    static void InvokeList(Map& map, const std::string& msgId, ProjectApp::Protocol::BaseS2CJsonProto& msg);
    void AutoDispatch(ProjectApp::Protocol::BaseS2CJsonProto& protoMsg);
    bool IsLogIgnored(const std::string& name) const;

    int maxHandleCount = 10;
    std::deque<ProtoMsgPtr> protoMsgQueue;
    std::vector<ProtoMsgPtr> protoMsgDispatchArray;
    int currNeedHandleCount = 0;
    const std::vector<std::string>* logIgnoreList = nullptr; // the transport's list, observed
    Map protoPriorityMsgDict;
    Map protoMsgDict;
    Map protoMsgOnceDict;
    std::shared_ptr<const char> lifetime = std::make_shared<const char>();
};

} // namespace Quillon
