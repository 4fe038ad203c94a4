#include "engine/media/Media.h"

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/input/EventRouter.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {
Media* current = nullptr;
}

Media::Media(Runtime& rt, MediaOptions opts) : runtime(rt), options(std::move(opts)) {
    if (current) throw std::logic_error("a media layer is already attached");
    // The output first: when no window can be opened nothing else has been started.
    SetOutput(options.output);
    physics = std::make_unique<PhysicsStage>(b2Vec2{0.0f, options.gravity});
    music = std::make_unique<MusicPlayer>(options.audio);
    events = std::make_unique<EventRouter>(*this);
    current = this;
    hooks.push_back(runtime.AddPlatformEventsHook([this] {
        PollPlatformEvents();
        input.BeginFrame();
        events->Process(input.PointerChanges());
    }));
    hooks.push_back(runtime.AddPhysicsStepHook([this](float dt) { physics->Step(dt); }));
    hooks.push_back(runtime.AddContactsHook([this] { physics->DeliverContacts(); }));
    hooks.push_back(runtime.AddRenderHook([this] {
        if (display) Render();
    }));
}

Media::~Media() {
    for (HookId id : hooks)
        runtime.RemoveHook(id);
    current = nullptr;
    display.reset();
}

Media& Media::Current() {
    if (!current) throw std::logic_error("no media layer is attached to the runtime");
    return *current;
}

Media* Media::TryCurrent() {
    return current;
}

void Media::SetOutput(MediaOptions::Output output) {
    display.reset();
    options.output = output;
    if (output == MediaOptions::Output::OffScreen) {
        display = Display::OffScreen();
    } else if (output == MediaOptions::Output::Window) {
        display = Display::OpenWindow(options.title, options.windowWidth, options.windowHeight);
    }
}

void Media::PollPlatformEvents() {
    if (!display || !display->IsWindow()) return;
    SDL_Event ev;
    auto design = [this](int x, int y) {
        float dx = 0, dy = 0;
        display->WindowToDesign(x, y, dx, dy);
        return Vector2{dx, static_cast<float>(Display::kDesignHeight) - dy};
    };
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            quitRequested = true;
            runtime.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runtime.GetApplication().RaiseFocus(true);
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) runtime.GetApplication().RaiseFocus(false);
            if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) runtime.GetApplication().RaisePause(true);
            if (ev.window.event == SDL_WINDOWEVENT_RESTORED) runtime.GetApplication().RaisePause(false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            input.KeyChanged(ev.key.keysym.scancode, ev.type == SDL_KEYDOWN,
                             (ev.key.keysym.mod & KMOD_CTRL) != 0);
            break;
        case SDL_TEXTINPUT:
            input.Typed(ev.text.text);
            break;
        // Touches arrive as synthesised mouse events too; the mouse path serves both.
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT) input.PointerDown(design(ev.button.x, ev.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT) input.PointerUp(design(ev.button.x, ev.button.y));
            break;
        case SDL_MOUSEMOTION:
            input.PointerMove(design(ev.motion.x, ev.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            Vector2 at = design(mx, my);
            for (const auto& h : events->HitTest(at)) {
                SceneObject* o = h.get();
                ScrollView* sv = o ? o->GetComponentInParent<ScrollView>() : nullptr;
                if (sv) {
                    sv->Scroll(static_cast<float>(ev.wheel.y));
                    break;
                }
            }
            break;
        }
        default:
            break;
        }
    }
}

void Media::CollectWorld(const Camera& cam) {
    const float ppu = cam.PixelsPerUnit();
    const float screenH = static_cast<float>(Display::kDesignHeight);
    const float camRot = cam.GetTransform().Rotation();
    SDL_Renderer* r = display->Renderer();

    auto maskClip = [&](const SpriteMask& m) {
        const Transform& t = m.GetTransform();
        Vector2 s = t.LossyScale();
        float w = (m.sprite ? m.sprite->Width() / Sprite::kPixelsPerUnit : m.width) * std::abs(s.x);
        float h = (m.sprite ? m.sprite->Height() / Sprite::kPixelsPerUnit : m.height) * std::abs(s.y);
        Vector2 c = cam.WorldToScreenPoint(t.Position());
        float px = w * ppu, py = h * ppu;
        float top = screenH - c.y - py * 0.5f;
        return SDL_Rect{static_cast<int>(std::lround(c.x - px * 0.5f)), static_cast<int>(std::lround(top)),
                        static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    };

    for (SpriteRenderer* sr : sprites.Items()) {
        if (!sr->sprite || sr->color.a <= 0.0f) continue;
        const Sprite& sp = *sr->sprite;
        const Transform& t = sr->GetTransform();
        Vector2 scale = t.LossyScale();
        float w = static_cast<float>(sp.Width()) * std::abs(scale.x) * ppu / Sprite::kPixelsPerUnit;
        float h = static_cast<float>(sp.Height()) * std::abs(scale.y) * ppu / Sprite::kPixelsPerUnit;
        Vector2 c = cam.WorldToScreenPoint(t.Position());
        float cy = screenH - c.y;
        // Cull what cannot reach the screen whatever its rotation.
        float reach = w + h;
        if (c.x + reach < 0 || c.x - reach > Display::kDesignWidth || cy + reach < 0 || cy - reach > screenH)
            continue;
        bool fx = sr->flipX != (scale.x < 0), fy = sr->flipY != (scale.y < 0);
        DrawItem item;
        item.texture = sp.Texture(r);
        item.surface = sp.Surface();
        float pivX = fx ? 1.0f - sp.PivotX() : sp.PivotX();
        float pivY = fy ? sp.PivotY() : 1.0f - sp.PivotY(); // from the top, y down
        item.dest = {c.x - pivX * w, cy - pivY * h, w, h};
        item.pivot = {pivX * w, pivY * h};
        item.angle = -(t.Rotation() - camRot);
        item.flip =
            static_cast<SDL_RendererFlip>((fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0));
        item.tint = sr->color;
        item.layer = sr->SortingLayerIndex();
        item.order = sr->sortingOrder;
        // A hair of rotation (a body at rest) is not worth the rotating blit and its seams.
        if (std::abs(item.angle) < 0.25f) item.angle = 0.0f;
        if (item.angle == 0.0f) {
            // Whole pixels keep unscaled sprites on SDL's plain blit path (a size off by a
            // rounding error would take the scaling one, several times slower) and edges crisp.
            item.dest.x = std::round(item.dest.x);
            item.dest.y = std::round(item.dest.y);
            item.dest.w = std::max(1.0f, std::round(item.dest.w));
            item.dest.h = std::max(1.0f, std::round(item.dest.h));
        }
        if (sr->maskInteraction == MaskInteraction::VisibleInsideMask) {
            for (SpriteMask* m : masks.Items()) {
                if (!m->Covers(item.layer)) continue;
                DrawItem clipped = item;
                clipped.clip = maskClip(*m);
                draws.Add(std::move(clipped));
            }
            continue; // with no mask over its layer it stays hidden
        }
        draws.Add(std::move(item));
    }
    for (ParticleEffect* p : particles.Items())
        p->Collect(draws, cam, r);
}

namespace {

void DrawTree(SceneObject& obj, UIDrawContext ctx) {
    if (!obj.ActiveInHierarchy()) return;
    if (auto* f = obj.GetComponent<GroupFader>(); f && f->Enabled())
        ctx.alpha *= std::clamp(f->alpha, 0.0f, 1.0f);
    if (ctx.alpha <= 0.0f) return;
    for (Graphic* g : obj.GetComponents<Graphic>())
        if (g->IsActiveAndEnabled()) g->Draw(ctx);
    if (auto* sv = obj.GetComponent<ScrollView>(); sv && sv->IsActiveAndEnabled()) {
        if (auto* r = obj.GetComponent<UIRect>()) {
            SDL_Rect own = UIDrawContext::ToSdlClip(r->Rect());
            if (ctx.clip) {
                SDL_Rect both;
                if (!SDL_IntersectRect(&own, &*ctx.clip, &both)) both = {0, 0, 0, 0};
                ctx.clip = both;
            } else {
                ctx.clip = own;
            }
        }
    }
    Transform& t = obj.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        DrawTree(t.GetChild(i).Object(), ctx);
}

} // namespace

void Media::CollectUI() {
    std::vector<UICanvas*> list = canvases.Items();
    std::stable_sort(list.begin(), list.end(),
                     [](UICanvas* a, UICanvas* b) { return a->sortingOrder < b->sortingOrder; });
    UIDrawContext ctx;
    ctx.renderer = display->Renderer();
    ctx.list = &uiDraws;
    for (UICanvas* c : list)
        DrawTree(c->GameObject(), ctx);
}

void Media::Render() {
    if (!display) throw std::logic_error("no display to render to");
    Camera* cam = Camera::Main();
    display->Clear(cam ? cam->background : options.background);
    draws.Clear();
    uiDraws.Clear();
    if (cam) {
        CollectWorld(*cam);
        draws.SortByLayer();
    }
    CollectUI();
    draws.Submit(display->Renderer(), display->Target());
    uiDraws.Submit(display->Renderer(), display->Target());
    display->Present();
}

void Media::SaveScreenshot(const std::string& path) const {
    if (!display) throw std::logic_error("no display to take a screenshot of");
    display->SavePng(path);
}

} // namespace Engine
