/*
 * Takes a flat snapshot of the active canvases and finds the controls that something drawn later
 * lies over. The constructor walks each canvas tree from the lowest sorting order up and appends
 * visible elements to `drawn`, so a higher index means drawn on top. World controls are measured
 * when they are added and kept apart, since they lie under all of the UI. Findings then compares
 * each control with the entries after it, using the viewport, ignored objects and added controls
 * set by then. Changes to the scene after construction are not picked up.
 */
#include "support/LayoutProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <tuple>
#include <utility>

#include <SDL.h>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/media/Media.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

namespace GameTest {

using Engine::SceneObject;
using Engine::ScreenRect;

namespace {

// Opacity at or below this counts as invisible. It is compared with the product of fader and
// colour alpha, so a fader at 0.1 over a colour at 0.15 gives 0.015 and the element is dropped.
constexpr float Clear = 0.02f;

// Only the component's state counts here, not its colour: a fully transparent but enabled graphic
// still ties its children into its module.
bool DrawsSomething(const SceneObject& object) {
    for (const Engine::Graphic* g : object.GetComponents<Engine::Graphic>())
        if (g->IsActiveAndEnabled()) return true;
    return false;
}

// The lowest object at or above `object` whose parent draws nothing.
const SceneObject* ModuleOf(const SceneObject& object) {
    // Climbs while the parent draws. With Window (no graphic) > Panel > Button > Label, the module
    // of Label is Panel, because Window draws nothing. A root is its own module.
    const SceneObject* o = &object;
    while (const Engine::Transform* parent = o->GetTransform().Parent()) {
        if (!DrawsSomething(parent->Object())) return o;
        o = &parent->Object();
    }
    return o;
}

// The ancestry tests catch pairs that modules miss: an icon in an empty group on a panel is a
// module of its own, yet still belongs to the panel. Siblings on one panel match through the
// module test.
bool Related(const SceneObject& a, const SceneObject& b) {
    return a.GetTransform().IsChildOf(b.GetTransform()) || b.GetTransform().IsChildOf(a.GetTransform()) ||
           ModuleOf(a) == ModuleOf(b);
}

// The part of a label's box its text takes (the box itself for other graphics).
ScreenRect InkOf(Engine::Graphic& g) {
    ScreenRect r = g.Rect().Rect();
    auto* label = dynamic_cast<Engine::Label*>(&g);
    if (!label) return r;
    const Engine::Vector2 scale = g.Rect().Scale();
    const Engine::Vector2 text = label->PreferredSize();
    // The preferred size is unscaled, so it is scaled here, with abs for mirrored objects, and
    // capped at the box. In a box 200 wide, a text 120 wide starts at 0 when left aligned, 40 when
    // centred and 80 when right aligned; vertically it is taken as centred.
    const float w = std::min(r.width, text.x * std::abs(scale.x));
    const float h = std::min(r.height, text.y * std::abs(scale.y));
    float x = r.x + (r.width - w) / 2;
    if (label->alignment == Engine::HorizontalAlign::Left) x = r.x;
    if (label->alignment == Engine::HorizontalAlign::Right) x = r.x + r.width - w;
    return {x, r.y + (r.height - h) / 2, w, h};
}

// The part of a picture that is not clear, as fractions of its size from its bottom left.
struct Opaque {
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};
// Scans the pixels once per sprite and keeps the answer under the sprite's address for the rest of
// the process, as several renderers may share one picture.
Opaque OpaquePart(const Engine::Sprite& sprite) {
    static std::map<const Engine::Sprite*, Opaque> known;
    if (auto it = known.find(&sprite); it != known.end()) return it->second;
    SDL_Surface* surface = sprite.Surface();
    // Starts inside out, so the first pixel that counts sets all four edges through min and max.
    // If none does, or the surface cannot be locked, it stays inside out for the check at the end.
    Opaque o{1, 1, 0, 0};
    if (surface && SDL_LockSurface(surface) == 0) {
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
                Uint32 pixel = 0;
                // Copies just the bytes one pixel has: a wider read could run past the last pixel,
                // and pixels of three bytes are not aligned.
                std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
                Uint8 r, g, b, a;
                SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
                if (a < 16) continue;
                // Surface rows run from the top down while the fractions run from the bottom up.
                // In a 4 x 4 picture the pixel at x 1, y 0 gives x 0.25 to 0.5 and y 0.75 to 1.
                const float fx = static_cast<float>(x) / surface->w,
                            fy = 1.0f - static_cast<float>(y + 1) / surface->h;
                o = {std::min(o.x0, fx), std::min(o.y0, fy), std::max(o.x1, fx + 1.0f / surface->w),
                     std::max(o.y1, fy + 1.0f / surface->h)};
            }
        SDL_UnlockSurface(surface);
    }
    // With no opaque pixel found, the whole picture counts.
    if (o.x1 <= o.x0) o = {};
    return known[&sprite] = o;
}

// `alpha` is the product of the faders above; the graphic's own colour is multiplied in here. A
// label without text draws nothing, whatever its colour.
bool Visible(Engine::Graphic& g, float alpha) {
    if (!g.IsActiveAndEnabled() || alpha * g.color.a <= Clear) return false;
    if (auto* label = dynamic_cast<Engine::Label*>(&g)) return !label->Text().empty();
    if (auto* image = dynamic_cast<Engine::Image*>(&g))
        return image->sprite != nullptr || image->color.a > Clear;
    return true;
}

} // namespace

std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const Engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->Object().Name() + "/" + path;
    return path;
}

LayoutProbe::LayoutProbe(Engine::Media& media, Engine::Vector2 window, float slack)
    : media(media), window(window), slack(slack) {
    std::vector<Engine::UICanvas*> canvases = media.canvases.Items();
    // Stable, so canvases with equal sorting order keep the order the media layer lists them in.
    std::stable_sort(canvases.begin(), canvases.end(), [](Engine::UICanvas* a, Engine::UICanvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Engine::UICanvas* c : canvases)
        Walk(c->GameObject(), 1.0f, false, {}, false);
}

// Records an object before its children and siblings in order, which is what makes the index in
// `drawn` a draw order. Alpha, clip and flying are passed by value, so what an object changes
// reaches its subtree but not its siblings.
void LayoutProbe::Walk(SceneObject& object, float alpha, bool clipped, ScreenRect clip, bool flying) {
    if (!object.ActiveInHierarchy()) return;
    // Nested faders multiply: 0.5 inside 0.5 leaves 0.25. Once a fader lets the pointer through,
    // everything below it is flying, and no inner fader can undo that.
    if (auto* f = object.GetComponent<Engine::GroupFader>(); f && f->Enabled()) {
        alpha *= std::clamp(f->alpha, 0.0f, 1.0f);
        flying = flying || !f->blocksRaycasts;
    }
    if (alpha <= Clear) return;
    const ScreenRect screen{0, 0, static_cast<float>(Engine::Display::kDesignWidth),
                            static_cast<float>(Engine::Display::kDesignHeight)};
    // One entry per object, from its first graphic with a visible part; a hidden one is passed
    // over in favour of the next.
    for (Engine::Graphic* g : object.GetComponents<Engine::Graphic>()) {
        if (!Visible(*g, alpha)) continue;
        ScreenRect r = InkOf(*g).Intersect(screen);
        if (clipped) r = r.Intersect(clip);
        if (r.width <= 0 || r.height <= 0) continue;
        const ScreenRect box = g->Rect().Rect();
        // Judged on the size of the whole box, not on the clipped part, with one design pixel of
        // tolerance for rounding.
        const bool full = box.width >= screen.width - 1 && box.height >= screen.height - 1;
        drawn.push_back({&object, r, full, full && g->raycastTarget, flying, clipped});
        break;
    }
    // Narrowed only after the view's own graphic was recorded, so the clip applies to its content
    // and not to its frame. Nested views keep the intersection of their clips.
    if (auto* sv = object.GetComponent<Engine::ScrollView>(); sv && sv->IsActiveAndEnabled())
        if (auto* r = object.GetComponent<Engine::UIRect>()) {
            clip = clipped ? clip.Intersect(r->Rect()) : r->Rect();
            clipped = true;
        }
    Engine::Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        Walk(t.GetChild(i).Object(), alpha, clipped, clip, flying);
}

void LayoutProbe::AddWorldControl(SceneObject& object, const std::string& name, SceneObject* owner) {
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera || !object.ActiveInHierarchy()) return;
    // Another inside-out box, grown by each visible sprite. It stays that way when there is none,
    // and the size test below then adds no control.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Engine::SpriteRenderer* s : object.GetComponentsInChildren<Engine::SpriteRenderer>()) {
        if (!s->IsActiveAndEnabled() || !s->sprite || s->color.a <= Clear) continue;
        const Engine::Vector3 p = s->GetTransform().Position();
        const Engine::Vector2 scale = s->GetTransform().LossyScale();
        const float w = s->sprite->Width() / Engine::Sprite::kPixelsPerUnit * std::abs(scale.x);
        const float h = s->sprite->Height() / Engine::Sprite::kPixelsPerUnit * std::abs(scale.y);
        // Only where the picture is drawn: its clear margins cover nothing and need no room.
        const Opaque o = OpaquePart(*s->sprite);
        // Left and bottom are first the edges of the whole picture; right and top must be taken
        // from them before they move in to the opaque part.
        float left = p.x - w * s->sprite->PivotX(), bottom = p.y - h * s->sprite->PivotY();
        float right = left + w * o.x1, top = bottom + h * o.y1;
        left += w * o.x0;
        bottom += h * o.y0;
        if (s->flipX) {
            // This is twice the picture's centre, so the flip stays within the same box for any
            // pivot. With p.x 5, w 2 and pivot 0.5 it is 10, and an opaque part from 4.5 to 5
            // becomes 5 to 5.5.
            const float mirrored = 2 * p.x + w * (1 - 2 * s->sprite->PivotX());
            std::tie(left, right) = std::pair{mirrored - right, mirrored - left};
        }
        const Engine::Vector2 a = camera->WorldToScreenPoint({left, bottom, 0});
        const Engine::Vector2 b = camera->WorldToScreenPoint({right, top, 0});
        x0 = std::min({x0, a.x, b.x});
        y0 = std::min({y0, a.y, b.y});
        x1 = std::max({x1, a.x, b.x});
        y1 = std::max({y1, a.y, b.y});
    }
    if (x1 <= x0 || y1 <= y0) return;
    const ScreenRect screen{0, 0, static_cast<float>(Engine::Display::kDesignWidth),
                            static_cast<float>(Engine::Display::kDesignHeight)};
    const ScreenRect r = ScreenRect{x0, y0, x1 - x0, y1 - y0}.Intersect(screen);
    if (r.width > 0 && r.height > 0) extraControls.push_back({&object, r, name, owner});
}

// At least half the area must show: of a 100 x 80 control, 40 visible rows pass and 39 do not.
// `part` is written even when the answer is false.
bool LayoutProbe::Seen(const ScreenRect& whole, ScreenRect& part) const {
    part = viewport ? whole.Intersect(*viewport) : whole;
    return part.width * part.height * 2 >= whole.width * whole.height && part.width > 0;
}

// Takes effect only if the object has an entry of its own in `drawn`, because Findings looks for
// controls there.
void LayoutProbe::AddControl(SceneObject& object) {
    extraUi.push_back(&object);
}

void LayoutProbe::Ignore(SceneObject& object) {
    ignored.push_back(&object);
}

ScreenRect LayoutProbe::ToWindow(const ScreenRect& r) const {
    const float sx = window.x / Engine::Display::kDesignWidth, sy = window.y / Engine::Display::kDesignHeight;
    return {r.x * sx, r.y * sy, r.width * sx, r.height * sy};
}

// Both sides must exceed the slack: at 3, an overlap of 3 x 50 is tolerated and one of 4 x 4 is
// reported. `both` comes back in window pixels.
bool LayoutProbe::Overlaps(const ScreenRect& a, const ScreenRect& b, ScreenRect& both) const {
    both = ToWindow(a).Intersect(ToWindow(b));
    return both.width > slack && both.height > slack;
}

std::vector<LayoutFinding> LayoutProbe::Findings() {
    std::vector<LayoutFinding> out;
    // Nothing under the top-most shade can be reached.
    std::size_t first = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i].shade) first = i;
    // Index 0 means either no shade or a shade drawn first, so the first entry is looked at to
    // tell them apart.
    const bool shaded = first > 0 || (!drawn.empty() && drawn[0].shade);
    auto covers = [&](std::size_t from, const SceneObject& control, const ScreenRect& rect,
                      const std::string& name, const SceneObject* owner = nullptr) {
        for (std::size_t j = from; j < drawn.size(); ++j) {
            const Drawn& d = drawn[j];
            if (d.flying || d.fullScreen || Related(control, *d.object)) continue;
            if (owner && d.object->GetTransform().IsChildOf(owner->GetTransform())) continue;
            if (std::any_of(ignored.begin(), ignored.end(), [&](const SceneObject* o) {
                    return d.object->GetTransform().IsChildOf(o->GetTransform());
                }))
                continue;
            ScreenRect both;
            if (Overlaps(rect, d.rect, both)) out.push_back({name, PathOf(*d.object), both});
        }
    };
    ScreenRect part;
    // World controls are compared from index 0, as every UI entry draws over them. Under a shade
    // none can be reached, so they are skipped.
    if (!shaded)
        for (const LayoutItem& c : extraControls)
            if (Seen(c.rect, part)) covers(0, *c.object, part, c.name, c.owner);
    for (std::size_t i = first; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        auto* button = d.object->GetComponent<Engine::Button>();
        const bool usable = button && button->IsActiveAndEnabled() && button->interactable &&
                            Engine::GroupFader::InteractableAt(*d.object);
        const bool asked = std::find(extraUi.begin(), extraUi.end(), d.object) != extraUi.end();
        if (!usable && !asked) continue;
        if (!d.scrolled) {
            covers(i + 1, *d.object, d.rect, PathOf(*d.object));
        } else if (auto* rect = d.object->GetComponent<Engine::UIRect>(); rect && Seen(rect->Rect(), part)) {
            covers(i + 1, *d.object, part.Intersect(d.rect), PathOf(*d.object));
        }
    }
    // Flying texts stay apart from each other.
    for (std::size_t i = first; i < drawn.size(); ++i) {
        if (!drawn[i].flying ||
            !dynamic_cast<Engine::Label*>(drawn[i].object->GetComponent<Engine::Graphic>()))
            continue;
        // Starting after i reports each pair once. Module and ignore rules do not apply here.
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            if (!drawn[j].flying ||
                !dynamic_cast<Engine::Label*>(drawn[j].object->GetComponent<Engine::Graphic>()))
                continue;
            ScreenRect both;
            if (Overlaps(drawn[i].rect, drawn[j].rect, both))
                out.push_back({PathOf(*drawn[i].object), PathOf(*drawn[j].object), both});
        }
    }
    return out;
}

// One indented line per finding, and an empty string for none.
std::string LayoutProbe::Describe(const std::vector<LayoutFinding>& findings) {
    std::ostringstream s;
    for (const LayoutFinding& f : findings)
        s << "  " << f.control << " is covered by " << f.cover << " (" << f.overlap.width << " x "
          << f.overlap.height << " px at " << f.overlap.x << ", " << f.overlap.y << ")\n";
    return s.str();
}

} // namespace GameTest
