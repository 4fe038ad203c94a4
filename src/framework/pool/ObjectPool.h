#pragma once
// Stack-based recycling of short-lived objects. The pool owns every object it made; a taker
// borrows one until it gives it back with Release, so nothing leaks when a taker forgets.
#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "framework/log/LogUtil.h"

namespace Quillon {

template <class T> class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    ObjectPool() = default;
    ObjectPool(Action onGet, Action onRelease)
        : m_ActionOnGet(std::move(onGet)), m_ActionOnRelease(std::move(onRelease)) {}
    ObjectPool(Action onNew, Action onGet, Action onRelease)
        : m_ActionOnNew(std::move(onNew)), m_ActionOnGet(std::move(onGet)),
          m_ActionOnRelease(std::move(onRelease)) {}
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    int CountAll() const noexcept { return countAll_; }
    int CountInactive() const noexcept { return static_cast<int>(m_Stack.size()); }
    int CountActive() const noexcept { return CountAll() - CountInactive(); }

    T* Get() {
        T* element;
        if (!m_Stack.empty()) {
            element = m_Stack.back();
            m_Stack.pop_back();
        } else {
            made_.push_back(std::make_unique<T>());
            element = made_.back().get();
            ++countAll_;
            if (m_ActionOnNew) m_ActionOnNew(*element);
        }
        if (m_ActionOnGet) m_ActionOnGet(*element);
        return element;
    }

    void Release(T* element) {
        // Only the most recent release is caught: a cheap guard against the common double give-back.
        if (!m_Stack.empty() && m_Stack.back() == element) {
            LogUtil::LogError(
                "[ObjectPool]error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (m_ActionOnRelease) m_ActionOnRelease(*element);
        m_Stack.push_back(element);
    }

    // Drops the objects waiting on the stack; borrowed ones stay valid.
    void Clear() {
        std::unordered_set<T*> stacked(m_Stack.begin(), m_Stack.end());
        std::erase_if(made_, [&](const std::unique_ptr<T>& p) { return stacked.contains(p.get()); });
        m_Stack.clear();
    }

    void Dispose() {
        Clear();
        m_ActionOnNew = nullptr;
        m_ActionOnGet = nullptr;
        m_ActionOnRelease = nullptr;
    }

private:
    std::vector<std::unique_ptr<T>> made_;
    std::vector<T*> m_Stack;
    Action m_ActionOnNew;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    int countAll_ = 0;
};

} // namespace Quillon
