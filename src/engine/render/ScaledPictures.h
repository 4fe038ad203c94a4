#pragma once
// Pictures drawn at another size than their own, for the off-screen frame: each is scaled once
// and then composited by our own blender every
// frame it is drawn, instead of being scaled again by SDL at about ten times the cost a pixel.
// Scaled as SDL's software renderer scales it for the texture's scale mode (nearest off-screen,
// linear once a window set the hint), so only the blending's rounding differs.
#include "engine/render/SdlPtr.h"

#include <cstdint>
#include <vector>

namespace Engine {

class ScaledPictures {
public:
    ScaledPictures() = default;
    ~ScaledPictures();
    ScaledPictures(const ScaledPictures&) = delete;
    ScaledPictures& operator=(const ScaledPictures&) = delete;

    // The part `src` of `source` at w x h pixels (kept until it goes undrawn for a while), or
    // nullptr when SDL cannot scale it.
    SDL_Surface* Get(SDL_Surface* source, const SDL_Rect& src, int w, int h, SDL_ScaleMode mode);
    // Forgets what has not been drawn for a few seconds of frames.
    void EndFrame();
    std::size_t Size() const { return entries.size(); }

private:
    static constexpr std::uint64_t kKeepFrames = 240;
    struct Entry {
        SDL_Surface* source; // holds a reference, so the address stays this picture's
        SDL_Rect src;
        int w, h;
        SDL_ScaleMode mode;
        SurfacePtr scaled;
        std::uint64_t lastUsed;
    };
    std::vector<Entry> entries;
    std::uint64_t frame = 0;
    static void Release(Entry& e);
};

} // namespace Engine
