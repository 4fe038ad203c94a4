/*
 * Gathers a frame's draws, orders them and plays them back along two routes: unturned whole-pixel
 * copies can be blended straight into an off-screen surface, while the rest become SDL renderer
 * commands. Both routes end in the same frame, so Submit flushes the renderer's queue before a
 * direct blend. Submit draws items as they stand in the list, so SortByLayer has to run first
 * where layers matter.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Blitter.h"
#include "engine/render/ScaledPictures.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void DrawList::Add(DrawItem item) {
    // Clear leaves this counter running, which is harmless because just the relative order within
    // one list counts.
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

namespace {

// The round trip through int drops the fraction: 12.0 comes back equal, 12.5 comes back as 12 and
// fails.
bool Whole(float v) {
    return v == static_cast<float>(static_cast<int>(v));
}

// Shared edges count as inside: an outer width of 100 holds an inner x of 90 with width 10.
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

} // namespace

void DrawList::Submit(SDL_Renderer* renderer, SDL_Surface* directTarget, ScaledPictures* scaled) const {
    const SDL_Rect* currentClip = nullptr;
    bool clipSet = false;
    bool queued = false; // renderer commands not yet carried out
    for (const DrawItem& it : items) {
        if (!it.texture || it.tint.a <= 0.0f) continue;
        if (directTarget && it.surface && it.vertices.empty() && it.angle == 0.0f &&
            it.flip == SDL_FLIP_NONE && Whole(it.dest.x) && Whole(it.dest.y) && Whole(it.dest.w) &&
            Whole(it.dest.h)) {
            SDL_Rect src = it.source ? *it.source : SDL_Rect{0, 0, it.surface->w, it.surface->h};
            const SDL_Rect dest{static_cast<int>(it.dest.x), static_cast<int>(it.dest.y),
                                static_cast<int>(it.dest.w), static_cast<int>(it.dest.h)};
            SDL_Surface* picture = nullptr;
            if (src.w == dest.w && src.h == dest.h) {
                picture = it.surface;
            } else if (scaled && Contains({0, 0, directTarget->w, directTarget->h}, dest) &&
                       (!it.clip || Contains(*it.clip, dest))) {
                // Whole on screen and unclipped only: SDL scales a clipped part on its own grid.
                SDL_ScaleMode mode = SDL_ScaleModeNearest;
                // The texture's own mode is asked for, so the cached picture is scaled the way the
                // renderer would have done it.
                SDL_GetTextureScaleMode(it.texture, &mode);
                picture = scaled->Get(it.surface, src, dest.w, dest.h, mode);
                // The cached picture is already the cut-out part, so it is read from its corner.
                // If it is nullptr, the renderer path below reads the item's source afresh and
                // does not see this change.
                src = {0, 0, dest.w, dest.h};
            }
            if (picture) {
                if (queued) SDL_RenderFlush(renderer); // keep the order of what was drawn before
                queued = false;
                BlendSurface(directTarget, it.clip ? &*it.clip : nullptr, picture, src, dest.x, dest.y,
                             it.tint);
                continue;
            }
        }
        queued = true;
        const SDL_Rect* want = it.clip ? &*it.clip : nullptr;
        // A null currentClip can mean "not set yet" or "set to no clip"; clipSet tells them apart,
        // so the first item drawn through the renderer sets its clip whatever state the renderer
        // came with.
        bool same =
            clipSet && ((want == nullptr && currentClip == nullptr) ||
                        (want && currentClip && want->x == currentClip->x && want->y == currentClip->y &&
                         want->w == currentClip->w && want->h == currentClip->h));
        if (!same) {
            // Leaving before currentClip changes keeps it equal to what the renderer really has.
            if (want && (want->w <= 0 || want->h <= 0)) continue; // fully clipped away
            SDL_RenderSetClipRect(renderer, want);
            currentClip = want;
            clipSet = true;
        }
        // Colour and alpha modulation stay on a texture between draws, so they are set again for
        // each item.
        SDL_SetTextureColorMod(it.texture, it.tint.R8(), it.tint.G8(), it.tint.B8());
        SDL_SetTextureAlphaMod(it.texture, it.tint.A8());
        // Without an index list, SDL takes each three vertices in turn as a triangle: six vertices
        // make two.
        if (!it.vertices.empty()) {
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
    // The clip is renderer state and would otherwise cut whatever is drawn after this list.
    SDL_RenderSetClipRect(renderer, nullptr);
}

} // namespace Engine
