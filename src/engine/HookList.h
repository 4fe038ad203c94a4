#pragma once
// An ordered list of callbacks for one stage of the frame. Callbacks may add or remove hooks
// (themselves included) while the list runs; removal takes effect at once, additions run from the
// next pass on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

using HookId = std::uint64_t;

namespace Detail {
HookId NextHookId();
void ReportHookFailure(std::string_view stage, const char* what);
} // namespace Detail

template <class... Args> class HookList {
public:
    using Callback = std::function<void(Args...)>;

    HookId Add(Callback callback) {
        const HookId id = Detail::NextHookId();
        entries_.push_back(std::make_unique<Entry>(Entry{id, std::move(callback), false}));
        return id;
    }

    bool Remove(HookId id) {
        for (auto& e : entries_) {
            if (e->id == id && !e->removed) {
                e->removed = true;
                dirty_ = true;
                if (depth_ == 0) Compact();
                return true;
            }
        }
        return false;
    }

    // A throwing hook is logged and the next one runs.
    void Run(std::string_view stage, Args... args) {
        ++depth_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entry& e = *entries_[i];
            if (e.removed) continue;
            try {
                e.callback(args...);
            } catch (const std::exception& ex) {
                Detail::ReportHookFailure(stage, ex.what());
            } catch (...) {
                Detail::ReportHookFailure(stage, "unknown exception");
            }
        }
        if (--depth_ == 0 && dirty_) Compact();
    }

private:
    void Compact() {
        std::erase_if(entries_, [](const auto& e) { return e->removed; });
        dirty_ = false;
    }

    struct Entry {
        HookId id;
        Callback callback;
        bool removed;
    };
    // Entries are boxed so a callback stays put while another one appends to the list.
    std::vector<std::unique_ptr<Entry>> entries_;
    int depth_ = 0;
    bool dirty_ = false;
};

} // namespace Engine
