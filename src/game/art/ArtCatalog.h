#pragma once

// Facts about the baked pictures that the lane, skittle, ball and thrower templates need.
//
// Units: design pixels (Engine::Sprite::kPixelsPerUnit per world unit). Points and offsets are
// relative to the sprite's pivot with x to the right and y UP, so dividing by kPixelsPerUnit gives
// local world coordinates directly.

#include <array>
#include <cstddef>
#include <string_view>

namespace ProjectApp::ArtCatalog {

struct Size {
    int width = 0, height = 0;
};
struct Pivot {
    float x = 0.5f, y = 0.5f; // 0 = left / bottom, 1 = right / top
};
struct Offset {
    float x = 0, y = 0;
};
// A convex outline wound counter-clockwise (y up), at most kMaxOutlinePoints points.
inline constexpr int kMaxOutlinePoints = 8;
struct Outline {
    int count = 0;
    std::array<Offset, kMaxOutlinePoints> points{};
};
// A pixel rectangle inside a sprite, top-left origin, y down (as the picture is stored).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// ---- Lane ---------------------------------------------------------------------------------------
inline constexpr Size kLaneSize{1080, 425};
inline constexpr int kLaneBackgrounds = 5; // "lane/bg_0" ... "lane/bg_4"
inline constexpr Size kLaneBackgroundSize{1080, 330};
inline constexpr Pivot kLaneBackgroundPivot{0.5f, 0};
inline constexpr Size kLaneFloorSize{1080, 95};
inline constexpr Pivot kLaneFloorPivot{0.5f, 1}; // the top edge is the rolling surface
inline constexpr Size kGatesSize{360, 300};      // "lane/gates" and "lane/mask"
inline constexpr Pivot kGatesPivot{0.5f, 0};
inline constexpr Size kDoorSize{1080, 425};
inline constexpr Pivot kDoorPivot{0.5f, 0};
inline constexpr Size kBallMachineSize{150, 170};
inline constexpr Pivot kBallMachinePivot{0.5f, 0};
// Where a fresh ball appears ("Point" under "BallPoint"): the mouth of the machine.
inline constexpr Offset kBallMachineExit{0, 58};
inline constexpr Size kSoonPlateSize{700, 150};
// The skittle area's opening in "lane/gates" (the arch's inner edge), relative to its pivot.
inline constexpr float kGatesInnerHalfWidth = 150;
inline constexpr float kGatesInnerHeight = 262;

// ---- UI -----------------------------------------------------------------------------------------
inline constexpr Size kButtonSize{300, 120};     // "ui/button_green|orange|blue|grey"
inline constexpr Size kSmallButtonSize{220, 96}; // "ui/button_small_green|grey"
inline constexpr Size kIconSize{64, 64};         // "ui/icon_*"
inline constexpr Size kCoinBigSize{120, 120};
inline constexpr Size kLevelPlateSize{320, 90};
inline constexpr Size kBarBackSize{600, 56};
inline constexpr Size kBarFillSize{592, 48}; // drawn with an Image fill amount, left to right
inline constexpr Size kLevelUpButtonSize{260, 110};
inline constexpr Size kPanelSize{900, 1000};
inline constexpr Size kCloseSize{90, 90};
inline constexpr Size kTopBarSize{1080, 200};
inline constexpr Pivot kTopBarPivot{0.5f, 1};
inline constexpr Size kNetDotSize{40, 40};
inline constexpr Size kSettingsButtonSize{110, 110}; // "ui/settings_button", a gear on a disc
inline constexpr Size kToggleSize{160, 160};         // "ui/sound_on|off", "ui/vibro_on|off"
inline constexpr Size kHandSize{140, 170};
// Cash rewards: "ui/cash_card" (a banknote, room for an amount in the middle), "ui/cash_icon",
// "ui/cash_pill" (the balance on the HUD; the right end is the cash-out arrow), "ui/cash_tick",
// "ui/cash_rays" (turns behind a new card), "ui/cash_collect_video" (kButtonSize).
inline constexpr Size kCashCardSize{400, 220};
inline constexpr Size kCashIconSize{96, 96};
inline constexpr Size kCashPillSize{330, 110};
inline constexpr Size kCashTickSize{96, 96};
inline constexpr Size kCashRaysSize{512, 512};
// The tutorial hand points up and to the left; its pivot is the fingertip, so placing the hand
// at a target puts the fingertip on it.
inline constexpr Pivot kHandPivot{36.0f / 140.0f, 1.0f - 8.0f / 170.0f};

// ---- Tutorial -----------------------------------------------------------------------------------
inline constexpr Size kBubbleSize{760, 420};    // "tutorial/bubble_left|right": the tail under that side
inline constexpr Size kTapRingSize{160, 160};   // "tutorial/ring"
inline constexpr Size kSwipeTrailSize{560, 90}; // "tutorial/trail", pointing right
// ---- Boosts -------------------------------------------------------------------------------------
inline constexpr Size kBadgeSize{180, 180};     // "ui/badge_rush|bomb|cup|boost"
inline constexpr Size kOfferRingSize{210, 210}; // drawn with a radial fill amount
inline constexpr Size kTimerPlateSize{250, 84};
inline constexpr Size kRushScreenSize{540, 960}; // stretched over the whole screen

// ---- Throwers -----------------------------------------------------------------------------------
inline constexpr int kThrowerCount = 4;
inline constexpr Size kThrowerSize{260, 420};
inline constexpr Pivot kThrowerPivot{0.5f, 0}; // between the feet; the character faces right
inline constexpr std::array<std::string_view, 8> kThrowerPoses{"idle_0",  "idle_1", "throw_0", "throw_1",
                                                               "throw_2", "win_0",  "win_1",   "silhouette"};
inline constexpr int kThrowPoses = 3; // "throw_0" wind-up, "throw_1" swing, "throw_2" release
// The centre of the ball in the throwing hand, per throw pose, relative to the feet.
// Every character shares the skeleton, so the anchors are the same for all four.
inline constexpr std::array<Offset, kThrowPoses> kThrowHand{{{-68, 170}, {56, 84}, {104, 196}}};
inline constexpr Offset ThrowHand(int /*thrower*/, int pose) {
    return kThrowHand[pose];
}

// ---- Balls --------------------------------------------------------------------------------------
inline constexpr int kBallKinds = 6; // "ball/0" ... "ball/5"
inline constexpr Size kBallSize{100, 100};
inline constexpr float kBallRadius = 48;       // collider radius in pixels
inline constexpr Size kBombBallSize{110, 110}; // "ball/bomb": the body is a disc of kBallRadius
// at the sprite centre shifted down by this much (the fuse sticks out at the top right)
inline constexpr Offset kBombBallBodyCentre{-4, -6};

// ---- Skittles -----------------------------------------------------------------------------------
// Kinds in the order of the gameplay's skittle type numbers (0 ... 12).
inline constexpr int kSkittleKinds = 13;
inline constexpr std::array<std::string_view, kSkittleKinds> kSkittleKindNames{
    "bowling", "bottle", "melon", "bank",   "burger", "dynamite", "phone",
    "bear",    "vine",   "bulb",  "barrel", "cup",    "bomb"};
inline constexpr int kFirstBonusKind = 10; // barrel, cup, bomb
inline constexpr Pivot kSkittlePivot{0.5f, 0};
inline constexpr int kCrackStages = 2;   // "crack0_*", "crack1_*"
inline constexpr int kCrackVariants = 2; // "crack{s}_0", "crack{s}_1"

struct SkittleShape {
    Size size;
    Outline collider;
};

inline constexpr std::array<SkittleShape, kSkittleKinds> kSkittleShapes{{
    // bowling pin
    {{70, 170}, {8, {{{-15, 0}, {15, 0}, {31, 46}, {14, 146}, {6, 167}, {-6, 167}, {-14, 146}, {-31, 46}}}}},
    // bottle
    {{70, 180}, {8, {{{-27, 0}, {27, 0}, {30, 8}, {30, 100}, {10, 176}, {-10, 176}, {-30, 100}, {-30, 8}}}}},
    // melon
    {{110, 120}, {8, {{{-24, 0}, {24, 0}, {50, 26}, {53, 62}, {38, 106}, {-38, 106}, {-53, 62}, {-50, 26}}}}},
    // piggy bank
    {{110, 120}, {8, {{{-36, 0}, {36, 0}, {52, 34}, {52, 72}, {30, 108}, {-30, 108}, {-53, 72}, {-53, 34}}}}},
    // burger
    {{110, 120}, {8, {{{-44, 0}, {44, 0}, {53, 14}, {53, 66}, {36, 108}, {-36, 108}, {-53, 66}, {-53, 14}}}}},
    // dynamite bundle
    {{90, 150}, {6, {{{-42, 0}, {42, 0}, {42, 116}, {18, 146}, {-18, 146}, {-42, 116}}}}},
    // phone
    {{80, 150}, {8, {{{-30, 0}, {30, 0}, {37, 8}, {37, 140}, {30, 148}, {-30, 148}, {-37, 140}, {-37, 8}}}}},
    // teddy bear
    {{100, 140}, {8, {{{-30, 0}, {30, 0}, {46, 22}, {44, 78}, {26, 136}, {-26, 136}, {-44, 78}, {-46, 22}}}}},
    // vine in a pot
    {{90, 170},
     {8, {{{-26, 0}, {26, 0}, {35, 56}, {42, 110}, {20, 166}, {-20, 166}, {-42, 110}, {-35, 56}}}}},
    // light bulb
    {{80, 140}, {8, {{{-8, 1}, {8, 1}, {17, 9}, {38, 84}, {26, 126}, {-26, 126}, {-38, 84}, {-17, 9}}}}},
    // barrel
    {{130, 160}, {8, {{{-48, 0}, {48, 0}, {60, 40}, {62, 80}, {58, 120}, {-58, 120}, {-62, 80}, {-60, 40}}}}},
    // trophy cup
    {{130, 170}, {6, {{{-36, 0}, {36, 0}, {62, 96}, {62, 166}, {-62, 166}, {-62, 96}}}}},
    // bomb
    {{130, 150}, {8, {{{-30, 0}, {30, 0}, {56, 28}, {60, 62}, {44, 106}, {-44, 106}, {-60, 62}, {-56, 28}}}}},
}};

constexpr int SkittleKindIndex(std::string_view kind) {
    for (int i = 0; i < kSkittleKinds; ++i)
        if (kSkittleKindNames[i] == kind) return i;
    return -1;
}
constexpr const SkittleShape& Skittle(int kind) {
    return kSkittleShapes[kind];
}

// ---- Break pieces -------------------------------------------------------------------------------
// A broken skittle falls apart into convex pieces cut from its own picture: each piece sprite
// ("piece/{kind}/{t}/{j}") has pivot (0.5, 0.5), and placed at PieceOffset from the skittle's
// pivot the pieces of one template t reassemble the intact skittle.
inline constexpr int kMaxPieces = 7;

// Cuts in the unit square of the skittle's picture (u to the right, v up), tiling it.
struct Cell {
    int count = 0;
    std::array<Offset, 5> points{};
};
struct CutPattern {
    int count = 0;
    std::array<Cell, kMaxPieces> cells{};
};

namespace Detail {
inline constexpr CutPattern kCut4{4,
                                  {{{4, {{{0, 0}, {0.55f, 0}, {0.45f, 0.5f}, {0, 0.56f}}}},
                                    {4, {{{0.55f, 0}, {1, 0}, {1, 0.46f}, {0.45f, 0.5f}}}},
                                    {4, {{{0, 0.56f}, {0.45f, 0.5f}, {0.62f, 1}, {0, 1}}}},
                                    {4, {{{0.45f, 0.5f}, {1, 0.46f}, {1, 1}, {0.62f, 1}}}}}}};
// Horizontal layers: a burger's buns, patty and greens.
inline constexpr CutPattern kLayers5{5,
                                     {{{4, {{{0, 0}, {1, 0}, {1, 0.2f}, {0, 0.2f}}}},
                                       {4, {{{0, 0.2f}, {1, 0.2f}, {1, 0.37f}, {0, 0.37f}}}},
                                       {4, {{{0, 0.37f}, {1, 0.37f}, {1, 0.47f}, {0, 0.47f}}}},
                                       {4, {{{0, 0.47f}, {1, 0.47f}, {1, 0.57f}, {0, 0.57f}}}},
                                       {4, {{{0, 0.57f}, {1, 0.57f}, {1, 1}, {0, 1}}}}}}};
inline constexpr CutPattern kCut5{5,
                                  {{{4, {{{0, 0}, {0.5f, 0}, {0.42f, 0.36f}, {0, 0.4f}}}},
                                    {4, {{{0.5f, 0}, {1, 0}, {1, 0.34f}, {0.42f, 0.36f}}}},
                                    {4, {{{0, 0.4f}, {0.42f, 0.36f}, {0.56f, 0.7f}, {0, 0.72f}}}},
                                    {4, {{{0.42f, 0.36f}, {1, 0.34f}, {1, 0.68f}, {0.56f, 0.7f}}}},
                                    {5, {{{0, 0.72f}, {0.56f, 0.7f}, {1, 0.68f}, {1, 1}, {0, 1}}}},
                                    {}}}};
inline constexpr CutPattern kCut6{6,
                                  {{{4, {{{0, 0}, {0.46f, 0}, {0.4f, 0.34f}, {0, 0.3f}}}},
                                    {4, {{{0.46f, 0}, {1, 0}, {1, 0.36f}, {0.4f, 0.34f}}}},
                                    {4, {{{0, 0.3f}, {0.4f, 0.34f}, {0.58f, 0.64f}, {0, 0.62f}}}},
                                    {4, {{{0.4f, 0.34f}, {1, 0.36f}, {1, 0.66f}, {0.58f, 0.64f}}}},
                                    {4, {{{0, 0.62f}, {0.58f, 0.64f}, {0.44f, 1}, {0, 1}}}},
                                    {4, {{{0.58f, 0.64f}, {1, 0.66f}, {1, 1}, {0.44f, 1}}}},
                                    {}}}};
inline constexpr CutPattern kCut7{7,
                                  {{{4, {{{0, 0}, {0.38f, 0}, {0.34f, 0.28f}, {0, 0.26f}}}},
                                    {4, {{{0.38f, 0}, {1, 0}, {1, 0.24f}, {0.34f, 0.28f}}}},
                                    {4, {{{0, 0.26f}, {0.34f, 0.28f}, {0.52f, 0.5f}, {0, 0.52f}}}},
                                    {4, {{{0.34f, 0.28f}, {1, 0.24f}, {1, 0.48f}, {0.52f, 0.5f}}}},
                                    {4, {{{0, 0.52f}, {0.52f, 0.5f}, {0.4f, 0.76f}, {0, 0.78f}}}},
                                    {4, {{{0.52f, 0.5f}, {1, 0.48f}, {1, 0.74f}, {0.4f, 0.76f}}}},
                                    {5, {{{0, 0.78f}, {0.4f, 0.76f}, {1, 0.74f}, {1, 1}, {0, 1}}}}}}};
} // namespace Detail

struct PieceSet {
    std::string_view kind;
    int templates = 0;
    std::array<const CutPattern*, 3> cuts{};
};

inline constexpr std::array<PieceSet, 7> kPieceSets{{
    {"bottle", 3, {&Detail::kCut5, &Detail::kCut6, &Detail::kCut7}},
    {"burger", 1, {&Detail::kLayers5}},
    {"dynamite", 3, {&Detail::kCut4, &Detail::kCut5, &Detail::kCut6}},
    {"phone", 2, {&Detail::kCut4, &Detail::kCut6}},
    {"bear", 2, {&Detail::kCut5, &Detail::kCut7}},
    {"vine", 2, {&Detail::kCut4, &Detail::kCut6}},
    {"bulb", 2, {&Detail::kCut5, &Detail::kCut7}},
}};

constexpr const PieceSet* FindPieceSet(std::string_view kind) {
    for (const PieceSet& s : kPieceSets)
        if (s.kind == kind) return &s;
    return nullptr;
}
// Break templates of a kind ("piece/{kind}/{t}/..." for t < PieceTemplates); 0 for kinds that do
// not shatter.
constexpr int PieceTemplates(std::string_view kind) {
    const PieceSet* s = FindPieceSet(kind);
    return s ? s->templates : 0;
}
constexpr int PieceCount(std::string_view kind, int t) {
    const PieceSet* s = FindPieceSet(kind);
    return s && t >= 0 && t < s->templates ? s->cuts[t]->count : 0;
}

namespace Detail {
constexpr int Floor(float v) {
    int i = static_cast<int>(v);
    return static_cast<float>(i) > v ? i - 1 : i;
}
constexpr int Ceil(float v) {
    int i = static_cast<int>(v);
    return static_cast<float>(i) < v ? i + 1 : i;
}
// One half-plane step of Sutherland-Hodgman: keeps the part of poly left of a->b.
template <std::size_t N>
constexpr int ClipEdge(const std::array<Offset, N>& in, int n, Offset a, Offset b,
                       std::array<Offset, N>& out) {
    auto side = [&](Offset p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        Offset p = in[i], q = in[(i + 1) % n];
        float sp = side(p), sq = side(q);
        if (sp >= 0 && m < static_cast<int>(N)) out[m++] = p;
        if ((sp >= 0) != (sq >= 0) && m < static_cast<int>(N)) {
            float t = sp / (sp - sq);
            out[m++] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        }
    }
    return m;
}
} // namespace Detail

// The outline of piece j of template t, in pixels relative to the skittle's pivot (y up): the cut
// cell clipped to the skittle's collider, so it is convex (it may have more than 8 points).
struct PieceShape {
    int count = 0;
    std::array<Offset, 16> points{};
};
constexpr PieceShape PieceOutline(std::string_view kind, int t, int j) {
    PieceShape shape;
    const PieceSet* s = FindPieceSet(kind);
    if (!s || t < 0 || t >= s->templates || j < 0 || j >= s->cuts[t]->count) return shape;
    const SkittleShape& sk = kSkittleShapes[SkittleKindIndex(kind)];
    const Cell& cell = s->cuts[t]->cells[j];
    std::array<Offset, 16> a{}, b{};
    const float w = static_cast<float>(sk.size.width), h = static_cast<float>(sk.size.height);
    for (int i = 0; i < cell.count; ++i)
        a[i] = {(cell.points[i].x - 0.5f) * w, cell.points[i].y * h};
    int n = cell.count;
    for (int e = 0; e < sk.collider.count && n > 0; ++e) {
        n = Detail::ClipEdge(a, n, sk.collider.points[e], sk.collider.points[(e + 1) % sk.collider.count], b);
        a = b;
    }
    shape.count = n;
    shape.points = a;
    return shape;
}

// The piece sprite's rectangle inside the skittle's picture (its size is the piece sprite size).
constexpr PixelRect PieceRect(std::string_view kind, int t, int j) {
    PieceShape shape = PieceOutline(kind, t, j);
    if (shape.count == 0) return {};
    const SkittleShape& sk = kSkittleShapes[SkittleKindIndex(kind)];
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < shape.count; ++i) {
        const Offset p = shape.points[i];
        minX = p.x < minX ? p.x : minX;
        maxX = p.x > maxX ? p.x : maxX;
        minY = p.y < minY ? p.y : minY;
        maxY = p.y > maxY ? p.y : maxY;
    }
    // To picture pixels (pivot at the bottom centre, y down), with a pixel of room for the edge.
    const float half = static_cast<float>(sk.size.width) / 2, h = static_cast<float>(sk.size.height);
    int x0 = Detail::Floor(minX + half) - 1, x1 = Detail::Ceil(maxX + half) + 1;
    int y0 = Detail::Floor(h - maxY) - 1, y1 = Detail::Ceil(h - minY) + 1;
    x0 = x0 < 0 ? 0 : x0;
    y0 = y0 < 0 ? 0 : y0;
    x1 = x1 > sk.size.width ? sk.size.width : x1;
    y1 = y1 > sk.size.height ? sk.size.height : y1;
    return {x0, y0, x1 - x0, y1 - y0};
}
constexpr Size PieceSize(std::string_view kind, int t, int j) {
    PixelRect r = PieceRect(kind, t, j);
    return {r.width, r.height};
}
// Where piece j's pivot (its centre) sits relative to the skittle's pivot, y up.
constexpr Offset PieceOffset(std::string_view kind, int t, int j) {
    PixelRect r = PieceRect(kind, t, j);
    const SkittleShape& sk = kSkittleShapes[SkittleKindIndex(kind)];
    return {static_cast<float>(r.x) + static_cast<float>(r.width) / 2 - static_cast<float>(sk.size.width) / 2,
            static_cast<float>(sk.size.height) -
                (static_cast<float>(r.y) + static_cast<float>(r.height) / 2)};
}

// The piece's collider: its outline relative to the piece's own pivot (y up).
constexpr PieceShape PieceCollider(std::string_view kind, int t, int j) {
    PieceShape shape = PieceOutline(kind, t, j);
    const Offset at = PieceOffset(kind, t, j);
    for (int i = 0; i < shape.count; ++i)
        shape.points[i] = {shape.points[i].x - at.x, shape.points[i].y - at.y};
    return shape;
}

// Melon parts ("piece/melon/{j}"): rind wedges and red chunks, each thrown from one part point.
inline constexpr int kMelonParts = 6;
inline constexpr Size kMelonPartSize{56, 48};
// The part points of the melon's break template, relative to the melon skittle's pivot.
inline constexpr std::array<Offset, kMelonParts> kMelonPartPoints{
    {{-28, 28}, {28, 28}, {-36, 64}, {36, 64}, {-18, 94}, {18, 94}}};

// ---- Effects ------------------------------------------------------------------------------------
// "fx/spark|star|smoke|flame|coin|shard|glow", and for the kinds' own bursts "fx/leaf" (vine),
// "fx/fluff" (bear stuffing) and "fx/crumb" (burger bun).
inline constexpr Size kParticleSize{64, 64};
inline constexpr Size kConfettiSize{24, 36}; // "fx/confetti_0" ... "fx/confetti_3"
inline constexpr int kConfettiKinds = 4;
inline constexpr Size kBombBlastSize{300, 300};
inline constexpr Size kRushFlameSize{160, 90};
inline constexpr Pivot kRushFlamePivot{1, 0.5f}; // the ball sits at the flame's head
inline constexpr Size kFloorFlameSize{1080, 80};
inline constexpr Pivot kFloorFlamePivot{0.5f, 0};
inline constexpr Size kUpgradeBurstSize{200, 200};

} // namespace ProjectApp::ArtCatalog
