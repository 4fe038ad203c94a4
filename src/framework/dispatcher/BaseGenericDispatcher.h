#pragma once
// A single-instance dispatcher whose listeners are typed callbacks of zero to four arguments.
// One list per identifier; a dispatch calls the listeners whose argument types match and treats
// a listener of another signature as a failing listener (InvalidCastException), under the same
// rules as the other dispatchers: alone it propagates, among several it is logged.
#include <any>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <unordered_map>
#include <vector>

#include "framework/Delegate.h"
#include "framework/Exceptions.h"
#include "framework/log/LogUtil.h"
#include "framework/module/InstanceSlot.h"

namespace Quillon {

template <class T> class BaseGenericDispatcher {
public:
    static T& Instance() {
        auto& slot = InstanceSlot<T>::current;
        if (!slot) slot = std::make_unique<T>();
        return *slot;
    }

    template <class... A> void AddListener(std::int32_t msgId, Delegate<void(A...)> listener) {
        static_assert(sizeof...(A) <= 4, "at most four arguments");
        m_msgDic[msgId].push_back(Entry{std::any(listener)});
    }

    template <class... A> void RemoveListener(std::int32_t msgId, const Delegate<void(A...)>& listener) {
        auto it = m_msgDic.find(msgId);
        if (it == m_msgDic.end()) return;
        auto& list = it->second;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto* held = std::any_cast<Delegate<void(A...)>>(&list[i].callback);
            if (held && *held == listener) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        if (list.empty()) m_msgDic.erase(it);
    }

    template <class... A> void Dispatch(std::int32_t msgId, const A&... args) {
        static_assert(sizeof...(A) <= 4, "at most four arguments");
        auto it = m_msgDic.find(msgId);
        if (it == m_msgDic.end()) return;
        if (it->second.size() == 1) {
            const Entry entry = it->second[0];
            Call<A...>(entry, args...);
            return;
        }
        const std::vector<Entry> copy = it->second;
        for (const Entry& entry : copy) {
            try {
                Call<A...>(entry, args...);
            } catch (const std::exception& e) {
                LogUtil::LogError(e);
            }
        }
    }

    void Clear() { m_msgDic.clear(); }

    void Dispose() {
        Clear();
        InstanceSlot<T>::Retire();
    }

private:
    struct Entry {
        std::any callback;
    };

    template <class... A> static void Call(const Entry& entry, const A&... args) {
        const auto* cb = std::any_cast<Delegate<void(A...)>>(&entry.callback);
        if (!cb) throw InvalidCastException();
        (*cb)(args...);
    }

    std::unordered_map<std::int32_t, std::vector<Entry>> m_msgDic;
};

} // namespace Quillon
