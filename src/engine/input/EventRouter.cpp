/*
 * Turns each queued pointer change into hook calls on components. Process keeps one Pointer record
 * per pointer id from Down until Up, and each change makes a PointerEvent from that record plus a
 * fresh hit test. Bubble then carries the event up the parents. Targets are kept as handles and
 * resolved again at each use, because a handler may change the scene between two events.
 */
#include "engine/input/EventRouter.h"

#include "engine/media/Media.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WorldScrollView.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Engine {

namespace {

// Walks depth first, parents before children, so `out` ends up in hierarchy order with the topmost
// object last. `clip` is passed by value, so narrowing it here affects this object's subtree and
// not its siblings.
void CollectUIHits(SceneObject& obj, Vector2 p, std::optional<ScreenRect> clip,
                   std::vector<SceneObject*>& out) {
    if (!obj.ActiveInHierarchy()) return;
    for (Graphic* g : obj.GetComponents<Graphic>()) {
        if (!g->IsActiveAndEnabled() || !g->raycastTarget) continue;
        if (clip && !clip->Contains(p)) continue;
        // One matching graphic is enough: the break keeps an object with several graphics from
        // being listed twice.
        if (g->Rect().Rect().Contains(p) && GroupFader::RaycastsAt(obj)) {
            out.push_back(&obj);
            break;
        }
    }
    // Narrowed after the object's own graphics were tested, so a scroll view's own background is
    // clipped by outer views but not by itself. Nested views intersect, so a child must lie inside
    // all of them.
    if (auto* sv = obj.GetComponent<ScrollView>(); sv && sv->IsActiveAndEnabled())
        if (auto* r = obj.GetComponent<UIRect>()) clip = clip ? clip->Intersect(r->Rect()) : r->Rect();
    Transform& t = obj.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        CollectUIHits(t.GetChild(i).Object(), p, clip, out);
}

bool IsAncestorOrSelf(const SceneObject& ancestor, const SceneObject& obj) {
    return obj.GetTransform().IsChildOf(ancestor.GetTransform());
}

} // namespace

std::vector<Handle<SceneObject>> EventRouter::HitTest(Vector2 screen) const {
    std::vector<Handle<SceneObject>> hits;
    // A copy, so sorting leaves the registry in its enabling order. The stable sort keeps that
    // order among canvases with equal sortingOrder.
    std::vector<UICanvas*> canvases = media.canvases.Items();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](UICanvas* a, UICanvas* b) { return a->sortingOrder > b->sortingOrder; });
    for (UICanvas* c : canvases) {
        std::vector<SceneObject*> drawn;
        CollectUIHits(c->GameObject(), screen, std::nullopt, drawn);
        // Drawn later means on top.
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
            hits.emplace_back(**it);
    }
    // World hits are appended after the UI hits, so hits.front() is a collider only when no UI was
    // hit. Without a main camera the world gives no hits.
    if (Camera* cam = Camera::Main()) {
        Vector3 w = cam->ScreenToWorldPoint(screen);
        for (Collider2D* c : Physics2D::OverlapPointAll({w.x, w.y}))
            hits.emplace_back(c->GameObject());
    }
    return hits;
}

PointerEvent EventRouter::MakeEvent(int id, Vector2 position, const Pointer& p) const {
    PointerEvent e;
    e.pointerId = id;
    e.position = position;
    e.pressPosition = p.press;
    // Measured from p.last, so Process must move `last` only after the event has been sent.
    e.delta = {position.x - p.last.x, position.y - p.last.y};
    e.dragging = p.dragging;
    e.pressTarget = p.pressHit;
    if (Camera* cam = Camera::Main()) e.worldPosition = cam->ScreenToWorldPoint(position);
    e.hits = HitTest(position);
    return e;
}

// Every enabled component of an object gets the event even if an earlier one marks it used, since
// `used` is checked after the inner loop. Inactive objects are skipped, but the walk goes on to
// their parents. A null start returns nullptr. `e` is modified (target, used), so a second event
// needs its own copy.
SceneObject* EventRouter::Bubble(SceneObject* start, Hook hook, const char* name, PointerEvent& e) {
    for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->Parent()) {
        SceneObject& obj = t->Object();
        if (!obj.ActiveInHierarchy()) continue;
        e.target = Handle<SceneObject>(obj);
        for (Component* c : obj.GetComponents<Component>()) {
            if (!c->IsActiveAndEnabled()) continue;
            CallHook(*c, name, [&] { (c->*hook)(e); });
        }
        if (e.used) return &obj;
    }
    return nullptr;
}

void EventRouter::Process(const std::vector<Input::PointerChange>& changes) {
    for (const auto& ch : changes) {
        Pointer* p = nullptr;
        if (ch.kind == Input::PointerChange::Kind::Down) {
            Pointer fresh;
            fresh.press = fresh.last = ch.position;
            // Replaces any record left under this id, so a new press starts with no drag and may
            // click.
            p = &(pointers[ch.pointerId] = fresh);
            PointerEvent e = MakeEvent(ch.pointerId, ch.position, *p);
            SceneObject* hit = e.hits.empty() ? nullptr : e.hits.front().get();
            p->pressHit = Handle<SceneObject>(hit);
            p->pressOnUI = hit && hit->GetComponent<UIRect>();
            e.pressTarget = p->pressHit;
            SceneObject* handler = Bubble(hit, &Component::OnPointerDown, "OnPointerDown", e);
            // If nobody used the press, the hit object itself stands in, so it can still receive
            // the release and the click.
            p->pressHandler = Handle<SceneObject>(handler ? handler : hit);
            continue;
        }
        auto it = pointers.find(ch.pointerId);
        if (it == pointers.end()) continue; // a hover with nothing pressed
        p = &it->second;
        if (ch.kind == Input::PointerChange::Kind::Move) {
            if (ch.position.x == p->last.x && ch.position.y == p->last.y) continue;
            PointerEvent e = MakeEvent(ch.pointerId, ch.position, *p);
            if (!p->dragging) {
                float dx = ch.position.x - p->press.x, dy = ch.position.y - p->press.y;
                // Pressed at (100, 100) and moved to (106, 108), the distance is exactly 10, so
                // the drag starts; the first delta is then the whole (6, 8).
                if (std::hypot(dx, dy) < kDragThreshold) continue; // keep `last` at the press
                p->dragging = e.dragging = true;
                SceneObject* dragger = Bubble(p->pressHit.get(), &Component::OnBeginDrag, "OnBeginDrag", e);
                // A drag on the world that nobody takes scrolls the world.
                const auto& scrolls = media.worldScrolls.Items();
                // `e` can be sent again here because a null dragger means that no handler marked
                // it used.
                if (!dragger && !p->pressOnUI && !scrolls.empty())
                    dragger =
                        Bubble(&scrolls.back()->GameObject(), &Component::OnBeginDrag, "OnBeginDrag", e);
                // With no taker, later drag events still bubble from the pressed object.
                p->dragHandler = Handle<SceneObject>(dragger ? dragger : p->pressHit.get());
                // Someone else took the drag: the pressed control lets go and will not click.
                if (dragger && p->pressHandler.get() && dragger != p->pressHandler.get()) {
                    PointerEvent up = MakeEvent(ch.pointerId, ch.position, *p);
                    Bubble(p->pressHandler.get(), &Component::OnPointerUp, "OnPointerUp", up);
                    // Also keeps the release from sending OnPointerUp a second time.
                    p->clickEligible = false;
                }
            }
            // Built anew because the OnBeginDrag handlers may have changed what lies under the
            // pointer. The move that starts a drag therefore sends both OnBeginDrag and OnDrag.
            PointerEvent drag = MakeEvent(ch.pointerId, ch.position, *p);
            Bubble(p->dragHandler.get(), &Component::OnDrag, "OnDrag", drag);
            p->last = ch.position;
            continue;
        }
        // Up.
        PointerEvent e = MakeEvent(ch.pointerId, ch.position, *p);
        // On release the order is OnEndDrag, OnPointerUp, OnPointerClick, each with its own copy
        // of `e`, so one marked used does not stop the next.
        if (p->dragging) {
            PointerEvent end = e;
            Bubble(p->dragHandler.get(), &Component::OnEndDrag, "OnEndDrag", end);
        }
        if (p->clickEligible) {
            SceneObject* pressed = p->pressHandler.get();
            PointerEvent up = e;
            Bubble(pressed, &Component::OnPointerUp, "OnPointerUp", up);
            SceneObject* over = e.hits.empty() ? nullptr : e.hits.front().get();
            // A click needs the release to be over the pressed object or one of its descendants:
            // pressing a button and releasing on its label clicks, releasing on a sibling does
            // not. The hits date from before the OnEndDrag and OnPointerUp handlers ran.
            if (pressed && over && IsAncestorOrSelf(*pressed, *over)) {
                PointerEvent click = e;
                Bubble(pressed, &Component::OnPointerClick, "OnPointerClick", click);
            }
        }
        pointers.erase(ch.pointerId);
    }
}

} // namespace Engine
