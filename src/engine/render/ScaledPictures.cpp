/*
 * Keeps scaled copies of picture parts so that repeated draws reuse them. Get finds or makes an
 * entry and stamps it with the current frame; EndFrame advances the frame counter and drops
 * entries whose stamp has grown too old.
 */
#include "engine/render/ScaledPictures.h"

#include <algorithm>

namespace Engine {

ScaledPictures::~ScaledPictures() {
    for (Entry& e : entries)
        Release(e);
}

void ScaledPictures::Release(Entry& e) {
    SDL_FreeSurface(e.source); // our reference only
    e.source = nullptr;
}

SDL_Surface* ScaledPictures::Get(SDL_Surface* source, const SDL_Rect& src, int w, int h, SDL_ScaleMode mode) {
    // A frame draws a few dozen scaled pictures: a short list beats a hash of rectangles.
    for (Entry& e : entries)
        if (e.source == source && e.w == w && e.h == h && e.mode == mode && e.src.x == src.x &&
            e.src.y == src.y && e.src.w == src.w && e.src.h == src.h) {
            e.lastUsed = frame;
            return e.scaled.get();
        }
    if (source->format->format != SDL_PIXELFORMAT_ARGB8888 || w <= 0 || h <= 0) return nullptr;
    SurfacePtr scaled{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!scaled) return nullptr;
    SDL_Rect from = src;
    int failed = 0;
    if (mode == SDL_ScaleModeNearest) {
        // The pixels SDL's scaled blit would pick, copied as they are.
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_GetSurfaceBlendMode(source, &blend);
        // With blending on, the blit would mix the source into the empty surface instead of
        // copying its alpha. The mode belongs to the shared source, so it is put back afterwards.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        failed = SDL_BlitScaled(source, &from, scaled.get(), nullptr);
        SDL_SetSurfaceBlendMode(source, blend);
    } else {
        failed = SDL_SoftStretchLinear(source, &from, scaled.get(), nullptr);
    }
    if (failed != 0) return nullptr;
    ++source->refcount;
    entries.push_back({source, src, w, h, mode, std::move(scaled), frame});
    // The surface lives on the heap, so this pointer survives growth of the list, until EndFrame
    // drops the entry.
    return entries.back().scaled.get();
}

void ScaledPictures::EndFrame() {
    ++frame;
    std::erase_if(entries, [this](Entry& e) {
        // An entry last used in frame 10 stays while the counter is at 250 and goes at 251.
        if (frame - e.lastUsed <= kKeepFrames) return false;
        Release(e);
        return true;
    });
}

} // namespace Engine
