/*
 * Buffers draw items, sorts them on request and replays them to a renderer in their current order.
 * Sorting must therefore come after the last addition and before submission. Submission leaves the
 * items in place until they are cleared.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void DrawList::Add(DrawItem item) {
    // Overwrites any sequence the caller set; clearing the list does not restart the count.
    item.sequence = nextSequence++;
    items.push_back(std::move(item));
}

void DrawList::SortByLayer() {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
}

void DrawList::Submit(SDL_Renderer* renderer) const {
    const SDL_Rect* currentClip = nullptr;
    bool clipSet = false;
    for (const DrawItem& it : items) {
        if (!it.texture || it.tint.a <= 0.0f) continue;
        const SDL_Rect* want = it.clip ? &*it.clip : nullptr;
        // Until a clip has been set here, nothing counts as the same, so a clip left on the
        // renderer cannot leak into the first item.
        bool same =
            clipSet && ((want == nullptr && currentClip == nullptr) ||
                        (want && currentClip && want->x == currentClip->x && want->y == currentClip->y &&
                         want->w == currentClip->w && want->h == currentClip->h));
        if (!same) {
            // Skips before currentClip changes, keeping it equal to what the renderer really
            // holds.
            if (want && (want->w <= 0 || want->h <= 0)) continue; // fully clipped away
            SDL_RenderSetClipRect(renderer, want);
            currentClip = want;
            clipSet = true;
        }
        // Modulation stays on the texture, and items may share one, so it is set for each draw.
        SDL_SetTextureColorMod(it.texture, it.tint.R8(), it.tint.G8(), it.tint.B8());
        SDL_SetTextureAlphaMod(it.texture, it.tint.A8());
        if (!it.vertices.empty()) {
            // Without an index array, every three vertices form one triangle.
            SDL_RenderGeometry(renderer, it.texture, it.vertices.data(), static_cast<int>(it.vertices.size()),
                               nullptr, 0);
            continue;
        }
        const SDL_Rect* src = it.source ? &*it.source : nullptr;
        if (it.angle == 0.0f && it.flip == SDL_FLIP_NONE) {
            // Whole-pixel, unscaled copies take SDL's plain blit path, by far the fastest in software.
            SDL_RenderCopyF(renderer, it.texture, src, &it.dest);
        } else {
            SDL_RenderCopyExF(renderer, it.texture, src, &it.dest, it.angle, &it.pivot, it.flip);
        }
    }
    // Later drawing with this renderer starts unclipped.
    SDL_RenderSetClipRect(renderer, nullptr);
}

} // namespace Engine
