/*
 * Delivers server messages by type name in two stages: Dispatch queues them, and Update later
 * takes a batch and calls the listeners. Each message goes to the priority listeners, then the
 * ordinary ones, then the once listeners, whose entry is dropped afterwards. The three maps hold
 * raw pointers to lists borrowed from a pool, so whatever removes an entry must also give its list
 * back.
 */
#include "net/WSNetDispatcher.h"

#include "framework/dispatcher/DispatcherMgr.h"
#include "framework/log/LogUtil.h"
#include "framework/pool/ListPool.h"

#include <algorithm>

namespace Quillon {

using ProjectApp::Protocol::BaseS2CJsonProto;

WSNetDispatcher::WSNetDispatcher() {
    parentRootName = std::string(AppObjConst::DispatcherGoName);
    protoMsgDispatchArray.resize(static_cast<std::size_t>(maxHandleCount));
    // Cleared with the framework's dispatchers at a restart, whichever instance is live then.
    DispatcherMgr::AddClearHook(TypeName, [] {
        if (HasInstance()) Instance()->Clear();
    });
}

WSNetDispatcher::~WSNetDispatcher() {
    Clear();
}

// The list is kept by pointer, so it must outlive this object, and names added to it later take
// effect. The slots are rebuilt here, so do not call this from a listener while Update is walking
// them.
void WSNetDispatcher::Init(int maxCount, const std::vector<std::string>* ignoreList) {
    // A limit of zero or less becomes 1, as otherwise Update would never drain the queue.
    maxHandleCount = std::max(1, maxCount);
    logIgnoreList = ignoreList;
    protoMsgDispatchArray.clear();
    protoMsgDispatchArray.resize(static_cast<std::size_t>(maxHandleCount));
}

void WSNetDispatcher::Dispatch(ProtoMsgPtr protoMsg) {
    if (protoMsg) protoMsgQueue.push_back(std::move(protoMsg));
}

void WSNetDispatcher::AddPriorityListener(const std::string& msgId, OnProtoMsgEvent listener) {
    Add(protoPriorityMsgDict, msgId, listener);
}
void WSNetDispatcher::AddListener(const std::string& msgId, OnProtoMsgEvent listener) {
    Add(protoMsgDict, msgId, listener);
}
void WSNetDispatcher::AddOnceListener(const std::string& msgId, OnProtoMsgEvent listener) {
    Add(protoMsgOnceDict, msgId, listener);
}
void WSNetDispatcher::RemovePriorityListener(const std::string& msgId, const OnProtoMsgEvent& listener) {
    Remove(protoPriorityMsgDict, msgId, listener);
}
void WSNetDispatcher::RemoveListener(const std::string& msgId, const OnProtoMsgEvent& listener) {
    Remove(protoMsgDict, msgId, listener);
}
void WSNetDispatcher::RemoveOnceListener(const std::string& msgId, const OnProtoMsgEvent& listener) {
    Remove(protoMsgOnceDict, msgId, listener);
}

Subscription WSNetDispatcher::SubscribePriority(const std::string& msgId, OnProtoMsgEvent listener) {
    AddPriorityListener(msgId, listener);
    // The subscription removes the listener by comparing it with this copy, and receives lifetime
    // so that it can be tied to this object's life.
    return Subscription(lifetime, [this, msgId, listener] { RemovePriorityListener(msgId, listener); });
}

Subscription WSNetDispatcher::Subscribe(const std::string& msgId, OnProtoMsgEvent listener) {
    AddListener(msgId, listener);
    return Subscription(lifetime, [this, msgId, listener] { RemoveListener(msgId, listener); });
}

void WSNetDispatcher::ClearProtoMsg() {
    protoMsgQueue.clear();
    LogUtil::Log("[WSNetDispatcher]ClearProtoMsg");
}

void WSNetDispatcher::Clear() {
    protoMsgQueue.clear();
    ClearMap(protoPriorityMsgDict);
    ClearMap(protoMsgDict);
    ClearMap(protoMsgOnceDict);
}

void WSNetDispatcher::OnDestroy() {
    Clear();
    SingletonMono<WSNetDispatcher>::OnDestroy();
}

// With a limit of 10, 25 waiting messages take three updates: 10, 10 and 5.
void WSNetDispatcher::Update() {
    if (protoMsgQueue.empty()) return;
    currNeedHandleCount = 0;
    while (currNeedHandleCount < maxHandleCount && !protoMsgQueue.empty()) {
        // The batch leaves the queue before any listener runs. Messages that listeners queue
        // therefore wait for a later update, and clearing the queue from a listener does not touch
        // the current batch.
        protoMsgDispatchArray[static_cast<std::size_t>(currNeedHandleCount++)] =
            std::move(protoMsgQueue.front());
        protoMsgQueue.pop_front();
    }
    for (int i = 0; i < currNeedHandleCount; ++i) {
        auto& slot = protoMsgDispatchArray[static_cast<std::size_t>(i)];
        AutoDispatch(*slot);
        // Frees the message right after its delivery instead of holding it until the slot is used
        // again.
        slot.reset();
    }
}

bool WSNetDispatcher::IsLogIgnored(const std::string& name) const {
    return logIgnoreList &&
           std::find(logIgnoreList->begin(), logIgnoreList->end(), name) != logIgnoreList->end();
}

// A message that carries an error is logged as one but still reaches its listeners. The ignore
// list silences just the ordinary log line.
void WSNetDispatcher::AutoDispatch(BaseS2CJsonProto& protoMsg) {
    // A copy, because listeners get the message by mutable reference and the name is needed for
    // the lookups between and after their calls.
    const std::string name = protoMsg.type;
    if (!protoMsg.err.empty())
        LogUtil::LogErrorFormat(
            "{0}\n{1}", fmt::format("[WSNetDispatcher]DispatchResponse: {0} Error: {1}", name, protoMsg.err),
            protoMsg.GetJson());
    else if (!IsLogIgnored(name))
        LogUtil::LogFormat("{0}\n{1}", fmt::format("[WSNetDispatcher]DispatchResponse: {0}", name),
                           protoMsg.GetJson());

    InvokeList(protoPriorityMsgDict, name, protoMsg);
    InvokeList(protoMsgDict, name, protoMsg);
    InvokeList(protoMsgOnceDict, name, protoMsg);
    // Looked up only now, since the listeners just called may have changed the map.
    const auto once = protoMsgOnceDict.find(name);
    if (once != protoMsgOnceDict.end()) {
        ListPool<OnProtoMsgEvent>::Release(once->second);
        protoMsgOnceDict.erase(once);
    }
}

void WSNetDispatcher::Add(Map& map, const std::string& msgId, const OnProtoMsgEvent& listener) {
    // A reference to the map's own pointer: a new id starts as null and is filled from the pool in
    // place.
    List*& list = map[msgId];
    if (!list) list = ListPool<OnProtoMsgEvent>::Get();
    list->push_back(listener);
}

// Removes the first equal listener, so one that was added twice stays registered once. An unknown
// id or listener is ignored.
void WSNetDispatcher::Remove(Map& map, const std::string& msgId, const OnProtoMsgEvent& listener) {
    const auto it = map.find(msgId);
    if (it == map.end()) return;
    List& list = *it->second;
    const auto found = std::find(list.begin(), list.end(), listener);
    if (found != list.end()) list.erase(found);
    // An emptied list goes back to the pool and its entry disappears, so a listener that removes
    // itself can invalidate the list being delivered.
    if (list.empty()) {
        ListPool<OnProtoMsgEvent>::Release(it->second);
        map.erase(it);
    }
}

// The map does not own the lists, so they are released before the pointers are lost.
void WSNetDispatcher::ClearMap(Map& map) {
    for (auto& [id, list] : map)
        ListPool<OnProtoMsgEvent>::Release(list);
    map.clear();
}

namespace {
void Guarded(const OnProtoMsgEvent& listener, BaseS2CJsonProto& msg) {
    try {
        listener(msg);
    } catch (const std::exception& e) {
        LogUtil::LogError(e);
    } catch (...) {
        LogUtil::LogError("[WSNetDispatcher]listener failed with a non-standard exception");
    }
}
} // namespace

void WSNetDispatcher::InvokeList(Map& map, const std::string& msgId, BaseS2CJsonProto& msg) {
    const auto it = map.find(msgId);
    if (it == map.end()) return;
    List& list = *it->second;
    if (list.size() == 1) {
        // No list copy; the delegate is copied because the listener may remove itself.
        const OnProtoMsgEvent listener = list[0];
        Guarded(listener, msg);
        return;
    }
    // Walks a copy because listeners may add or remove entries, or cause the list to be released.
    // One removed during the round still gets this message; one added during it is not called in
    // this round.
    List* copy = ListPool<OnProtoMsgEvent>::Get();
    copy->assign(list.begin(), list.end());
    for (const auto& listener : *copy)
        Guarded(listener, msg);
    ListPool<OnProtoMsgEvent>::Release(copy);
}

} // namespace Quillon
