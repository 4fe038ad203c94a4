#include "engine/ui/UIDrawing.h"

#include "engine/SceneObject.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/media/Media.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRect.h"

#include <algorithm>

namespace Engine {

namespace {

void DrawTree(SceneObject& obj, UIDrawContext ctx) {
    if (!obj.ActiveInHierarchy()) return;
    if (auto* f = obj.GetComponent<GroupFader>(); f && f->Enabled())
        ctx.alpha *= std::clamp(f->alpha, 0.0f, 1.0f);
    if (ctx.alpha <= 0.0f) return;
    for (Graphic* g : obj.GetComponents<Graphic>())
        if (g->IsActiveAndEnabled()) g->Draw(ctx);
    if (auto* fx = obj.GetComponent<ParticleEffect>(); fx && fx->IsActiveAndEnabled()) fx->Draw(ctx);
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

void UIDrawing::Collect(Media& media) {
    draws.Clear();
    std::vector<UICanvas*> list = media.canvases.Items();
    std::stable_sort(list.begin(), list.end(),
                     [](UICanvas* a, UICanvas* b) { return a->sortingOrder < b->sortingOrder; });
    UIDrawContext ctx;
    ctx.renderer = media.GetDisplay()->Renderer();
    ctx.list = &draws;
    for (UICanvas* c : list)
        DrawTree(c->GameObject(), ctx);
}

} // namespace Engine
