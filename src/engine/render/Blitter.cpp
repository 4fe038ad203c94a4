/*
 * Composites 32-bit pixels straight in surface memory. The blend call clips the picture to the
 * target, then walks the visible rows and copies, skips or mixes each pixel by its alpha. An
 * all-white opaque tint takes a loop without multiplications for solid or empty pixels; other
 * tints scale alpha and colour first. Both loops mix through the same rounding integer arithmetic.
 */
#include "engine/render/Blitter.h"

#include <algorithm>
#include <cstdint>

namespace Engine {

namespace {

// x * y / 255, rounded, for bytes.
inline std::uint32_t Mul255(std::uint32_t x, std::uint32_t y) {
    // Gives the rounded quotient without a division: 255 * 128 makes t = 32768, then (32768 + 128)
    // >> 8 = 128.
    std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Source-over of one straight-alpha pixel onto an opaque one; both channels pairs at once.
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    const std::uint32_t na = 255 - a;
    // Red and blue sit 16 bits apart. As a + na is 255, each sum is at most 255 * 255 + 128 =
    // 65153, so blue never carries into red.
    std::uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * na + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t g = (s & 0x00FF00u) * a + (d & 0x00FF00u) * na + 0x008000u;
    g = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
    return 0xFF000000u | rb | g;
}

} // namespace

void BlendSurface(SDL_Surface* target, const SDL_Rect* clip, SDL_Surface* source, const SDL_Rect& sourceRect,
                  int x, int y, const Color& tint) {
    SDL_Rect area{0, 0, target->w, target->h};
    // No overlap between clip and target means nothing to draw.
    if (clip && !SDL_IntersectRect(&area, clip, &area)) return;
    // Visible part in target coordinates.
    int x0 = std::max(x, area.x), y0 = std::max(y, area.y);
    int x1 = std::min(x + sourceRect.w, area.x + area.w), y1 = std::min(y + sourceRect.h, area.y + area.h);
    // With x = -10 and a 50 wide source, x0 is 0 and x1 is 40, and reading starts 10 columns into
    // sourceRect. Only the target side is clipped, so sourceRect must lie inside the source.
    if (x0 >= x1 || y0 >= y1) return;
    const std::uint32_t ta = tint.A8(), tr = tint.R8(), tg = tint.G8(), tb = tint.B8();
    const bool plain = ta == 255 && tr == 255 && tg == 255 && tb == 255;
    const int w = x1 - x0;
    for (int row = y0; row < y1; ++row) {
        // Pitch counts bytes, so the row offset is added before the cast to pixels.
        const auto* s = reinterpret_cast<const std::uint32_t*>(
                            static_cast<const std::uint8_t*>(source->pixels) +
                            static_cast<size_t>(sourceRect.y + row - y) * source->pitch) +
                        (sourceRect.x + x0 - x);
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                   static_cast<size_t>(row) * target->pitch) +
                  x0;
        if (plain) {
            int i = 0;
            // Pictures are mostly runs of solid or empty pixels: settle four at a time.
            for (; i + 4 <= w; i += 4) {
                // The top byte of the AND is 255 only if all four pixels are opaque; that of the
                // OR is 0 only if all four are empty.
                std::uint32_t all = s[i] & s[i + 1] & s[i + 2] & s[i + 3];
                std::uint32_t any = s[i] | s[i + 1] | s[i + 2] | s[i + 3];
                if ((all >> 24) == 255) {
                    std::copy(s + i, s + i + 4, d + i);
                } else if ((any >> 24) != 0) {
                    for (int k = i; k < i + 4; ++k) {
                        std::uint32_t p = s[k], a = p >> 24;
                        if (a == 255)
                            d[k] = p;
                        else if (a != 0)
                            d[k] = Over(p, d[k], a);
                    }
                }
            }
            for (; i < w; ++i) {
                std::uint32_t p = s[i], a = p >> 24;
                if (a == 255)
                    d[i] = p;
                else if (a != 0)
                    d[i] = Over(p, d[i], a);
            }
        } else {
            for (int i = 0; i < w; ++i) {
                std::uint32_t p = s[i];
                // Tint alpha scales pixel alpha: 128 under a tint of 128 gives 64.
                std::uint32_t a = Mul255(p >> 24, ta);
                if (a == 0) continue;
                std::uint32_t c = (Mul255((p >> 16) & 0xFF, tr) << 16) | (Mul255((p >> 8) & 0xFF, tg) << 8) |
                                  Mul255(p & 0xFF, tb);
                // The top byte of c is empty, so the opaque case has to set it.
                d[i] = a == 255 ? 0xFF000000u | c : Over(c, d[i], a);
            }
        }
    }
}

void FillSurface(SDL_Surface* target, const Color& c) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, c.R8(), c.G8(), c.B8()));
}

} // namespace Engine
