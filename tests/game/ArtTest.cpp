/*
 * Checks the baked sprites against the art catalogue by reading their pixels. One group of tests
 * compares names, sizes and pivots with the catalogue and makes sure each sprite holds a real
 * drawing. The other lays catalogue geometry, such as colliders, break pieces and hand anchors,
 * over the pictures and measures how well the two agree. Catalogue offsets have y pointing up from
 * a pivot while surface rows count down from the top, so the geometric checks flip y before they
 * sample.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "game/art/ArtCatalog.h"
#include "game/art/GameArt.h"

namespace {

namespace C = ProjectApp::ArtCatalog;
using ProjectApp::GameArt;

Uint32 PixelAt(const Engine::Sprite& s, int x, int y) {
    const SDL_Surface* surface = s.Surface();
    // The pitch is in bytes and a pixel takes four, so y * pitch / 4 is the index of the row's
    // first pixel: with a pitch of 560, pixel (3, 2) is entry 283. The pitch may include padding,
    // which is why the width is not used. Coordinates are not checked here; callers keep them
    // inside the surface.
    return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
}
float AlphaAt(const Engine::Sprite& s, int x, int y) {
    // Alpha is read from the top byte of the pixel and scaled to 0..1, so a byte of 128 gives
    // about 0.5.
    return static_cast<float>(PixelAt(s, x, y) >> 24) / 255.0f;
}

// The catalogue, spelled out the way the templates ask for the pictures.
std::set<std::string> ExpectedNames() {
    // Names without a number are written out by hand, so a sprite added to the art has to be added
    // here too, or the comparison fails. The numbered families follow the catalogue's constants
    // and grow with them.
    std::set<std::string> names;
    for (int i = 0; i < C::kLaneBackgrounds; ++i)
        names.insert("lane/bg_" + std::to_string(i));
    for (const char* n : {"floor", "gates", "mask", "door", "ball_machine", "soon_plate"})
        names.insert(std::string("lane/") + n);
    for (const char* n :
         {"button_green",      "button_orange", "button_blue",     "button_grey", "button_small_green",
          "button_small_grey", "icon_speed",    "icon_reward",     "icon_count",  "icon_coin",
          "icon_lock",         "icon_star",     "icon_video",      "coin_big",    "level_plate",
          "bar_back",          "bar_fill",      "levelup_button",  "panel",       "close",
          "top_bar",           "net_on",        "net_off",         "hand",        "cash_card",
          "cash_icon",         "cash_pill",     "cash_tick",       "cash_rays",   "cash_collect_video",
          "badge_rush",        "badge_bomb",    "badge_cup",       "badge_boost", "offer_ring",
          "timer_plate",       "rush_screen",   "settings_button", "sound_on",    "sound_off",
          "vibro_on",          "vibro_off"})
        names.insert(std::string("ui/") + n);
    for (int i = 0; i < C::kThrowerCount; ++i)
        for (std::string_view pose : C::kThrowerPoses)
            names.insert("thrower/" + std::to_string(i) + "/" + std::string(pose));
    for (int i = 0; i < C::kBallKinds; ++i)
        names.insert("ball/" + std::to_string(i));
    names.insert("ball/bomb");
    // Each kind has one intact picture and four cracked ones, named by two digits after "crack".
    for (std::string_view kind : C::kSkittleKindNames)
        for (const char* stage : {"intact", "crack0_0", "crack0_1", "crack1_0", "crack1_1"})
            names.insert("skittle/" + std::string(kind) + "/" + stage);
    // The number of pieces depends on both kind and template, so it is asked for per template. The
    // third piece of a kind's second template ends in "/1/2".
    for (const auto& set : C::kPieceSets)
        for (int t = 0; t < set.templates; ++t)
            for (int j = 0; j < C::PieceCount(set.kind, t); ++j)
                names.insert("piece/" + std::string(set.kind) + "/" + std::to_string(t) + "/" +
                             std::to_string(j));
    // Melon parts have no template level in their names: "piece/melon/3", with the part number
    // straight after the kind.
    for (int j = 0; j < C::kMelonParts; ++j)
        names.insert("piece/melon/" + std::to_string(j));
    for (const char* n : {"spark", "star", "smoke", "flame", "coin", "shard", "glow", "leaf", "fluff",
                          "crumb", "confetti_0", "confetti_1", "confetti_2", "confetti_3", "bomb_blast",
                          "rush_flame", "floor_flame", "upgrade_burst"})
        names.insert(std::string("fx/") + n);
    for (const char* n : {"bubble_left", "bubble_right", "ring", "trail"})
        names.insert(std::string("tutorial/") + n);
    return names;
}

TEST(GameArt, BakesExactlyTheCatalogueOnceAndNamesAMissingSprite) {
    const GameArt& art = GameArt::Instance();
    const std::set<std::string> expected = ExpectedNames();
    const std::vector<std::string> names = art.Names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Comparing whole sets catches both directions: a sprite the list lacks and a listed name that
    // was not baked.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    for (const std::string& name : expected) {
        // Asserted rather than expected, because Get throws for an unknown name and would end the
        // test without this message.
        ASSERT_TRUE(art.Has(name)) << name;
        EXPECT_EQ(art.Get(name)->Name(), name);
    }
    // One bake per process: the same pictures come back.
    EXPECT_EQ(&GameArt::Instance(), &art);
    // Compares addresses, not contents: a second bake would give an equal picture at another
    // address.
    EXPECT_EQ(GameArt::Instance().Get("ball/0").get(), art.Get("ball/0").get());

    EXPECT_FALSE(art.Has("skittle/unicorn/intact"));
    try {
        art.Get("skittle/unicorn/intact");
        // Reached only if Get returned. An exception of another type passes the handler below and
        // is reported by the test framework as a failure.
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("skittle/unicorn/intact"), std::string::npos);
    }
}

TEST(GameArt, SizesAndPivotsFollowTheCatalogue) {
    // One row pairs a sprite name with the size and pivot expected of it. A pivot given as {}
    // takes the default values of C::Pivot. Numbered families are represented by one member, such
    // as "ball/5" for the balls.
    struct Row {
        std::string name;
        C::Size size;
        C::Pivot pivot;
    };
    std::vector<Row> rows{
        {"lane/bg_3", C::kLaneBackgroundSize, C::kLaneBackgroundPivot},
        {"lane/floor", C::kLaneFloorSize, C::kLaneFloorPivot},
        {"lane/gates", C::kGatesSize, C::kGatesPivot},
        {"lane/mask", C::kGatesSize, C::kGatesPivot},
        {"lane/door", C::kDoorSize, C::kDoorPivot},
        {"lane/ball_machine", C::kBallMachineSize, C::kBallMachinePivot},
        {"lane/soon_plate", C::kSoonPlateSize, {}},
        {"ui/button_grey", C::kButtonSize, {}},
        {"ui/button_small_green", C::kSmallButtonSize, {}},
        {"ui/icon_lock", C::kIconSize, {}},
        {"ui/coin_big", C::kCoinBigSize, {}},
        {"ui/level_plate", C::kLevelPlateSize, {}},
        {"ui/bar_back", C::kBarBackSize, {}},
        {"ui/bar_fill", C::kBarFillSize, {}},
        {"ui/levelup_button", C::kLevelUpButtonSize, {}},
        {"ui/panel", C::kPanelSize, {}},
        {"ui/badge_rush", C::kBadgeSize, {}},
        {"ui/offer_ring", C::kOfferRingSize, {}},
        {"ui/rush_screen", C::kRushScreenSize, {}},
        {"ui/close", C::kCloseSize, {}},
        {"ui/top_bar", C::kTopBarSize, C::kTopBarPivot},
        {"ui/net_off", C::kNetDotSize, {}},
        {"ui/hand", C::kHandSize, C::kHandPivot},
        {"ui/cash_card", C::kCashCardSize, {}},
        {"ui/cash_pill", C::kCashPillSize, {}},
        {"ui/cash_rays", C::kCashRaysSize, {}},
        {"ui/cash_collect_video", C::kButtonSize, {}},
        {"thrower/2/throw_1", C::kThrowerSize, C::kThrowerPivot},
        {"ball/5", C::kBallSize, {}},
        {"ball/bomb", C::kBombBallSize, {}},
        {"fx/confetti_2", C::kConfettiSize, {}},
        {"fx/bomb_blast", C::kBombBlastSize, {}},
        {"fx/rush_flame", C::kRushFlameSize, C::kRushFlamePivot},
        {"fx/floor_flame", C::kFloorFlameSize, C::kFloorFlamePivot},
        {"fx/upgrade_burst", C::kUpgradeBurstSize, {}},
        {"fx/glow", C::kParticleSize, {}},
        {"piece/melon/3", C::kMelonPartSize, {}},
    };
    // Skittle sizes differ by kind, so these rows are built from the catalogue's own shapes. They
    // use a cracked stage, which has to keep the size given for the kind.
    for (int k = 0; k < C::kSkittleKinds; ++k)
        rows.push_back({"skittle/" + std::string(C::kSkittleKindNames[k]) + "/crack1_1", C::Skittle(k).size,
                        C::kSkittlePivot});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Engine::SpritePtr s = GameArt::Instance().Get(row.name);
        EXPECT_EQ(s->Width(), row.size.width);
        EXPECT_EQ(s->Height(), row.size.height);
        EXPECT_FLOAT_EQ(s->PivotX(), row.pivot.x);
        EXPECT_FLOAT_EQ(s->PivotY(), row.pivot.y);
    }
    // The fingertip really is where the hand's pivot is.
    const Engine::SpritePtr hand = GameArt::Instance().Get("ui/hand");
    // The pivot's y counts from the bottom and rows from the top, hence 1 - y. The added 3 moves
    // the sample three rows down from the pivot: a pivot y of 0.5 would give row 85 + 3 = 88. The
    // alpha there must exceed 0.9, so a pivot lying over empty space fails.
    EXPECT_GT(AlphaAt(*hand, static_cast<int>(C::kHandPivot.x * 140),
                      static_cast<int>((1 - C::kHandPivot.y) * 170) + 3),
              0.9f);
}

// A picture, not a flat box: it has transparent and opaque parts (or, for full-bleed art, many
// colours), and a cracked stage differs from the intact skittle.
TEST(GameArt, EverySpriteIsADrawnPicture) {
    const GameArt& art = GameArt::Instance();
    for (const std::string& name : art.Names()) {
        SCOPED_TRACE(name);
        const Engine::Sprite& s = *art.Get(name);
        std::set<Uint32> colours;
        int opaque = 0;
        // Looks at every second row and column, about a quarter of the pixels, which is enough for
        // these coarse checks and keeps the pass over all sprites short.
        for (int y = 0; y < s.Height(); y += 2)
            for (int x = 0; x < s.Width(); x += 2) {
                Uint32 p = PixelAt(s, x, y);
                // Alpha above 200 of 255 counts as opaque, so soft edges and faint glows do not
                // satisfy the check alone.
                if ((p >> 24) > 200) ++opaque;
                // Stops collecting at 64 colours to keep the set small; the check below needs only
                // 8.
                if (colours.size() < 64) colours.insert(p);
            }
        EXPECT_GT(opaque, 0);
        // The mask is excused from the colour count but must still have opaque pixels.
        if (name != "lane/mask") {
            EXPECT_GE(colours.size(), 8u);
        }
    }
    for (std::string_view kind : C::kSkittleKindNames) {
        const std::string base = "skittle/" + std::string(kind) + "/";
        const Engine::Sprite& intact = *art.Get(base + "intact");
        for (const char* stage : {"crack0_0", "crack0_1", "crack1_0", "crack1_1"}) {
            const Engine::Sprite& cracked = *art.Get(base + stage);
            int changed = 0;
            // Compares every pixel here, since a thin crack could slip between coarser samples.
            // Both pictures are read with the intact one's bounds, so the stages of a kind must
            // share one size.
            for (int y = 0; y < intact.Height(); ++y)
                for (int x = 0; x < intact.Width(); ++x)
                    changed += PixelAt(intact, x, y) != PixelAt(cracked, x, y);
            EXPECT_GT(changed, 40) << base << stage;
        }
    }
}

float Cross(C::Offset o, C::Offset a, C::Offset b) {
    // Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line
    // from o to a, zero when the three are in line. With y up, (0,0), (1,0), (0,1) gives 1, a
    // counter-clockwise turn.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The share of a sprite's drawn pixels inside a convex outline given relative to its pivot.
template <size_t N>
float ShareInside(const Engine::Sprite& s, const std::array<C::Offset, N>& points, int count) {
    // Both sums are weighted by alpha, so a half-transparent edge pixel counts for half and empty
    // background for nothing. Only the first count points are used, as the array may be larger
    // than the outline.
    float inside = 0, total = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const float a = AlphaAt(s, x, y);
            // Takes the pixel's centre and expresses it relative to the pivot with y up. In a 10
            // by 20 sprite with pivot (0.5, 0), pixel (0, 19) in the bottom left corner becomes
            // (-4.5, 0.5).
            const C::Offset p{static_cast<float>(x) + 0.5f - s.Width() * s.PivotX(),
                              s.Height() * (1 - s.PivotY()) - (static_cast<float>(y) + 0.5f)};
            // A point is inside when it is on the left of, or exactly on, each edge. This holds
            // only for convex outlines listed counter-clockwise; the modulo closes the outline
            // from the last point back to the first.
            bool in = true;
            for (int i = 0; i < count && in; ++i)
                in = Cross(points[i], points[(i + 1) % count], p) >= 0;
            total += a;
            if (in) inside += a;
        }
    // A fully transparent sprite gives 0 instead of dividing by zero, and so fails the callers'
    // 0.9 limit.
    return total > 0 ? inside / total : 0;
}

// The colliders are convex, counter-clockwise, inside the picture, and hold nearly all of the
// skittle's drawn pixels.
TEST(ArtCatalog, SkittleCollidersWrapTheirPictures) {
    for (int k = 0; k < C::kSkittleKinds; ++k) {
        const std::string kind(C::kSkittleKindNames[k]);
        SCOPED_TRACE(kind);
        const C::SkittleShape& shape = C::Skittle(k);
        const C::Outline& o = shape.collider;
        // These two stop the test at once, because the loop and ShareInside index the points by
        // count: fewer than three make no area, and more than the maximum would read past the
        // array.
        ASSERT_GE(o.count, 3);
        ASSERT_LE(o.count, C::kMaxOutlinePoints);
        for (int i = 0; i < o.count; ++i) {
            // Each three neighbouring corners, wrapping at the end, must turn strictly left. A
            // clockwise outline gives negative values, and a needless point on a straight edge
            // gives 0; both fail.
            EXPECT_GT(Cross(o.points[i], o.points[(i + 1) % o.count], o.points[(i + 2) % o.count]), 0) << i;
            // The bounds put the origin at the middle of the picture's bottom edge: x runs half a
            // width either way, y from 0 up to the height.
            EXPECT_LE(std::abs(o.points[i].x), shape.size.width / 2.0f);
            EXPECT_GE(o.points[i].y, 0);
            EXPECT_LE(o.points[i].y, shape.size.height);
        }
        EXPECT_GT(ShareInside(*GameArt::Instance().Get("skittle/" + kind + "/intact"), o.points, o.count),
                  0.9f);
    }
}

// Laid at their offsets, the pieces of every break template cover the intact skittle once.
TEST(ArtCatalog, BreakPiecesReassembleTheSkittle) {
    const GameArt& art = GameArt::Instance();
    for (const auto& set : C::kPieceSets) {
        const std::string kind(set.kind);
        const Engine::Sprite& whole = *art.Get("skittle/" + kind + "/intact");
        // The lookup by name has to agree with the table before its number is used to build sprite
        // names below.
        ASSERT_EQ(C::PieceTemplates(kind), set.templates);
        for (int t = 0; t < set.templates; ++t) {
            SCOPED_TRACE(kind + " " + std::to_string(t));
            const int count = C::PieceCount(kind, t);
            EXPECT_GE(count, 4);
            EXPECT_LE(count, C::kMaxPieces);
            // One entry per pixel of the intact skittle, row by row, collecting the alpha of the
            // pieces laid over it. It starts anew for each template, as each one has to cover the
            // skittle alone.
            std::vector<float> sum(static_cast<size_t>(whole.Width() * whole.Height()), 0.0f);
            for (int j = 0; j < count; ++j) {
                const Engine::Sprite& piece =
                    *art.Get("piece/" + kind + "/" + std::to_string(t) + "/" + std::to_string(j));
                const C::Size size = C::PieceSize(kind, t, j);
                ASSERT_EQ(piece.Width(), size.width);
                ASSERT_EQ(piece.Height(), size.height);
                const C::PieceShape collider = C::PieceCollider(kind, t, j);
                EXPECT_GT(ShareInside(piece, collider.points, collider.count), 0.9f) << j;
                // Gives the piece's centre, measured from the middle of the skittle's bottom edge
                // with y up. For a 60 by 100 skittle, a 20 by 30 piece at (10, 25) has left = 30 +
                // 10 - 10 = 30 and top = 100 - 25 - 15 = 60.
                const C::Offset at = C::PieceOffset(kind, t, j);
                // Top-left of the piece inside the skittle's picture.
                const float left = whole.Width() / 2.0f + at.x - size.width / 2.0f;
                const float top = whole.Height() - at.y - size.height / 2.0f;
                // The casts below drop fractions, so a piece must land on whole pixels. A width of
                // 21 in the example above would give left = 29.5 and stop the test here.
                ASSERT_FLOAT_EQ(left, std::round(left));
                ASSERT_FLOAT_EQ(top, std::round(top));
                // Adds the piece into the sum at its place. The index is not clipped, so offset
                // and size together have to keep the piece within the skittle's picture.
                for (int y = 0; y < size.height; ++y)
                    for (int x = 0; x < size.width; ++x)
                        sum[static_cast<size_t>((static_cast<int>(top) + y) * whole.Width() +
                                                static_cast<int>(left) + x)] += AlphaAt(piece, x, y);
            }
            float covered = 0, total = 0, doubled = 0;
            for (int y = 0; y < whole.Height(); ++y)
                for (int x = 0; x < whole.Width(); ++x) {
                    // Here a is the alpha the skittle has and s the alpha the pieces add up to.
                    // With a = 1, s = 0.4 adds 0.4 to covered and nothing to doubled, while s =
                    // 1.5 adds 1 and 0.5. Where a is 0, whatever the pieces draw goes into
                    // doubled, so spilling over the outline counts as well as overlap.
                    const float a = AlphaAt(whole, x, y), s = sum[static_cast<size_t>(y * whole.Width() + x)];
                    total += a;
                    covered += std::min(a, s);
                    doubled += std::max(0.0f, s - a);
                }
            // The limits leave room for blended pixels along the cuts: at least 95% of the skittle
            // is covered, and less than 3% is drawn in excess.
            EXPECT_GT(covered / total, 0.95f);
            EXPECT_LT(doubled / total, 0.03f);
        }
    }
    // A lookup that matches no kind or no template answers 0, so loops over pieces simply do not
    // run.
    EXPECT_EQ(C::PieceTemplates("bowling"), 0);
    EXPECT_EQ(C::PieceCount("bottle", 3), 0);
}

// The ball sits in the thrower's hand in every throw pose.
TEST(ArtCatalog, ThrowHandAnchorsAreOnTheHand) {
    for (int i = 0; i < C::kThrowerCount; ++i)
        for (int pose = 0; pose < C::kThrowPoses; ++pose) {
            const Engine::Sprite& s =
                *GameArt::Instance().Get("thrower/" + std::to_string(i) + "/throw_" + std::to_string(pose));
            const C::Offset hand = C::ThrowHand(i, pose);
            // Turns the hand's offset from the pivot into a pixel position. For a 100 by 200
            // sprite with pivot (0.5, 0), a hand at (20, 80) is pixel (70, 120).
            const int x = static_cast<int>(s.Width() * s.PivotX() + hand.x);
            const int y = static_cast<int>(s.Height() * (1 - s.PivotY()) - hand.y);
            // The position must be inside the picture before AlphaAt reads it, as that read has no
            // bounds check.
            ASSERT_GE(x, 0);
            ASSERT_LT(x, s.Width());
            ASSERT_GE(y, 0);
            ASSERT_LT(y, s.Height());
            EXPECT_GT(AlphaAt(s, x, y), 0.9f) << i << " " << pose;
        }
}

} // namespace
