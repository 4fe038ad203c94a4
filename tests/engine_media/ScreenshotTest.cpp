#include "TestScene.h"

#include "engine/render/Camera.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace Engine;
using namespace MediaTest;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

Rgb At(SDL_Surface* s, int x, int y) {
    Uint32 p = static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}

// Design pixel (y down) of a world point under the main camera.
std::pair<int, int> Pixel(Vector3 world) {
    Vector2 p = Camera::Main()->WorldToScreenPoint(world);
    return {static_cast<int>(p.x), Display::kDesignHeight - 1 - static_cast<int>(p.y)};
}

} // namespace

TEST(Screenshot, SortingMasksAndLabelColours) {
    Harness h(MediaOptions::Output::OffScreen);
    LaneScene s;
    BuildLaneScene(h, s);
    h.Steps(5);
    const std::string path = std::string(PINVALE_BINARY_DIR) + "/engine_media_scene.png";
    h.Md().SaveScreenshot(path);
    ASSERT_TRUE(std::filesystem::exists(path));
    SurfacePtr shot = h.Md().GetDisplay()->ReadPixels();
    SDL_Surface* px = shot.get();
    const Rgb background{24, 28, 40};

    auto world = [&](float x, float y) {
        auto [sx, sy] = Pixel({x, y, 0});
        return At(px, sx, sy);
    };
    // Order in layer, then sorting layer.
    EXPECT_EQ(world(-3.3f, 5), (Rgb{255, 0, 0}));
    EXPECT_EQ(world(-2.75f, 5), (Rgb{0, 0, 255}));
    EXPECT_EQ(world(-2.25f, 5), (Rgb{255, 255, 0}));
    // The gates show inside the mask only.
    EXPECT_EQ(world(0, -5), (Rgb{0, 255, 0}));
    EXPECT_EQ(world(1.5f, -5), background);
    EXPECT_EQ(world(0, -5.7f), background);

    // The title's colour tags: red blocks left of the centre, green right of it.
    EXPECT_EQ(At(px, 480, 100), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(px, 600, 100), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(px, 100, 100), background);

    // Re-reading the written file gives the same picture.
    SurfacePtr loaded(IMG_Load(path.c_str()));
    ASSERT_TRUE(loaded);
    SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), kSurfaceFormat, 0));
    EXPECT_EQ(At(converted.get(), 480, 100), (Rgb{255, 0, 0}));
}
