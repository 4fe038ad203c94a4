/*
 * Draws the pictures held by GameArt onto one labelled sheet and saves it as a PNG. Render first
 * measures and places a cell for each name, grouped by the part before the slash, because the
 * sheet's height must be known before its surface is made. It then paints a mock-up of two lanes,
 * the headings and the cells, with pivots and skittle colliders marked. Write renders a new sheet
 * on each call and stores it.
 */
#include "game/art/ArtSheet.h"

#include "engine/text/TextRenderer.h"
#include "game/art/ArtCatalog.h"
#include "game/art/GameArt.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace ProjectApp {
namespace {

constexpr int kSheetWidth = 2400;
constexpr int kGap = 16;
constexpr int kLabelHeight = 26;

void FillRect(SDL_Surface* s, int x, int y, int w, int h, Uint32 argb) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, argb);
}

// Blends a sprite over the sheet with its top-left corner at (x, y).
void Place(SDL_Surface* target, const Engine::Sprite& sprite, int x, int y) {
    // The mode is set on the sprite's own surface and stays set. The blit does not scale; only the
    // position in dst matters.
    SDL_SetSurfaceBlendMode(sprite.Surface(), SDL_BLENDMODE_BLEND);
    SDL_Rect dst{x, y, sprite.Width(), sprite.Height()};
    SDL_BlitSurface(sprite.Surface(), nullptr, target, &dst);
}
// Puts a sprite's pivot at (px, py), y down.
void PlaceAtPivot(SDL_Surface* target, const Engine::Sprite& sprite, float px, float py) {
    const float left = px - sprite.PivotX() * static_cast<float>(sprite.Width());
    // Pivot y counts from the bottom while the sheet's y runs down, hence the flip. With pivot y 0
    // a 300-pixel-high picture starts 300 above py and stands on it; with 1 it hangs from py.
    const float top = py - (1 - sprite.PivotY()) * static_cast<float>(sprite.Height());
    Place(target, sprite, static_cast<int>(left), static_cast<int>(top));
}

void Text(SDL_Surface* target, const std::string& text, int x, int y, int size, bool bold) {
    Engine::TextStyle style;
    style.size = size;
    style.bold = bold;
    // Names are printed literally, without reading markup in them.
    style.richText = false;
    style.color = Engine::Color::FromBytes(60, 40, 60);
    Engine::SurfacePtr s = Engine::TextRenderer::Shared().Render(text, style);
    if (!s) return;
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect dst{x, y, s->w, s->h};
    SDL_BlitSurface(s.get(), nullptr, target, &dst);
}

// Two stacked lanes under the HUD strip as the game shows them: backdrop, floor, thrower and
// ball, skittles behind the gates; the upper lane still locked.
constexpr int kHudHeight = 200;
// 200 + 2 * 425 = 1050 pixels.
constexpr int kPreviewHeight = kHudHeight + 2 * ArtCatalog::kLaneSize.height;

void LanePreview(SDL_Surface* sheet, int top) {
    namespace C = ArtCatalog;
    const GameArt& art = GameArt::Instance();
    const float left = kGap;
    const float cx = left + C::kLaneSize.width / 2.0f;
    for (int lane = 0; lane < 2; ++lane) {
        // Lanes count from the bottom: lane 0 ends at top + 1050 and lane 1 at top + 625, whose
        // upper edge, 425 higher, meets the HUD strip at top + 200.
        const float base = static_cast<float>(top + kPreviewHeight - lane * C::kLaneSize.height);
        const float floorTop = base - C::kLaneFloorSize.height; // the rolling surface
        PlaceAtPivot(sheet, *art.Get("lane/bg_" + std::to_string(lane == 0 ? 0 : 2)), cx, floorTop);
        PlaceAtPivot(sheet, *art.Get("lane/floor"), cx, floorTop);
        if (lane == 1) {
            PlaceAtPivot(sheet, *art.Get("lane/door"), cx, base);
            PlaceAtPivot(sheet, *art.Get("ui/level_plate"), cx, base - 190);
            // A locked lane shows only its backdrop, floor, door and plate.
            continue;
        }
        // The gates are placed by their centre, which leaves 20 pixels between them and the lane's
        // right edge.
        const float gatesX = left + C::kLaneSize.width - C::kGatesSize.width / 2.0f - 20;
        const int kinds[] = {0, 1, 2, 4, 6, 9, 10, 12};
        for (int i = 0; i < 8; ++i) {
            const std::string kind(C::kSkittleKindNames[kinds[i]]);
            const std::string stage = i == 2 ? "crack0_0" : i == 5 ? "crack1_1" : "intact";
            // Four to a row, at -138, -46, 46 and 138 from the gates' centre, with the second row
            // 4 pixels higher. They are drawn before the gates so that the arch covers them.
            PlaceAtPivot(sheet, *art.Get("skittle/" + kind + "/" + stage),
                         gatesX - 138 + static_cast<float>(i % 4) * 92,
                         floorTop - static_cast<float>(i / 4) * 4);
        }
        PlaceAtPivot(sheet, *art.Get("lane/gates"), gatesX, floorTop);
        PlaceAtPivot(sheet, *art.Get("lane/ball_machine"), left + 80, floorTop);
        const float throwerX = left + 250;
        PlaceAtPivot(sheet, *art.Get("thrower/0/throw_2"), throwerX, floorTop);
        // Pose 2 must match the throw_2 picture above. Its offset (104, 196) has y up, so y is
        // subtracted to lift the ball above the floor.
        const C::Offset hand = C::ThrowHand(0, 2);
        PlaceAtPivot(sheet, *art.Get("ball/1"), throwerX + hand.x, floorTop - hand.y);
        PlaceAtPivot(sheet, *art.Get("ball/3"), left + 80 + C::kBallMachineExit.x,
                     floorTop - C::kBallMachineExit.y);
        for (int b = 0; b < 3; ++b)
            PlaceAtPivot(sheet, *art.Get(b == 2 ? "ui/button_small_grey" : "ui/button_small_green"),
                         cx - 250 + static_cast<float>(b) * 250, base - 4);
        PlaceAtPivot(sheet, *art.Get("fx/rush_flame"), left + 640, floorTop - 50);
        PlaceAtPivot(sheet, *art.Get("ball/4"), left + 640, floorTop - 50);
    }
    const float hud = static_cast<float>(top);
    PlaceAtPivot(sheet, *art.Get("ui/top_bar"), cx, hud);
    PlaceAtPivot(sheet, *art.Get("ui/coin_big"), left + 90, hud + 90);
    PlaceAtPivot(sheet, *art.Get("ui/bar_back"), left + 520, hud + 110);
    PlaceAtPivot(sheet, *art.Get("ui/bar_fill"), left + 520, hud + 110);
    PlaceAtPivot(sheet, *art.Get("ui/levelup_button"), left + 940, hud + 100);
    PlaceAtPivot(sheet, *art.Get("ui/net_on"), left + 1050, hud + 30);
}

// The skittle's collider over its picture, so the outline can be checked by eye.
void DrawOutline(SDL_Surface* s, int originX, int originY, const ArtCatalog::Outline& o) {
    for (int i = 0; i < o.count; ++i) {
        const ArtCatalog::Offset a = o.points[i], b = o.points[(i + 1) % o.count];
        // One step more than the longer axis keeps the dots less than a pixel apart and the
        // divisor above zero. The pin's base from -15 to 15 takes 31 steps.
        const int steps = static_cast<int>(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y))) + 1;
        for (int k = 0; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            FillRect(s, originX + static_cast<int>(a.x + (b.x - a.x) * t),
                     originY - static_cast<int>(a.y + (b.y - a.y) * t), 2, 2, 0xFF00C060);
        }
    }
}

} // namespace

Engine::SurfacePtr ArtSheet::Render() {
    const GameArt& art = GameArt::Instance();
    std::vector<std::string> names = art.Names();
    // First pass lays the cells out, the second draws them.
    struct Cell {
        std::string name;
        int x, y;
    };
    std::vector<Cell> cells;
    std::vector<std::pair<std::string, int>> headings;
    // Cells start below the preview, at 1050 + 2 * 16 = 1082.
    int x = kGap, y = kPreviewHeight + 2 * kGap, rowHeight = 0;
    std::string family;
    for (const std::string& name : names) {
        const std::string f = name.substr(0, name.find('/'));
        const Engine::Sprite& s = *art.Get(name);
        // A heading opens whenever the prefix changes, so a family stays under one heading only if
        // its names are adjacent in the list.
        if (f != family) {
            family = f;
            // Closes the previous family's last row; before the first cell rowHeight is 0 and no
            // gap is added.
            y += rowHeight + (rowHeight ? kGap : 0);
            headings.emplace_back(family, y);
            y += 44;
            x = kGap;
            rowHeight = 0;
        }
        // Narrow pictures still get 170 pixels, which gives the name below more room.
        const int w = std::max(s.Width(), 170), h = s.Height() + kLabelHeight;
        // Wraps before the right margin at 2384. Cells of 170 advance by 186, so twelve fit in a
        // row.
        if (x + w > kSheetWidth - kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        cells.push_back({name, x, y});
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
    }
    // The last row is added here, since y grows only when a row is closed.
    const int height = y + rowHeight + kGap;

    Engine::SurfacePtr sheet = Engine::MakeSurface(kSheetWidth, height);
    // The opaque ground goes down first, as everything after it is painted on top.
    FillRect(sheet.get(), 0, 0, kSheetWidth, height, 0xFFF4EEE8);
    LanePreview(sheet.get(), kGap);
    for (const auto& [title, hy] : headings)
        Text(sheet.get(), title, kGap, hy + 4, 30, true);
    for (const Cell& cell : cells) {
        const Engine::Sprite& s = *art.Get(cell.name);
        // A soft checkerboard shows transparency.
        for (int cy = 0; cy < s.Height(); cy += 16)
            for (int cx = 0; cx < s.Width(); cx += 16)
                FillRect(sheet.get(), cell.x + cx, cell.y + cy, std::min(16, s.Width() - cx),
                         std::min(16, s.Height() - cy), ((cx + cy) / 16) % 2 ? 0xFFE2DCD6 : 0xFFD6CFC8);
        Place(sheet.get(), s, cell.x, cell.y);
        // The pivot as a small cross.
        const int px = cell.x + static_cast<int>(s.PivotX() * static_cast<float>(s.Width()));
        const int py = cell.y + static_cast<int>((1 - s.PivotY()) * static_cast<float>(s.Height()));
        FillRect(sheet.get(), px - 6, py - 1, 13, 3, 0xFF2080FF);
        FillRect(sheet.get(), px - 1, py - 6, 3, 13, 0xFF2080FF);
        Text(sheet.get(), cell.name, cell.x, cell.y + s.Height() + 2, 15, false);
        const std::string prefix = "skittle/";
        if (cell.name.starts_with(prefix) && cell.name.ends_with("/intact")) {
            // Cuts out the kind: skittle/bowling/intact has 22 characters, and 22 - 8 - 7 leaves
            // the 7 of bowling. The kind must be in kSkittleKindNames, because the index goes
            // straight into the shape table.
            const int kind = ArtCatalog::SkittleKindIndex(cell.name.substr(
                prefix.size(), cell.name.size() - prefix.size() - std::string("/intact").size()));
            DrawOutline(sheet.get(), px, py, ArtCatalog::Skittle(kind).collider);
        }
    }
    return sheet;
}

void ArtSheet::Write(const std::string& path) {
    Engine::SurfacePtr sheet = Render();
    // IMG_SavePNG returns 0 on success; any other result becomes an exception carrying the path
    // and the library's message.
    if (IMG_SavePNG(sheet.get(), path.c_str()) != 0)
        throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
}

} // namespace ProjectApp
