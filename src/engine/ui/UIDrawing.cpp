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

// `graphics` is scratch shared by the whole walk: an object's list is done with before its children.
void DrawTree(SceneObject& obj, UIDrawContext ctx, std::vector<Graphic*>& graphics) {
    if (!obj.ActiveInHierarchy()) return;
    if (auto* f = obj.GetComponent<GroupFader>(); f && f->Enabled())
        ctx.alpha *= std::clamp(f->alpha, 0.0f, 1.0f);
    if (ctx.alpha <= 0.0f) return;
    obj.GetComponents(graphics);
    for (Graphic* g : graphics)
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
        DrawTree(t.GetChild(i).Object(), ctx, graphics);
}

} // namespace

void UIDrawing::Collect(Media& media) {
    draws.Clear();
    canvases.assign(media.canvases.Items().begin(), media.canvases.Items().end());
    // Stable by sortingOrder (equal orders keep the order they were enabled in). An insertion
    // sort: a handful of canvases, and std::stable_sort would take a buffer from the heap.
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        UICanvas* c = canvases[i];
        std::size_t j = i;
        for (; j > 0 && canvases[j - 1]->sortingOrder > c->sortingOrder; --j)
            canvases[j] = canvases[j - 1];
        canvases[j] = c;
    }
    UIDrawContext ctx;
    ctx.renderer = media.GetDisplay()->Renderer();
    ctx.list = &draws;
    for (UICanvas* c : canvases)
        DrawTree(c->GameObject(), ctx, graphics);
}

} // namespace Engine
