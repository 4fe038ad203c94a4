#pragma once
// Keyed immediate dispatcher: three listener lists per identifier (priority, normal, once).
// A list with one listener is called directly and lets its error reach the caller; a list with
// several is called from a pooled copy, so listeners added or removed meanwhile do not change
// that dispatch, and an error of one listener is logged while the next still runs.
#include <any>
#include <cstddef>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/Delegate.h"
#include "framework/dispatcher/Subscription.h"
#include "framework/log/LogUtil.h"
#include "framework/pool/ListPool.h"

namespace Quillon {

template <class Msg, class Param = std::any> class Dispatcher {
public:
    using OnEvent = Delegate<void(const Param&)>;
    using List = std::vector<OnEvent>;
    using Map = std::unordered_map<Msg, List*>;

    Dispatcher() = default;
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;
    ~Dispatcher() { Clear(); }

    void AddPriorityListener(const Msg& msgId, OnEvent listener) { Add(m_msgPriorityDic, msgId, listener); }
    void AddListener(const Msg& msgId, OnEvent listener) { Add(m_msgDic, msgId, listener); }
    void AddOnceListener(const Msg& msgId, OnEvent listener) { Add(m_msgOnceDic, msgId, listener); }

    void RemovePriorityListener(const Msg& msgId, const OnEvent& listener) {
        Remove(m_msgPriorityDic, msgId, listener);
    }
    void RemoveListener(const Msg& msgId, const OnEvent& listener) { Remove(m_msgDic, msgId, listener); }
    void RemoveOnceListener(const Msg& msgId, const OnEvent& listener) {
        Remove(m_msgOnceDic, msgId, listener);
    }

    // The same registrations, undone when the returned subscription ends.
    Subscription SubscribePriority(const Msg& msgId, OnEvent listener) {
        AddPriorityListener(msgId, listener);
        return Subscription(Lifetime(), [this, msgId, listener] { RemovePriorityListener(msgId, listener); });
    }
    Subscription Subscribe(const Msg& msgId, OnEvent listener) {
        AddListener(msgId, listener);
        return Subscription(Lifetime(), [this, msgId, listener] { RemoveListener(msgId, listener); });
    }

    // Expires when this dispatcher is destroyed.
    std::weak_ptr<const void> Lifetime() const noexcept { return m_lifetime; }

    void Dispatch(const Msg& msgId, const Param& param = Param{}) {
        InvokeLists(msgId, param);
        DropOnceListeners(msgId);
    }

    // The two halves of Dispatch, for owners that lock the maps around the second.
    void InvokeLists(const Msg& msgId, const Param& param) {
        Invoke(m_msgPriorityDic, msgId, param);
        Invoke(m_msgDic, msgId, param);
        Invoke(m_msgOnceDic, msgId, param);
    }
    // Every once-listener registered by now is dropped, whether it ran or was added meanwhile.
    void DropOnceListeners(const Msg& msgId) { DropKey(m_msgOnceDic, msgId); }

    bool HasListener(const Msg& msgId) const {
        return m_msgPriorityDic.contains(msgId) || m_msgDic.contains(msgId) || m_msgOnceDic.contains(msgId);
    }

    void Clear() {
        ClearMap(m_msgPriorityDic);
        ClearMap(m_msgDic);
        ClearMap(m_msgOnceDic);
    }

private:
    static void Add(Map& map, const Msg& msgId, const OnEvent& listener) {
        List*& list = map[msgId];
        if (!list) list = ListPool<OnEvent>::Get();
        list->push_back(listener);
    }

    static void Remove(Map& map, const Msg& msgId, const OnEvent& listener) {
        auto it = map.find(msgId);
        if (it == map.end()) return;
        List& list = *it->second;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == listener) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        if (list.empty()) {
            ListPool<OnEvent>::Release(it->second);
            map.erase(it);
        }
    }

    static void DropKey(Map& map, const Msg& msgId) {
        auto it = map.find(msgId);
        if (it == map.end()) return;
        ListPool<OnEvent>::Release(it->second);
        map.erase(it);
    }

    static void ClearMap(Map& map) {
        for (auto& [id, list] : map)
            ListPool<OnEvent>::Release(list);
        map.clear();
    }

    static void Invoke(Map& map, const Msg& msgId, const Param& param) {
        auto it = map.find(msgId);
        if (it == map.end()) return;
        List& list = *it->second;
        const std::size_t count = list.size();
        if (count == 1) {
            // Called directly, no list copy; the delegate itself is copied because the listener
            // may remove itself and free the list entry while it runs.
            const OnEvent listener = list[0];
            listener(param);
            return;
        }
        List* copy = ListPool<OnEvent>::Get();
        copy->assign(list.begin(), list.end());
        for (std::size_t i = 0; i < count; ++i) {
            try {
                (*copy)[i](param);
            } catch (const std::exception& e) {
                LogUtil::LogError(e);
            }
        }
        ListPool<OnEvent>::Release(copy);
    }

    Map m_msgPriorityDic;
    Map m_msgDic;
    Map m_msgOnceDic;
    std::shared_ptr<const char> m_lifetime = std::make_shared<const char>();
};

} // namespace Quillon
