/*
 * Keeps a list of running tweens and advances them with Update; delayed calls are tweens with no
 * apply function. Start appends an item and returns a TweenRef, which finds it again by id. Kill
 * and Finish only mark items dead, and Recycle at the end of Update moves those to a spare list
 * for reuse, so items stay in place while callbacks start or kill tweens.
 */
#include "engine/anim/TweenSystem.h"

#include "engine/Runtime.h"

#include <algorithm>

namespace Engine {

struct TweenItem {
    std::uint64_t id;
    float duration;
    float delay = 0;
    float elapsed = 0;
    Ease ease = Ease::Default;
    bool ignoreTimeScale = false;
    bool dead = false;
    int userId = 0;
    bool mapped = false; // apply takes from..to rather than the eased progress
    float from = 0, to = 1;
    SmallFunction<void(float)> apply;
    SmallFunction<void()> onUpdate, onComplete;
    SmallFunction<bool()> alive;

    void Apply(float k) {
        if (!apply) return;
        if (mapped)
            apply(k >= 1.0f ? to : Lerp(from, to, k));
        else
            apply(k);
    }
};

// Defined here, where TweenItem is complete, because destroying the owning pointers needs its
// destructor.
TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Tweens() {
    return Runtime::Current().Tweens();
}

TweenSystem& TweenSystem::DelayedCalls() {
    return Runtime::Current().DelayedCalls();
}

TweenItem* TweenSystem::Find(std::uint64_t id) {
    for (auto& i : items)
        if (i->id == id && !i->dead) return i.get();
    return nullptr;
}

TweenRef TweenSystem::Start(float duration, SmallFunction<void(float)> apply) {
    std::unique_ptr<TweenItem> item;
    if (spare.empty()) {
        item = std::make_unique<TweenItem>();
    } else {
        item = std::move(spare.back());
        spare.pop_back();
    }
    // A reused item gets a new id, so a ref to the tween it served before finds nothing.
    item->id = nextId++;
    item->duration = std::max(duration, 0.0f);
    item->apply = std::move(apply);
    items.push_back(std::move(item));
    return {this, items.back()->id};
}

TweenRef TweenSystem::Start(float duration, float from, float to, SmallFunction<void(float)> apply) {
    TweenRef ref = Start(duration, std::move(apply));
    TweenItem& item = *items.back();
    item.mapped = true;
    item.from = from;
    item.to = to;
    return ref;
}

void TweenSystem::Recycle() {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (items[k]->dead) {
            *items[k] = TweenItem{}; // drops the callbacks and what they hold now
            spare.push_back(std::move(items[k]));
        } else {
            // Live items close the gaps in order; the emptied pointers left at the end are cut off
            // by the resize.
            if (kept != k) items[kept] = std::move(items[k]);
            ++kept;
        }
    }
    items.resize(kept);
}

void TweenSystem::Finish(TweenItem& item) {
    // Marked first, so a callback that kills this tween or all of them cannot finish it a second
    // time.
    item.dead = true;
    item.Apply(1.0f);
    if (item.onUpdate) item.onUpdate();
    if (item.onComplete) item.onComplete();
}

void TweenSystem::Update(float deltaTime, float unscaledDeltaTime) {
    // Callbacks may start or kill tweens: walk by index over the tweens that existed at the start.
    const size_t n = items.size();
    for (size_t k = 0; k < n && k < items.size(); ++k) {
        // The reference survives a Start in a callback: the list may grow and move its pointers,
        // but the item itself stays put.
        TweenItem& t = *items[k];
        if (t.dead) continue;
        if (t.alive && !t.alive()) {
            t.dead = true;
            continue;
        }
        float dt = t.ignoreTimeScale ? unscaledDeltaTime : deltaTime;
        if (t.delay > 0) {
            // A delay of 0.05 with a frame of 0.08 leaves -0.03, so the tween begins 0.03 in.
            t.delay -= dt;
            if (t.delay > 0) continue;
            dt = -t.delay; // what is left of this frame after the delay ran out
            t.delay = 0;
        }
        t.elapsed += dt;
        // Checked before the division below, so a duration of 0 finishes here.
        if (t.elapsed >= t.duration) {
            Finish(t);
            continue;
        }
        t.Apply(Evaluate(t.ease, t.elapsed / t.duration));
        if (t.onUpdate) t.onUpdate();
    }
    Recycle();
}

// Without complete, the value stays where it is and no callback runs.
void TweenSystem::Kill(std::uint64_t id, bool complete) {
    if (TweenItem* t = Find(id)) {
        if (complete) Finish(*t);
        t->dead = true;
    }
}

int TweenSystem::KillById(int userId, bool complete) {
    int count = 0;
    // The size is read on each pass, so tweens started by a completion are reached too. Tweens
    // given no id carry 0.
    for (size_t k = 0; k < items.size(); ++k) {
        TweenItem& t = *items[k];
        if (t.dead || t.userId != userId) continue;
        ++count;
        if (complete) Finish(t);
        t.dead = true;
    }
    return count;
}

void TweenSystem::KillAll(bool complete) {
    for (size_t k = 0; k < items.size(); ++k) {
        TweenItem& t = *items[k];
        if (t.dead) continue;
        if (complete) Finish(t);
        t.dead = true;
    }
}

size_t TweenSystem::Count() const {
    return static_cast<size_t>(
        std::count_if(items.begin(), items.end(), [](const auto& i) { return !i->dead; }));
}

// Null once the tween is finished or killed; the setters below then do nothing.
TweenItem* TweenRef::Item() const {
    return system ? system->Find(id) : nullptr;
}

TweenRef& TweenRef::SetDelay(float s) {
    if (auto* t = Item()) t->delay = s;
    return *this;
}
TweenRef& TweenRef::SetEase(Ease e) {
    if (auto* t = Item()) t->ease = e;
    return *this;
}
TweenRef& TweenRef::SetIgnoreTimeScale(bool i) {
    if (auto* t = Item()) t->ignoreTimeScale = i;
    return *this;
}
TweenRef& TweenRef::OnUpdate(SmallFunction<void()> cb) {
    if (auto* t = Item()) t->onUpdate = std::move(cb);
    return *this;
}
TweenRef& TweenRef::OnComplete(SmallFunction<void()> cb) {
    if (auto* t = Item()) t->onComplete = std::move(cb);
    return *this;
}
TweenRef& TweenRef::SetTarget(SmallFunction<bool()> a) {
    if (auto* t = Item()) t->alive = std::move(a);
    return *this;
}
TweenRef& TweenRef::SetId(int u) {
    if (auto* t = Item()) t->userId = u;
    return *this;
}

bool TweenRef::IsActive() const {
    return Item() != nullptr;
}

void TweenRef::Kill(bool complete) {
    if (system) system->Kill(id, complete);
}

TweenRef DelayedCall(float delay, SmallFunction<void()> callback, bool ignoreTimeScale) {
    // The wait is the tween's duration, not its delay. Killing it with complete set runs the
    // callback at once.
    return TweenSystem::DelayedCalls()
        .Start(delay, nullptr)
        .OnComplete(std::move(callback))
        .SetIgnoreTimeScale(ignoreTimeScale);
}

} // namespace Engine
