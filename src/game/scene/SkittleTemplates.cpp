/*
 * Makes the templates that create skittles, the loose pieces they break into and the melon's
 * parts. The art catalog gives outlines, offsets and sizes in pixels; dividing by P turns them
 * into world units, and the collider's area then decides its density through UnitMassDensity.
 * Skittles and BonusSkittles split the kinds at kFirstBonusKind and both build through
 * MakeSkittle, while AddBreaks fills the map controller's break templates. Creation is deferred: a
 * scene object appears only when a template is called with a scene and a parent.
 */
#include <cmath>
#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/art/ArtCatalog.h"
#include "game/scene/GameTemplates.h"
#include "game/scene/GameTuning.h"
#include "game/scene/SceneParts.h"
#include "gameplay/MapController.h"
#include "gameplay/MelonBreak.h"
#include "gameplay/PhysicsLayers.h"
#include "gameplay/Skittle.h"
#include "gameplay/SkittleSet.h"

namespace ProjectApp::GameTemplates {

using namespace SceneParts;

namespace {

constexpr float P = Tuning::PixelsPerUnit;

// The kind must be a valid index into kSkittleKindNames, as it is not checked here; the loops in
// Skittles and BonusSkittles stay below kSkittleKinds. The name becomes part of the object name
// and of the art path.
std::string KindName(int kind) {
    return std::string(ArtCatalog::kSkittleKindNames[static_cast<std::size_t>(kind)]);
}

// Shoelace formula: sums the cross products of neighbouring corners, with the modulo joining the
// last corner to the first. The sum's sign depends on the winding, hence the abs. A square with
// side P sums to 2 * P * P, which gives an area of 1. With a count of 0 the loop never runs and
// the result is 0.
template <class Points> float Area(const Points& points, int count) {
    float twice = 0;
    for (int i = 0; i < count; ++i) {
        const auto& a = points[static_cast<std::size_t>(i)];
        const auto& b = points[static_cast<std::size_t>((i + 1) % count)];
        twice += a.x * b.y - b.x * a.y;
    }
    // The points are in pixels, so the area shrinks by P twice, once for each axis.
    return std::abs(twice) / 2 / (P * P);
}

// A skittle of a kind; pooled kinds draw on the sorting layer of the lanes that use them.
Engine::SceneObject& MakeSkittle(Engine::Scene& scene, Engine::Transform* parent, int kind,
                                 const std::string& layer) {
    const std::string name = KindName(kind);
    const std::string prefix = "skittle/" + name + "/";
    Engine::SceneObject& o = scene.CreateObject("skittle_" + name, parent);
    o.SetLayer(PhysicsLayers::Row0);
    auto& sprite = AddSprite(o, prefix + "intact", layer, 2);
    sprite.maskInteraction = Engine::MaskInteraction::VisibleInsideMask;
    o.AddComponent<Engine::RigidBody2D>(Engine::BodyType::Dynamic);
    auto& polygon = o.AddComponent<Engine::PolygonCollider2D>();
    const ArtCatalog::Outline& outline = ArtCatalog::Skittle(kind).collider;
    // The outline has to replace whatever points the collider holds, not extend them.
    polygon.points.clear();
    for (int i = 0; i < outline.count; ++i)
        polygon.points.push_back({outline.points[i].x / P, outline.points[i].y / P});
    // Area does the pixel conversion itself, so it takes the raw outline; passing the scaled
    // polygon.points would divide by P twice.
    polygon.density = UnitMassDensity(Area(outline.points, outline.count));
    auto& skittle = o.AddComponent<Skittle>();
    // The cast relies on the catalog numbering its kinds in the same order as SkittleType.
    skittle.MyType = static_cast<Storage::SkittleType>(kind);
    // Broken gets one preset per crack stage, so its index is the stage, and each preset holds
    // that stage's variants. Stage 1, variant 0 is the picture "crack1_0" under the kind's prefix.
    for (int stage = 0; stage < ArtCatalog::kCrackStages; ++stage) {
        Storage::BreakSkittlePreset preset;
        for (int v = 0; v < ArtCatalog::kCrackVariants; ++v)
            preset.Sprite.push_back(Art(prefix + "crack" + std::to_string(stage) + "_" + std::to_string(v)));
        skittle.Broken.push_back(std::move(preset));
    }
    return o;
}

// Break template t of a kind: its pieces assemble the skittle, each with a body of its own.
Engine::Template Break(const std::string& kind, int t) {
    // The kind is captured by value because the template outlives the string that the reference
    // parameter points to.
    return [kind, t](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
        Engine::SceneObject& root = scene.CreateObject("break_" + kind + "_" + std::to_string(t), parent);
        for (int j = 0; j < ArtCatalog::PieceCount(kind, t); ++j) {
            const ArtCatalog::Offset at = ArtCatalog::PieceOffset(kind, t, j);
            Engine::SceneObject& piece =
                Child(scene, "piece_" + std::to_string(j), &root.GetTransform(), {at.x / P, at.y / P, 0});
            piece.SetLayer(PhysicsLayers::Pieces);
            AddSprite(piece, "piece/" + kind + "/" + std::to_string(t) + "/" + std::to_string(j),
                      EffectsLayer, 0);
            piece.AddComponent<Engine::RigidBody2D>(Engine::BodyType::Dynamic);
            auto& polygon = piece.AddComponent<Engine::PolygonCollider2D>();
            const ArtCatalog::PieceShape shape = ArtCatalog::PieceOutline(kind, t, j);
            polygon.points.clear();
            // Outline points share the space of the piece's offset, so the offset is taken off to
            // make them local to the piece. With an offset of 30 and a point at 40, the collider
            // point is 10 / P, and the piece's own position of 30 / P brings it back to 40 / P.
            for (int i = 0; i < shape.count; ++i)
                polygon.points.push_back({(shape.points[static_cast<std::size_t>(i)].x - at.x) / P,
                                          (shape.points[static_cast<std::size_t>(i)].y - at.y) / P});
            // Moving a shape does not change its area, so the outline is passed without taking off
            // the offset.
            polygon.density = UnitMassDensity(Area(shape.points, shape.count));
        }
        return root;
    };
}

// The position in the list is the template number t. A kind with no piece templates gives an empty
// list.
std::vector<Engine::Template> Breaks(const std::string& kind) {
    std::vector<Engine::Template> list;
    for (int t = 0; t < ArtCatalog::PieceTemplates(kind); ++t)
        list.push_back(Break(kind, t));
    return list;
}

// Melon parts share one size and collide as boxes, so the area is simply width times height,
// already in world units. No position is set here; the catalog's positions become the point
// children made in AddBreaks.
Engine::Template MelonPart(int j) {
    return [j](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
        Engine::SceneObject& o = scene.CreateObject("melon_part_" + std::to_string(j), parent);
        AddSprite(o, "piece/melon/" + std::to_string(j), EffectsLayer, 0);
        o.AddComponent<Engine::RigidBody2D>(Engine::BodyType::Dynamic);
        auto& box = o.AddComponent<Engine::BoxCollider2D>();
        box.size = {ArtCatalog::kMelonPartSize.width / P, ArtCatalog::kMelonPartSize.height / P};
        box.density = UnitMassDensity(box.size.x * box.size.y);
        return o;
    };
}

} // namespace

// The list index equals the kind, and each kind draws on a sorting layer of its own, counted from
// 1: kind 0 goes on "Level1".
std::vector<Engine::Template> Skittles() {
    std::vector<Engine::Template> list;
    for (int kind = 0; kind < ArtCatalog::kFirstBonusKind; ++kind)
        list.push_back([kind](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
            return MakeSkittle(scene, parent, kind, "Level" + std::to_string(kind + 1));
        });
    return list;
}

// Index 0 here is kind kFirstBonusKind, so a kind's place in this list is the kind minus
// kFirstBonusKind.
std::vector<Engine::Template> BonusSkittles() {
    std::vector<Engine::Template> list;
    for (int kind = ArtCatalog::kFirstBonusKind; kind < ArtCatalog::kSkittleKinds; ++kind)
        list.push_back([kind](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
            Engine::SceneObject& o = MakeSkittle(scene, parent, kind, "Default");
            o.GetTransform().SetLocalScale(
                {ProjectApp::SkittleSet::SkittleScale, ProjectApp::SkittleSet::SkittleScale});
            return o;
        });
    return list;
}

void AddBreaks(MapController& map) {
    map.AllBreakableBottles = Breaks("bottle");
    const auto burger = Breaks("burger");
    // The burger has a single template field, so it takes the first of its list. Calling front()
    // on an empty list is undefined, hence the check.
    if (!burger.empty()) map.BurgerBreakableTemplate = burger.front();
    map.DynamiteBreakableTemplates = Breaks("dynamite");
    map.PhoneBreakableTemplates = Breaks("phone");
    map.BearBreakableTemplates = Breaks("bear");
    map.VineBreakableTemplates = Breaks("vine");
    map.BulbBreakableTemplates = Breaks("bulb");
    std::vector<Engine::Template> parts;
    for (int j = 0; j < ArtCatalog::kMelonParts; ++j)
        parts.push_back(MelonPart(j));
    // The parts are captured by value, so the template keeps its own list after this function
    // returns, and each MelonBreak receives a copy of it.
    map.MelonBreakTemplate = [parts](Engine::Scene& scene,
                                     Engine::Transform* parent) -> Engine::SceneObject& {
        Engine::SceneObject& root = scene.CreateObject("melon_break", parent);
        auto& melon = root.AddComponent<MelonBreak>();
        melon.Parts = parts;
        for (int j = 0; j < ArtCatalog::kMelonParts; ++j) {
            const ArtCatalog::Offset at = ArtCatalog::kMelonPartPoints[static_cast<std::size_t>(j)];
            // Points are added in the same order as the parts, so index j means the same part in
            // Parts and PartsPoints. The stored pointers are good only as long as these children
            // exist.
            melon.PartsPoints.push_back(
                &Child(scene, "point_" + std::to_string(j), &root.GetTransform(), {at.x / P, at.y / P, 0})
                     .GetTransform());
        }
        return root;
    };
}

} // namespace ProjectApp::GameTemplates
