#pragma once
// A dispatcher that any thread may post to: Dispatch only queues (and only when someone listens),
// and the queue is drained on the main thread once per frame. The lock guards the queue and the
// listener maps; it is never held while a listener runs.
#include <any>
#include <atomic>
#include <deque>
#include <mutex>

#include "framework/MainThread.h"
#include "framework/dispatcher/Dispatcher.h"
#include "framework/dispatcher/MainThreadMsgClass.h"
#include "framework/module/SingletonMono.h"

namespace Quillon {

template <class T, class Msg, class Param = std::any>
class BaseMainThreadDispatcher : public SingletonMono<T> {
public:
    using Table = Dispatcher<Msg, Param>;
    using OnEvent = typename Table::OnEvent;

    // Off the main thread the dispatcher is never made, only found: a post to a dispatcher that
    // does not exist has no listener to reach.
    static T* Instance() {
        if (!Detail::OnMainThread()) return s_live.load(std::memory_order_acquire);
        T* instance = SingletonMono<T>::Instance();
        s_live.store(instance, std::memory_order_release);
        return instance;
    }

    // The live instance or none, from any thread; never makes one.
    static T* Existing() { return s_live.load(std::memory_order_acquire); }

    std::optional<std::string> ParentRootName() const override {
        return std::string(AppObjConst::DispatcherGoName);
    }

    void AddPriorityListener(const Msg& msgId, OnEvent listener) {
        std::lock_guard lock(m_lock);
        table_.AddPriorityListener(msgId, std::move(listener));
    }
    void AddListener(const Msg& msgId, OnEvent listener) {
        std::lock_guard lock(m_lock);
        table_.AddListener(msgId, std::move(listener));
    }
    void AddOnceListener(const Msg& msgId, OnEvent listener) {
        std::lock_guard lock(m_lock);
        table_.AddOnceListener(msgId, std::move(listener));
    }
    void RemovePriorityListener(const Msg& msgId, const OnEvent& listener) {
        std::lock_guard lock(m_lock);
        table_.RemovePriorityListener(msgId, listener);
    }
    void RemoveListener(const Msg& msgId, const OnEvent& listener) {
        std::lock_guard lock(m_lock);
        table_.RemoveListener(msgId, listener);
    }
    void RemoveOnceListener(const Msg& msgId, const OnEvent& listener) {
        std::lock_guard lock(m_lock);
        table_.RemoveOnceListener(msgId, listener);
    }

    // The same registrations, undone when the returned subscription ends (on the main thread).
    Subscription SubscribePriority(const Msg& msgId, OnEvent listener) {
        AddPriorityListener(msgId, listener);
        return Subscription(table_.Lifetime(),
                            [this, msgId, listener] { RemovePriorityListener(msgId, listener); });
    }
    Subscription Subscribe(const Msg& msgId, OnEvent listener) {
        AddListener(msgId, listener);
        return Subscription(table_.Lifetime(), [this, msgId, listener] { RemoveListener(msgId, listener); });
    }

    // Any thread. Dropped when nobody listens for msgId at this moment.
    void Dispatch(const Msg& msgId, const Param& param = Param{}) {
        std::lock_guard lock(m_lock);
        if (!table_.HasListener(msgId)) return;
        m_msgQueue.push_back(MainThreadMsgClass<Msg, Param>{msgId, param});
    }

    // Immediate delivery on the main thread. Only the main thread changes the maps, so reading
    // them unlocked here is safe; the once clean-up writes and takes the lock.
    void AutoDispatch(const Msg& msgId, const Param& param) {
        table_.InvokeLists(msgId, param);
        std::lock_guard lock(m_lock);
        table_.DropOnceListeners(msgId);
    }

    void Clear() {
        std::lock_guard lock(m_lock);
        m_msgQueue.clear();
        table_.Clear();
    }

    // The per-frame drain. Messages posted meanwhile are delivered in the same pass; an error
    // escaping a listener ends the pass and leaves the rest queued.
    void Update() override {
        for (;;) {
            MainThreadMsgClass<Msg, Param> msg;
            {
                std::lock_guard lock(m_lock);
                if (m_msgQueue.empty()) return;
                msg = std::move(m_msgQueue.front());
                m_msgQueue.pop_front();
            }
            AutoDispatch(msg.currMsgId, msg.currParam);
        }
    }

    void OnDestroy() override {
        T* self = static_cast<T*>(this);
        T* expected = self;
        s_live.compare_exchange_strong(expected, nullptr);
        Clear();
        SingletonMono<T>::OnDestroy();
    }

    std::size_t QueuedCount() {
        std::lock_guard lock(m_lock);
        return m_msgQueue.size();
    }

private:
    static inline std::atomic<T*> s_live{nullptr};
    // Recursive: an error logged while it is held may come back here as a report post.
    std::recursive_mutex m_lock;
    std::deque<MainThreadMsgClass<Msg, Param>> m_msgQueue;
    Table table_;
};

} // namespace Quillon
