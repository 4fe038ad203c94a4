/*
 * Bakes the sprites of the throwing characters, one job for each pairing of an entry in kLooks
 * with a pose name of the art catalogue. A job turns the pose index into a Pose of body offset,
 * lean and hand and foot targets, and Character draws the figure from that and the Look, which
 * supplies colours, hair style and glasses. Limbs are solved as two bones: Reach pulls a target
 * within the limb's length, Joint finds the elbow or knee, and Limb paints it. Depth is only
 * painting order, so Character and Head draw from back to front.
 */
#include "game/art/ArtCatalog.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtTools.h"
#include "game/art/Palette.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ProjectApp::Art {
namespace {

using namespace Palette;
namespace C = ArtCatalog;

enum class Hair { Cap, Ponytail, Beard, Curls };

// kLooks fills this by position, so a new or moved field must be matched in each of its rows. For
// Hair::Cap the hair colour paints the cap itself, which is why the first row has kRed there.
struct Look {
    Color skin, shirt, pants, shoes, hair;
    Hair style;
    bool glasses;
};
// The position in this table is the number in the sprite name "thrower/<index>/<pose>", so
// reordering the rows swaps characters. If kThrowerCount grew without a new row here, the extra
// entry would compile, with the cap style and no glasses.
constexpr Look kLooks[C::kThrowerCount] = {
    {Color::FromBytes(255, 214, 178), kBlue, Color::FromBytes(70, 80, 130), kRed, kRed, Hair::Cap, false},
    {Color::FromBytes(246, 196, 160), kPurple, Color::FromBytes(60, 170, 190), kWhite,
     Color::FromBytes(240, 150, 60), Hair::Ponytail, false},
    {Color::FromBytes(210, 150, 110), kGreen, Color::FromBytes(120, 80, 60), kCharcoal,
     Color::FromBytes(90, 56, 40), Hair::Beard, false},
    {Color::FromBytes(150, 100, 70), kOrange, Color::FromBytes(80, 60, 110), kTeal,
     Color::FromBytes(40, 30, 40), Hair::Curls, true},
};

enum class Face { Smile, Focus, Cheer };

// A pose: body offset and lean, where both hands and both feet go, and the face.
struct Pose {
    // Moves the hip, and with it the torso, shoulders and head. The feet are absolute canvas
    // positions and stay put, so a positive value bends the knees.
    float dy = 0;   // body lowered (crouch) or raised (jump), pixels down
    float lean = 0; // degrees, forward (to the right) is positive
    // Targets in canvas pixels, y down. They do not follow dy or lean, and a target beyond the
    // limb's length is pulled in by Reach.
    Point frontHand, backHand;
    Point frontFoot{148, 404}, backFoot{108, 404};
    Face face = Face::Smile;
    // Scales the heights of the shoulders, neck and head above the hip: at 1.03 the head centre
    // sits 154.5 above it instead of 150.
    float squash = 1;       // breathing
    bool elbowsOut = false; // arms raised: elbows bend away from the head
};

// The hip of the standing figure; the shoulders and head turn about it.
constexpr float kHipX = 130, kHipY = 258;
constexpr float kUpperArm = 62, kLowerArm = 62, kThigh = 74, kShin = 74;

// The feet pivot is at the bottom centre; the throw-hand anchors are given relative to it, y up.
Point FromAnchor(C::Offset o) {
    return {static_cast<float>(C::kThrowerSize.width) / 2 + o.x,
            static_cast<float>(C::kThrowerSize.height) - o.y};
}

// The case numbers follow the order of C::kThrowerPoses, because ThrowerJobs passes its position
// in that list straight in. A pose inserted in the catalogue needs its case at the same place,
// otherwise the later names get the wrong figure; an index above 5 falls through to the hop.
Pose PoseFor(int index) {
    Pose p;
    switch (index) {
    case 0: // idle_0
        p.frontHand = {170, 300};
        p.backHand = {94, 300};
        break;
    case 1: // idle_1, breathing in
        p.dy = -3;
        p.squash = 1.03f;
        p.frontHand = {172, 296};
        p.backHand = {92, 296};
        break;
    case 2: // throw_0, wind-up
        p.lean = 8;
        // The three throw poses take the hand from the catalogue's anchors, so the drawn fist and
        // the anchor agree as long as the anchor lies within 123.5 px of the front shoulder.
        p.frontHand = FromAnchor(C::kThrowHand[0]);
        p.backHand = {200, 236};
        p.frontFoot = {168, 404};
        p.backFoot = {96, 404};
        p.face = Face::Focus;
        break;
    case 3: // throw_1, swing
        p.dy = 30;
        p.lean = 25;
        p.frontHand = FromAnchor(C::kThrowHand[1]);
        p.backHand = {92, 250};
        p.frontFoot = {190, 404};
        p.backFoot = {80, 404};
        p.face = Face::Focus;
        break;
    case 4: // throw_2, release and follow-through
        p.dy = 6;
        p.lean = 12;
        p.frontHand = FromAnchor(C::kThrowHand[2]);
        p.backHand = {84, 268};
        p.frontFoot = {180, 404};
        p.backFoot = {96, 396};
        p.face = Face::Smile;
        break;
    case 5: // win_0
        p.frontHand = {214, 90};
        p.backHand = {52, 96};
        p.face = Face::Cheer;
        p.elbowsOut = true;
        break;
    default: // win_1, a hop
        // The hip rises by 16 and the feet by 12 and 18 from their usual 404. Character keeps the
        // ground shadow where it is, which is what makes the figure look airborne.
        p.dy = -16;
        p.frontHand = {206, 70};
        p.backHand = {60, 76};
        p.frontFoot = {150, 392};
        p.backFoot = {106, 386};
        p.face = Face::Cheer;
        p.elbowsOut = true;
        break;
    }
    return p;
}

// Two-bone reach: the joint between root and target, bending to the side given by `bend`.
Point Joint(Point root, Point target, float l1, float l2, float bend) {
    float dx = target.x - root.x, dy = target.y - root.y;
    // The lower bound keeps the division below away from zero when root and target coincide; the
    // upper one keeps the limb a little short of straight.
    float d = std::clamp(std::hypot(dx, dy), 1.0f, l1 + l2 - 0.5f);
    // Law of cosines: `a` is the angle at the root between the line to the target and the first
    // bone. For the front leg of idle_0 the hip is (144, 264) and the foot (148, 404), so d is
    // about 140.1 and a about 18.9 degrees. The line points at 88.4 degrees, bend -1 gives 69.5,
    // and the knee lands near (169.9, 333.3), to the right of the leg.
    float a = std::acos(std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f));
    float base = std::atan2(dy, dx) + bend * a;
    return {root.x + std::cos(base) * l1, root.y + std::sin(base) * l1};
}

// Returns the target unchanged when it is near enough, which includes a distance of zero, so the
// division only happens with d above length. A farther target is moved back along the same
// direction.
Point Reach(Point root, Point target, float length) {
    float dx = target.x - root.x, dy = target.y - root.y, d = std::hypot(dx, dy);
    if (d <= length) return target;
    return {root.x + dx / d * length, root.y + dy / d * length};
}

// Both bones are outlined before either is filled, so no ink line is left across the joint. The
// upper bone is filled last and overlaps the lower one, as a sleeve does over a forearm.
void Limb(Canvas& c, Point a, Point joint, Point b, float radius, const Color& upper, const Color& lower) {
    Path first = Capsule(a, joint, radius), second = Capsule(joint, b, radius * 0.92f);
    c.Stroke(first, 8, kInk);
    c.Stroke(second, 8, kInk);
    c.Fill(second, lower);
    c.Fill(first, upper);
}

void Arm(Canvas& c, const Look& look, Point shoulder, Point hand, float bend) {
    // The hand is replaced by the reachable point before anything is drawn, so the fist stays on
    // the end of the arm. In idle_0 the front shoulder is (146, 172) and the target (170, 300) is
    // 130.2 away, over the limit of 123.5, so the fist is drawn near (168.8, 293.4). The same 0.5
    // is held back in Joint, which keeps the two in agreement.
    hand = Reach(shoulder, hand, kUpperArm + kLowerArm - 0.5f);
    Point elbow = Joint(shoulder, hand, kUpperArm, kLowerArm, bend);
    Limb(c, shoulder, elbow, hand, 12, look.shirt, look.skin);
    Path fist = Path::Circle(hand.x, hand.y, 15);
    c.Fill(fist, Paint::Radial({hand.x - 5, hand.y - 5}, 20, Lighter(look.skin, 0.25f), look.skin));
    c.Stroke(fist, 4, kInk);
}

void Leg(Canvas& c, const Look& look, Point hip, Point foot) {
    foot = Reach(hip, foot, kThigh + kShin - 0.5f);
    Point knee = Joint(hip, foot, kThigh, kShin, -1); // knees bend forward (to the right)
    Limb(c, hip, knee, foot, 15, look.pants, look.pants);
    Path shoe;
    shoe.MoveTo(foot.x - 18, foot.y + 12)
        .LineTo(foot.x - 18, foot.y - 4)
        .QuadTo(foot.x - 12, foot.y - 12, foot.x + 4, foot.y - 10)
        .CubicTo(foot.x + 22, foot.y - 8, foot.x + 32, foot.y, foot.x + 32, foot.y + 12)
        .Close();
    Toon(c, shoe, look.shoes, 4, {foot.x, foot.y - 12}, {foot.x, foot.y + 12});
    // The pale sole fills the lowest 5 px of the shoe, from foot.y + 7 to foot.y + 12, over its
    // full width of 50. A foot target is therefore 12 px above the ground line.
    c.Fill(Path::Rect(foot.x - 18, foot.y + 7, 50, 5), Color(1, 1, 1, 0.6f));
}

// The hair is split in two: the parts that hang behind are painted before the head, the rest after
// it and before the face. A style with a part in both places needs both branches kept in step.
void Head(Canvas& c, const Look& look, const Pose& pose, Point centre) {
    const float r = 50;
    const float x = centre.x, y = centre.y;
    // Hair behind the head.
    if (look.style == Hair::Ponytail) {
        Path tail;
        tail.MoveTo(x - 40, y - 20)
            .CubicTo(x - 90, y - 10, x - 80, y + 50, x - 60, y + 62)
            .CubicTo(x - 60, y + 30, x - 40, y + 10, x - 30, y + 4)
            .Close();
        Toon(c, tail, look.hair, 4, {x - 80, y - 20}, {x - 40, y + 60});
    }
    if (look.style == Hair::Curls)
        for (int i = 0; i < 9; ++i) {
            // With y down, angles between pi and two pi lie above the centre. Nine steps of 0.36
            // from 3.4 end at 6.28, so the curls run from the left, over the top, to the right.
            float a = 3.4f + static_cast<float>(i) * 0.36f;
            Path curl = Path::Circle(x + std::cos(a) * r * 0.92f, y + std::sin(a) * r * 0.92f, 20);
            Toon(c, curl, look.hair, 4);
        }
    Path ear = Path::Ellipse(x - 22, y + 4, 11, 14);
    Path head = Path::Circle(x, y, r);
    c.Fill(head,
           Paint::Radial({x - 10, y - 18}, r * 1.4f, Lighter(look.skin, 0.25f), Darker(look.skin, 0.12f)));
    c.Stroke(head, 5, kInk);
    Toon(c, ear, look.skin, 4);
    c.Stroke(Path().MoveTo(x - 24, y - 2).QuadTo(x - 18, y + 4, x - 24, y + 10), 2.5f, kInkSoft);
    // Hair on top.
    switch (look.style) {
    case Hair::Cap: {
        Path cap;
        cap.MoveTo(x - r - 2, y - 6)
            .CubicTo(x - r, y - r * 1.35f, x + r, y - r * 1.35f, x + r + 2, y - 10)
            .Close();
        Toon(c, cap, look.hair, 4, {x, y - r}, {x, y});
        Path brim;
        brim.MoveTo(x + 20, y - 14)
            .QuadTo(x + 60, y - 20, x + 76, y - 6)
            .QuadTo(x + 50, y - 2, x + 20, y - 4)
            .Close();
        Toon(c, brim, Darker(look.hair, 0.15f), 4);
        c.FillCircle(x - 6, y - r + 4, 5, Lighter(look.hair, 0.3f));
        Path badge = Star(x + 4, y - 28, 10, 4.5f);
        c.Fill(badge, kYellow);
        break;
    }
    case Hair::Ponytail: {
        Path fringe;
        fringe.MoveTo(x - r - 3, y + 4)
            .CubicTo(x - r - 4, y - r * 1.3f, x + r + 6, y - r * 1.4f, x + r + 2, y - 8)
            .QuadTo(x + 30, y - 30, x + 6, y - 26)
            .QuadTo(x - 20, y - 24, x - 30, y + 6)
            .Close();
        Toon(c, fringe, look.hair, 4, {x, y - r}, {x, y});
        // Both triangles have a corner at (x - 30, y - 24), the knot of the bow, and are joined in
        // one path so that they are shaded as one shape.
        Path bow = Path::Polygon({{x - 44, y - 34}, {x - 30, y - 24}, {x - 44, y - 14}});
        bow.Append(Path::Polygon({{x - 16, y - 38}, {x - 30, y - 24}, {x - 18, y - 12}}));
        Toon(c, bow, kPink, 3);
        break;
    }
    case Hair::Beard: {
        Path top;
        top.MoveTo(x - r, y - 4)
            .CubicTo(x - r, y - r * 1.3f, x + r, y - r * 1.3f, x + r, y - 14)
            .QuadTo(x + 10, y - 32, x - 30, y - 20)
            .Close();
        Toon(c, top, look.hair, 4);
        // The beard goes on before the face is drawn, otherwise it would cover the mouth and
        // cheeks.
        Path beard;
        beard.MoveTo(x - 30, y + 6)
            .CubicTo(x - 30, y + 64, x + 50, y + 64, x + 50, y + 4)
            .QuadTo(x + 30, y + 22, x + 10, y + 20)
            .QuadTo(x - 10, y + 20, x - 30, y + 6)
            .Close();
        Toon(c, beard, look.hair, 4);
        break;
    }
    case Hair::Curls:
        for (int i = 0; i < 6; ++i) {
            // A shorter arc than the curls behind, 3.7 to 5.8, on a smaller radius, so these lie
            // on the forehead in front of the head's outline.
            float a = 3.7f + static_cast<float>(i) * 0.42f;
            Path curl = Path::Circle(x + std::cos(a) * r * 0.8f, y + std::sin(a) * r * 0.8f, 17);
            Toon(c, curl, look.hair, 4);
        }
        break;
    }
    // Face, looking to the right.
    const float ex = x + 14, ey = y + 2;
    if (pose.face == Face::Cheer) {
        for (float dx : {0.0f, 24.0f})
            c.Stroke(Path().MoveTo(ex + dx - 6, ey + 2).QuadTo(ex + dx, ey - 8, ex + dx + 6, ey + 2), 4,
                     kInk);
    } else {
        for (float dx : {0.0f, 24.0f}) {
            c.Fill(Path::Ellipse(ex + dx, ey, 5.5f, pose.face == Face::Focus ? 5.0f : 7.5f), kInk);
            c.FillCircle(ex + dx + 2, ey - 3, 2, kWhite);
        }
        if (pose.face == Face::Focus)
            for (float dx : {0.0f, 24.0f})
                c.Stroke(Path().MoveTo(ex + dx - 8, ey - 14).LineTo(ex + dx + 7, ey - 10), 3.5f, kInk);
    }
    // The rims have radius 11 and centres 24 apart, which leaves a gap of 2, less than the stroke
    // of 3.5. They touch, and no separate bridge is needed.
    if (look.glasses)
        for (float dx : {0.0f, 24.0f})
            c.Stroke(Path::Circle(ex + dx, ey, 11), 3.5f, kInk);
    c.Fill(Path::Ellipse(ex - 6, ey + 16, 7, 4.5f), Color(1, 0.4f, 0.45f, 0.45f));
    c.Fill(Path::Ellipse(ex + 34, ey + 16, 6, 4.5f), Color(1, 0.4f, 0.45f, 0.45f));
    Path nose = Path::Ellipse(ex + 40, ey + 8, 7, 6);
    Toon(c, nose, Darker(look.skin, 0.05f), 3);
    if (pose.face == Face::Cheer) {
        Path mouth;
        mouth.MoveTo(ex - 2, ey + 22)
            .QuadTo(ex + 18, ey + 24, ex + 32, ey + 20)
            .QuadTo(ex + 16, ey + 46, ex - 2, ey + 22)
            .Close();
        Toon(c, mouth, kRedDark, 3);
        c.Fill(Path::Ellipse(ex + 15, ey + 32, 7, 4), kPink);
    } else if (pose.face == Face::Focus) {
        c.Stroke(Path().MoveTo(ex + 6, ey + 28).QuadTo(ex + 16, ey + 24, ex + 28, ey + 26), 3.5f, kInk);
    } else {
        c.Stroke(Path().MoveTo(ex + 2, ey + 24).QuadTo(ex + 16, ey + 36, ex + 30, ey + 22), 3.5f, kInk);
    }
}

void Character(Canvas& c, const Look& look, const Pose& pose) {
    const Point hip{kHipX, kHipY + pose.dy};
    // Moves the hip to the origin, rotates, and moves it back, so the hip itself stays fixed. The
    // legs start from the unturned hip: only the upper body leans.
    const Xform turn =
        Xform::Translate(hip.x, hip.y) * Xform::Rotate(pose.lean) * Xform::Translate(-hip.x, -hip.y);
    const Point frontShoulder = turn.Apply({kHipX + 16, kHipY + pose.dy - 86 * pose.squash});
    const Point backShoulder = turn.Apply({kHipX - 20, kHipY + pose.dy - 88 * pose.squash});
    const Point neck = turn.Apply({kHipX + 2, kHipY + pose.dy - 104 * pose.squash});
    const Point headCentre = turn.Apply({kHipX + 4, kHipY + pose.dy - 150 * pose.squash});

    SoftShadow(c, 128, 410, 78, 9, 0.45f);
    // The sign picks the side of the elbow relative to the line from shoulder to hand. That side
    // flips when the hand is above the shoulder, so raised arms need the opposite sign; the front
    // arm takes the negative of the back arm's, and the elbows point apart.
    const float bend = pose.elbowsOut ? -1.0f : 1.0f;
    Arm(c, look, backShoulder, pose.backHand, bend);
    Leg(c, look, {hip.x - 14, hip.y + 6}, pose.backFoot);
    Leg(c, look, {hip.x + 14, hip.y + 6}, pose.frontFoot);
    // Torso: a rounded shirt with a collar and a bowling-shirt stripe.
    Path torso =
        Transformed(Path::RoundedRect(kHipX - 42, kHipY - 100 * pose.squash, 84, 100 * pose.squash + 20, 34),
                    turn * Xform::Translate(0, pose.dy));
    c.Fill(torso, Paint::Linear(turn.Apply({kHipX - 42, kHipY}), turn.Apply({kHipX + 42, kHipY}),
                                {{0, Darker(look.shirt, 0.15f)},
                                 {0.45f, Lighter(look.shirt, 0.15f)},
                                 {1, Darker(look.shirt, 0.2f)}}));
    Path stripe =
        Transformed(Path::Rect(kHipX - 6, kHipY - 104, 12, 110), turn * Xform::Translate(0, pose.dy));
    Shade(c, stripe, Lighter(look.shirt, 0.45f));
    Path belt = Transformed(Path::Rect(kHipX - 44, kHipY - 6, 88, 30), turn * Xform::Translate(0, pose.dy));
    Shade(c, belt, look.pants);
    // Outlined only after the stripe and the belt, so that they do not paint over the ink.
    c.Stroke(torso, 5, kInk);
    Path collar = Transformed(
        Path::Polygon({{kHipX - 18, kHipY - 100}, {kHipX + 22, kHipY - 100}, {kHipX + 2, kHipY - 80}}),
        turn * Xform::Translate(0, pose.dy));
    Toon(c, collar, kWhite, 3);
    c.FillCircle(neck.x, neck.y, 14, look.skin);
    Head(c, look, pose, headCentre);
    Arm(c, look, frontShoulder, pose.frontHand, -bend);
}

} // namespace

// The loop variables are captured by value because the jobs are run after this function has
// returned.
BakeJobs ThrowerJobs() {
    BakeJobs out;
    for (int index = 0; index < C::kThrowerCount; ++index)
        for (int p = 0; p < static_cast<int>(C::kThrowerPoses.size()); ++p)
            out.push_back([index, p] {
                Canvas c(C::kThrowerSize.width, C::kThrowerSize.height);
                // The silhouette is no pose of its own: it is the first idle pose painted over in
                // one colour.
                const bool silhouette = C::kThrowerPoses[p] == "silhouette";
                Character(c, kLooks[index], PoseFor(silhouette ? 0 : p));
                if (silhouette) {
                    // Atop keeps the alpha already on the canvas, so the fill recolours the figure
                    // and its soft shadow and leaves the background transparent. The rectangle has
                    // to cover the whole of kThrowerSize.
                    c.SetBlend(Engine::Art::Blend::Atop);
                    c.Fill(Path::Rect(0, 0, 260, 420), Color::FromBytes(46, 36, 66));
                }
                const std::string name =
                    "thrower/" + std::to_string(index) + "/" + std::string(C::kThrowerPoses[p]);
                return SpriteList{std::make_shared<const Engine::Sprite>(
                    name, c.ToSurface(), C::kThrowerPivot.x, C::kThrowerPivot.y)};
            });
    return out;
}

} // namespace ProjectApp::Art
