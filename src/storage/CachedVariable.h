#pragma once
// The common shape of sint, sbool and slong: a key, a default and a cache. The first read fills
// the cache from the store; assignments change only the cache; Save writes the cache and
// flushes. Each instance registers its Save with OnAppQuit when made. The state lives in a
// shared block that the registered save keeps, so a variable that goes away with its scene is
// still saved at quit, as the list promises.
#include "framework/storage/PrefsUtil.h"
#include "storage/OnAppQuit.h"

#include "engine/KeyValueStore.h"

#include <memory>
#include <optional>
#include <string>

namespace Tolvix::Saves::Variables {

template <typename T, typename Codec> class CachedVariable {
public:
    CachedVariable(std::string Key, T DefaultValue)
        : state_(std::make_shared<State>(State{std::move(Key), DefaultValue, std::nullopt})) {
        OnAppQuit::Add([state = state_] { SaveState(*state); });
    }

    T Value() const {
        if (!state_->mCache)
            state_->mCache = Codec::Read(Quillon::PrefsUtil::Store(), state_->myKey, state_->myDefaultValue);
        return *state_->mCache;
    }
    void SetValue(T value) { state_->mCache = value; }

    // Does nothing while the variable was never read or set.
    void Save() { SaveState(*state_); }

    const std::string& Key() const { return state_->myKey; }

private:
    struct State {
        std::string myKey;
        T myDefaultValue;
        std::optional<T> mCache;
    };
    static void SaveState(State& state) {
        if (!state.mCache) return;
        Engine::KeyValueStore& store = Quillon::PrefsUtil::Store();
        Codec::Write(store, state.myKey, *state.mCache);
        store.Save();
    }

    std::shared_ptr<State> state_;
};

} // namespace Tolvix::Saves::Variables
