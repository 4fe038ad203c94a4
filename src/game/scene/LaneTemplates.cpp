/*
 * Supplies the templates for a lane, its floor collider and its sets of skittle points. Running
 * the lane template builds the world objects and fills the pointers of their Level, then
 * BuildControls puts the lane's buttons in a different tree, the map's scroll content. The map
 * controller and its scroll rectangle must therefore exist before a lane is made, or the lane gets
 * no buttons. Both kinds of set go through SetRoot, which places points in the order of one table,
 * and the full set's layers refer to positions in that table.
 */
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/art/ArtCatalog.h"
#include "game/scene/GameTemplates.h"
#include "game/scene/GameTuning.h"
#include "game/scene/LaneControls.h"
#include "game/scene/SceneParts.h"
#include "gameplay/LaneStack.h"
#include "gameplay/Level.h"
#include "gameplay/LevelsScroller.h"
#include "gameplay/MapController.h"
#include "gameplay/PhysicsLayers.h"
#include "gameplay/SkittleSet.h"
#include "ui/UpgradeButton.h"

namespace ProjectApp::GameTemplates {

using namespace SceneParts;
using Engine::AnimationClip;
using Engine::AnimProperty;
using Engine::Vector2;

namespace {

// Catalogue sizes in pixels are divided by this to get world lengths; sizes in the scroll content
// stay in pixels.
constexpr float P = Tuning::PixelsPerUnit;

// The fall takes 80% of the time and overshoots the resting height by 0.05, and the remainder
// brings it back to 0. With a time of 0.5 the lowest point comes at 0.4 seconds.
std::shared_ptr<AnimationClip> Drop(const char* name, float from, float time) {
    auto clip = std::make_shared<AnimationClip>(name, time);
    clip->Curve("", AnimProperty::PositionY, {{0, from}, {time * 0.8f, -0.05f}, {time, 0}});
    return clip;
}

// What differs between the upgrade buttons of one strip; x is the distance from the strip's
// centre.
struct UpgradeSlot {
    Storage::UpgradeType type;
    const char* name;
    const char* icon;
    float x;
};

// One upgrade button on the floor strip: icon, price ("$5" or "MAX") and step number.
void UpgradeButtonOn(Engine::Scene& scene, Engine::Transform& parent, Level& lane, const UpgradeSlot& slot,
                     Engine::Label*& price, Engine::Label*& step) {
    // Anchored to the bottom edge and raised by half its height, the button stands on the strip's
    // lower edge.
    Engine::Image& image = UIImage(scene, slot.name, parent, "ui/button_small_green", {0.5f, 0},
                                   {slot.x, ArtCatalog::kSmallButtonSize.height / 2.0f});
    image.raycastTarget = true;
    Engine::SceneObject& o = image.GameObject();
    auto& button = o.AddComponent<Engine::Button>();
    button.disabledSprite = Art("ui/button_small_grey");
    // White leaves the grey picture as it is drawn, with no further tint when disabled.
    button.disabledColor = Engine::Color::White();
    auto& repeat = o.AddComponent<UpgradeButton>();
    repeat.UpgradeLineButton = true;
    // The slot belongs to a local array of BuildControls that is gone by the time of a click, so
    // its type is copied. The lane is captured by reference and must outlive the button, although
    // the button is not among its children.
    const Storage::UpgradeType type = slot.type;
    button.onClick.AddListener([&lane, type] { lane.UpgradeLevel(type); });
    Engine::Transform& t = o.GetTransform();
    UIImage(scene, "Icon", t, slot.icon, {0, 0.5f}, {40, 4})
        .GameObject()
        .GetTransform()
        .SetLocalScale({0.8f, 0.8f});
    // Both labels are handed back through reference parameters, which lets BuildControls store
    // them straight in the Level's fields.
    price = &UILabel(scene, "Price", t, {0.5f, 0.5f}, {140, 50}, {30, 12}, Tuning::PriceFont, TextLight);
    step = &UILabel(scene, "Step", t, {0.5f, 0.5f}, {140, 30}, {30, -26}, Tuning::StepFont, TextDark);
}

// Returns without making anything when there is no map controller or scroll rectangle, and the
// lane's button and label pointers then stay as they were.
void BuildControls(Engine::Scene& scene, Level& lane) {
    MapController* map = MapController::Instance();
    if (!map || !map->LevelScrollRect) return;
    // One name a lane, numbered as the lanes are made, so that each lane's buttons have a path of
    // their own (the lane's number is not set yet).
    Engine::Transform& content = map->LevelScrollRect->UIContent().GetTransform();
    // Counted before the new child is added, and only among children with a LaneControls, so other
    // content does not shift the numbers. With two lanes present the next root is "LaneControls2".
    int made = 0;
    for (int i = 0; i < content.ChildCount(); ++i)
        if (content.GetChild(i).Object().GetComponent<LaneControls>()) ++made;
    Engine::UIRect& root = UIChild(scene, "LaneControls" + std::to_string(made), content, {0.5f, 0},
                                   {ArtCatalog::kLaneSize.width * 1.0f, ArtCatalog::kLaneSize.height * 1.0f});
    root.pivot = {0.5f, 0};
    // The root gets no position here. LaneControls is given the lane so that it can find where the
    // root belongs.
    root.GameObject().AddComponent<LaneControls>().lane = &lane;
    Engine::Transform& r = root.GetTransform();

    Engine::UIRect& floor = UIChild(scene, "FloorButtons", r, {0.5f, 0}, {1080, 100});
    floor.pivot = {0.5f, 0};
    floor.GameObject().AddComponent<Engine::GroupFader>();
    lane.FloorButtons = &floor.GameObject();
    // The offsets put the buttons 330 pixels apart around the middle of the strip.
    const UpgradeSlot slots[] = {{Storage::UpgradeType::Speed, "Speed", "ui/icon_speed", -330},
                                 {Storage::UpgradeType::Reward, "Reward", "ui/icon_reward", 0},
                                 {Storage::UpgradeType::Count, "Count", "ui/icon_count", 330}};
    UpgradeButtonOn(scene, floor.GetTransform(), lane, slots[0], lane.SpeedUpgradeLabel, lane.SpeedCostLabel);
    UpgradeButtonOn(scene, floor.GetTransform(), lane, slots[1], lane.RewardUpgradeLabel,
                    lane.RewardCostLabel);
    UpgradeButtonOn(scene, floor.GetTransform(), lane, slots[2], lane.CountUpgradeLabel, lane.CountCostLabel);

    // The lock group starts from the same bottom edge as the floor buttons and overlaps them. Each
    // group is an object of its own with its own fader, so the Level can show or fade one without
    // the other.
    Engine::UIRect& lock = UIChild(scene, "LockButtons", r, {0.5f, 0}, {1080, 425});
    lock.pivot = {0.5f, 0};
    lock.GameObject().AddComponent<Engine::GroupFader>();
    lane.LockButtons = &lock.GameObject();
    Engine::Image& buy = UIImage(scene, "Buy", lock.GetTransform(), "ui/button_green", Centre, {0, 10});
    buy.raycastTarget = true;
    auto& buyButton = buy.GameObject().AddComponent<Engine::Button>();
    buyButton.disabledSprite = Art("ui/button_grey");
    buyButton.disabledColor = Engine::Color::White();
    buyButton.onClick.AddListener([&lane] { lane.BuyLine(); });
    lane.BuyLevelButton = &buyButton;
    UIImage(scene, "Lock", buy.GetTransform(), "ui/icon_lock", {0, 0.5f}, {50, 4});
    lane.LockCostLabel =
        &UILabel(scene, "Cost", buy.GetTransform(), Centre, {190, 70}, {28, 4}, 44, TextLight);
    // The plate takes the same place as the buy button. UIImage leaves its raycast target off, so
    // it does not take the button's presses.
    Engine::Image& plate = UIImage(scene, "Plate", lock.GetTransform(), "ui/level_plate", Centre, {0, 10});
    // The plate draws its own padlock on the left.
    lane.LockLevelLabel =
        &UILabel(scene, "Level", plate.GetTransform(), Centre, {220, 60}, {26, 2}, 40, TextLight);
}

} // namespace

// The Level is added first because the rest of the function stores pointers in it and the buttons'
// clicks refer to it. The returned root holds only the world part of the lane.
Engine::Template Lane() {
    return [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
        Engine::SceneObject& root = scene.CreateObject("level", parent);
        Engine::Transform& rt = root.GetTransform();
        Level& lane = root.AddComponent<Level>();

        Engine::SceneObject& preset = Child(scene, "Preset", &rt);
        Engine::Transform& pt = preset.GetTransform();
        auto& window = AddSprite(Child(scene, "Window", &pt, {0, Tuning::FloorTop, 0}), "lane/bg_0",
                                 "Default", Tuning::BackgroundOrder);
        (void)window;
        AddSprite(Child(scene, "FloorPicture", &pt, {0, Tuning::FloorTop, 0}), "lane/floor", "Default",
                  Tuning::FloorOrder);
        Child(scene, "Floor", &pt);

        // The generator, resting point, gates and mask all hang from this object and share its x.
        // NormalCollider uses the same offset, so the two must move together for the floor to stay
        // under the skittles.
        Engine::SceneObject& area = Child(scene, "SkittleArea", &rt, {Tuning::SkittleAreaX, 0, 0});
        Engine::Transform& at = area.GetTransform();
        Engine::SceneObject& generator = Child(scene, "Generator", &at);
        auto& delivery = generator.AddComponent<Engine::Animator>();
        // The drop ends at local y = 0, which is also the height of the "Normal" point below, so
        // delivered skittles finish level with it.
        delivery.AddState("Show", Drop("Show", Tuning::DeliveryDrop, Tuning::DeliveryTime));
        // A single key at 0 puts the generator at its resting height at once, with no fall.
        auto force = std::make_shared<AnimationClip>("ForceShow", 0.01f);
        force->Curve("", AnimProperty::PositionY, {{0, 0}});
        delivery.AddState("ForceShow", force);
        lane.SkittleGenerator = &delivery;
        lane.SkittlesGeneratorPoint = &generator.GetTransform();
        lane.SkittlesNormalPoint = &Child(scene, "Normal", &at).GetTransform();
        lane.MySkittleGates = &AddSprite(Child(scene, "Gates", &at, {0, Tuning::FloorTop, 0}), "lane/gates",
                                         "Default", Tuning::GatesOrder);
        // Converted from pixels to world units. The mask is placed by its centre, so it is raised
        // by half this height to make its lower edge meet the floor: a height of 3 puts the centre
        // 1.5 above FloorTop.
        const float maskHeight = ArtCatalog::kGatesInnerHeight / P;
        Engine::SceneObject& mask = Child(scene, "Mask", &at, {0, Tuning::FloorTop + maskHeight / 2, 0});
        auto& clip = mask.AddComponent<Engine::SpriteMask>();
        // The catalogue gives the opening from its middle to one side, hence the doubling.
        clip.width = 2 * ArtCatalog::kGatesInnerHalfWidth / P;
        clip.height = maskHeight;
        lane.MySkittleMask = &clip;

        // The limits are turned into a height and a centre: a bottom of -1 and a top of 3 would
        // give a height of 4 centred at 1.
        const float zoneHeight = Tuning::ThrowZoneTop - Tuning::ThrowZoneBottom;
        Engine::SceneObject& zone =
            Child(scene, "ThrowZone", &rt, {0, Tuning::ThrowZoneBottom + zoneHeight / 2, 0});
        // The tag and the layer come from the constants of the scroller and the physics code, so
        // the zone is marked for both.
        zone.SetTag(LevelsScroller::ThrowZoneTag);
        zone.SetLayer(PhysicsLayers::ThrowZone);
        auto& zoneBox = zone.AddComponent<Engine::BoxCollider2D>();
        zoneBox.size = {ArtCatalog::kLaneSize.width / P, zoneHeight};
        // A trigger reports what enters it without pushing it back, so things can pass through the
        // zone.
        zoneBox.isTrigger = true;

        Engine::SceneObject& door = Child(scene, "Door", &rt);
        AddSprite(door, "lane/door", "Default", Tuning::DoorOrder);
        auto& doorAnimator = door.AddComponent<Engine::Animator>();
        auto closed = std::make_shared<AnimationClip>("Closed", 0.01f);
        closed->Curve("", AnimProperty::Alpha, {{0, 1}});
        doorAnimator.AddState("Closed", closed);
        // The door rises by 0.8 while it fades out. The last keys use the same time as the clip's
        // length, so both movements end with the clip.
        auto hide = std::make_shared<AnimationClip>("Hide", Tuning::DoorHideTime);
        hide->Curve("", AnimProperty::PositionY, {{0, 0}, {Tuning::DoorHideTime, 0.8f}});
        hide->Curve("", AnimProperty::Alpha, {{0, 1}, {Tuning::DoorHideTime, 0}});
        doorAnimator.AddState("Hide", hide);
        lane.LockDoor = &doorAnimator;

        BuildControls(scene, lane);
        return root;
    };
}

// The box is shifted down by half its depth, which puts its upper face exactly at the object's y =
// 0: a depth of 1 covers -1 to 0. A change of depth therefore leaves the surface where it was.
Engine::Template NormalCollider() {
    return [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
        Engine::SceneObject& o = Child(scene, "floor_collider", parent, {Tuning::SkittleAreaX, 0, 0});
        auto& box = o.AddComponent<Engine::BoxCollider2D>();
        box.size = {Tuning::FloorColliderWidth, Tuning::FloorColliderDepth};
        box.offset = {0, -Tuning::FloorColliderDepth / 2};
        return o;
    };
}

namespace {

// Points front row first: four in front, three in the middle, three at the back.
struct PointPlace {
    // Index into the row tables of the tuning, such as RowHeights, so it must stay within their
    // length.
    int row;
    // Counted in row spacings: 1.5 with a spacing of 0.4 is 0.6 units from the middle.
    float x;
};
// The rows begin at indexes 0, 4 and 7. The layers in SkittleSet repeat these numbers, so a point
// added, removed or moved between rows must be matched there.
constexpr PointPlace Places[] = {{0, -0.5f}, {0, 0.5f}, {0, -1.5f}, {0, 1.5f}, {1, 0},
                                 {1, -1},    {1, 1},    {2, -0.5f}, {2, 0.5f}, {2, 1.5f}};

// Makes the first points of the table, so the count must not exceed its ten entries. The new
// component is handed back through the set parameter for the caller to finish, since its bottom
// lines and layers are not filled here.
Engine::SceneObject& SetRoot(Engine::Scene& scene, Engine::Transform* parent, const char* name, int points,
                             ProjectApp::SkittleSet*& set) {
    Engine::SceneObject& root = scene.CreateObject(name, parent);
    set = &root.AddComponent<ProjectApp::SkittleSet>();
    // Each point carries the reciprocal of SkittleScale, so the two cancel where both apply: a
    // scale of 0.5 gives 2, and their product is 1.
    const float inverse = 1.0f / ProjectApp::SkittleSet::SkittleScale;
    for (int i = 0; i < points; ++i) {
        const PointPlace& place = Places[i];
        Engine::SceneObject& point =
            Child(scene, "p" + std::to_string(i), &root.GetTransform(),
                  {place.x * Tuning::RowSpacing, Tuning::RowHeights[static_cast<std::size_t>(place.row)], 0});
        point.GetTransform().SetLocalScale({inverse, inverse});
        // Pushed in table order, so an index into SkittlesPoints means the same place as in the
        // table.
        set->SkittlesPoints.push_back(&point.GetTransform());
    }
    return root;
}

// Equal channels darken a picture without changing its hue, and 1 leaves it as drawn.
Engine::Color Shade(float s) {
    return {s, s, s, 1};
}

} // namespace

// This function has the same name as the component class and hides it inside this namespace, which
// is why the class is written with ProjectApp:: here. The row heights are also put in the returned
// template, so they can be read without building a set.
SkittleSetTemplate SkittleSet() {
    SkittleSetTemplate t;
    t.BottomLines.assign(Tuning::RowHeights.begin(), Tuning::RowHeights.end());
    t.Build = [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
        ProjectApp::SkittleSet* set = nullptr;
        Engine::SceneObject& root = SetRoot(scene, parent, "skittle_set", 10, set);
        set->BottomLines.assign(Tuning::RowHeights.begin(), Tuning::RowHeights.end());
        // Each entry opens with the index of its row's first point, the highest first. Point 5 is
        // past 4 but short of 7, so it belongs to the middle row and takes Row1's order and shade.
        set->Layers = {{7, PhysicsLayers::Row2, Tuning::RowOrders[2], Shade(Tuning::RowShade[2])},
                       {4, PhysicsLayers::Row1, Tuning::RowOrders[1], Shade(Tuning::RowShade[1])},
                       {0, PhysicsLayers::Row0, Tuning::RowOrders[0], Shade(Tuning::RowShade[0])}};
        return root;
    };
    return t;
}

Engine::Template BonusSet() {
    return [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
        ProjectApp::SkittleSet* set = nullptr;
        Engine::SceneObject& root = SetRoot(scene, parent, "bonus_set", 1, set);
        // SetRoot put this point at the table's first place, half a spacing left of the middle; a
        // lone skittle has to stand in the centre.
        set->SkittlesPoints.front()->SetLocalPosition({0, Tuning::RowHeights[0], 0});
        set->BottomLines = {Tuning::RowHeights[0]};
        set->Layers = {{0, PhysicsLayers::Row0, Tuning::RowOrders[0], Engine::Color::White()}};
        return root;
    };
}

} // namespace ProjectApp::GameTemplates
