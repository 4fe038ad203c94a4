/*
 * Draws the same picture on two off-screen displays, once through SDL's renderer and once by
 * blending straight into the display's target surface, then reads both back and compares them
 * pixel by pixel. One test calls the blending function itself with a clip and a tint. The other
 * goes through a draw list, which blends directly only when it is handed a target and a store of
 * scaled copies. Both displays start from the same clear colour, so a difference can only come
 * from the drawing.
 */
#include "engine/render/Blitter.h"
#include "engine/art/SpriteBaker.h"
#include "engine/render/Display.h"
#include "engine/render/DrawList.h"
#include "engine/render/ScaledPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;

// The direct compositing path must agree with SDL's renderer, translucent edges and tints too.
TEST(Blitter, MatchesTheRendererWithinRounding) {
    // The gradient runs from fully clear to fully opaque, so the comparison covers the whole range
    // of alpha and not just solid pixels.
    SpritePtr sp = Art::BakeSprite("Gradient", 64, 32, [](Art::Canvas& c) {
        c.Fill(Art::Path::Rect(0, 0, 64, 32),
               Art::Paint::Linear({0, 0}, {64, 0}, Color(1, 0.5f, 0, 0), Color(0.2f, 0.4f, 1, 1)));
        c.FillCircle(16, 16, 9.5f, Color(0, 1, 0, 0.6f));
    });
    // The second tint scales each channel by a different factor, so channels mixed up on one path
    // would show as a large difference.
    for (Color tint : {Color::White(), Color(0.5f, 1, 0.25f, 0.7f)}) {
        auto viaSdl = Display::OffScreen(100, 60);
        auto direct = Display::OffScreen(100, 60);
        viaSdl->Clear(Color::FromBytes(24, 28, 40));
        direct->Clear(Color::FromBytes(24, 28, 40));
        SDL_Texture* t = sp->Texture(viaSdl->Renderer());
        // SDL keeps the tint as state on the texture, so it has to be set before the copy; the
        // direct path takes it as an argument.
        SDL_SetTextureColorMod(t, tint.R8(), tint.G8(), tint.B8());
        SDL_SetTextureAlphaMod(t, tint.A8());
        SDL_FRect dest{20, 10, 64, 32};
        SDL_RenderCopyF(viaSdl->Renderer(), t, nullptr, &dest);
        SDL_RenderPresent(viaSdl->Renderer());
        // The picture covers x 20 to 83, so a clip ending at 70 drops its last 14 columns.
        SDL_Rect clip{0, 0, 70, 60}; // cuts the right edge
        BlendSurface(direct->Target(), &clip, sp->Surface(), {0, 0, 64, 32}, 20, 10, tint);

        SurfacePtr a = viaSdl->ReadPixels(), b = direct->ReadPixels();
        int worst = 0;
        // Stops at the clip's edge, because SDL's side was drawn unclipped and differs beyond it.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 70; ++x) {
                // The pitch is in bytes and the pixels are four bytes wide, hence the division.
                Uint32 pa = static_cast<Uint32*>(a->pixels)[y * a->pitch / 4 + x];
                Uint32 pb = static_cast<Uint32*>(b->pixels)[y * b->pitch / 4 + x];
                for (int sh : {0, 8, 16})
                    worst = std::max(worst, std::abs(static_cast<int>((pa >> sh) & 0xFF) -
                                                     static_cast<int>((pb >> sh) & 0xFF)));
            }
        EXPECT_LE(worst, 2);
        // Pixel (75, 20) lies inside the picture but right of the clip, so it must still hold the
        // clear colour: 24, 28, 40 is 0x181C28.
        Uint32 outside = static_cast<Uint32*>(b->pixels)[20 * b->pitch / 4 + 75];
        EXPECT_EQ(outside & 0xFFFFFF, 0x181C28u); // clipped away
    }
}

// Pictures drawn bigger or smaller: composited from the kept scaled copy, they look as SDL's own
// scaled copies do (linear), within rounding, and a picture partly off the frame stays SDL's.
TEST(Blitter, ScaledPicturesMatchTheRendererWithinRounding) {
    SpritePtr sp = Art::BakeSprite("Rings", 40, 40, [](Art::Canvas& c) {
        c.FillCircle(20, 20, 19.5f, Color(0.9f, 0.3f, 0.1f, 1));
        c.FillCircle(20, 20, 11.0f, Color(0.1f, 0.8f, 0.4f, 0.5f));
    });
    struct Case {
        SDL_FRect dest;
        Color tint;
        std::size_t kept; // scaled copies kept after the frame
    };
    // The 40 by 40 picture is enlarged unevenly, shrunk, shrunk with a tint, and finally placed so
    // that it reaches x 140 and y 100 on a 100 by 60 frame.
    const Case cases[] = {
        {{10, 4, 73, 51}, Color::White(), 1},
        {{30, 5, 17, 23}, Color::White(), 1},
        {{30, 5, 17, 23}, Color(0.5f, 1, 0.25f, 0.7f), 1},
        {{60, 20, 80, 80}, Color::White(), 0}, // runs off the right and bottom edges
    };
    for (const Case& c : cases) {
        DrawItem item;
        auto viaSdl = Display::OffScreen(100, 60);
        auto direct = Display::OffScreen(100, 60);
        item.surface = sp->Surface();
        item.dest = c.dest;
        item.tint = c.tint;
        viaSdl->Clear(Color::FromBytes(24, 28, 40));
        direct->Clear(Color::FromBytes(24, 28, 40));
        DrawList sdlList;
        // A texture belongs to the renderer that made it, so the item gets a new one before it
        // goes into each list.
        item.texture = sp->Texture(viaSdl->Renderer());
        sdlList.Add(item);
        sdlList.Submit(viaSdl->Renderer());
        viaSdl->Present();
        DrawList directList;
        item.texture = sp->Texture(direct->Renderer());
        directList.Add(item);
        ScaledPictures kept;
        directList.Submit(direct->Renderer(), direct->Target(), &kept);
        direct->Present();
        // The pixels alone would also match if the list had fallen back to SDL; the count shows
        // which path was taken.
        EXPECT_EQ(kept.Size(), c.kept);

        SurfacePtr a = viaSdl->ReadPixels(), b = direct->ReadPixels();
        int worst = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x) {
                Uint32 pa = static_cast<Uint32*>(a->pixels)[y * a->pitch / 4 + x];
                Uint32 pb = static_cast<Uint32*>(b->pixels)[y * b->pitch / 4 + x];
                for (int sh : {0, 8, 16})
                    worst = std::max(worst, std::abs(static_cast<int>((pa >> sh) & 0xFF) -
                                                     static_cast<int>((pb >> sh) & 0xFF)));
            }
        EXPECT_LE(worst, 3) << c.dest.w << "x" << c.dest.h; // SDL truncates the tint's products
    }
}
