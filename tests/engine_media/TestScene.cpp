/*
 * Builds the scene that the lane and screenshot tests share: two floors with five boxes each, a
 * ball, overlapping sprites, a mask, a particle burst and a small UI. Objects are created in the
 * harness's scene, and LaneScene receives pointers to those the tests handle. Contact recorders
 * and the button's listener write back into the same LaneScene by reference, so it has to stay in
 * place while the scene is being stepped. Launch comes after building and sets the ball moving.
 */
#include "TestScene.h"

#include "engine/art/SpriteBaker.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRect.h"

using namespace Engine;

namespace MediaTest {

namespace {

// Counts contact beginnings under the pair (own name, other name). A first touch starts from the 0
// that the map inserts. Objects are told apart by name alone, so two with the same name would
// share a count.
class ContactRecorder : public Component {
public:
    explicit ContactRecorder(ContactLog& log) : log(log) {}
    void OnContactBegin(ContactInfo& c) override {
        ++log.begins[{GameObject().Name(), c.otherObject->Name()}];
    }

private:
    ContactLog& log;
};

SceneObject& Sprite(Scene& sc, const std::string& name, SpritePtr sprite, Vector3 at,
                    const std::string& layer, int order) {
    SceneObject& o = sc.CreateObject(name);
    o.GetTransform().SetLocalPosition(at);
    auto& sr = o.AddComponent<SpriteRenderer>();
    sr.sprite = std::move(sprite);
    sr.SetSortingLayer(layer);
    sr.sortingOrder = order;
    return o;
}

// Both anchors are the same point, so the rect keeps its given size and pos is the offset from
// that point of the parent. The button, at anchor {0.5, 0} with pos {0, 200}, sits 200 above the
// middle of the bottom edge.
UIRect& UI(Scene& sc, const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector3 pos) {
    SceneObject& o = sc.CreateObject(name, parent);
    auto& r = o.AddComponent<UIRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.size = size;
    o.GetTransform().SetLocalPosition(pos);
    return r;
}

} // namespace

// Expects a fresh LaneScene: boxes are appended, so a second build into the same one would shift
// the indices the tests use.
void BuildLaneScene(Harness& h, LaneScene& s) {
    Scene& sc = h.Sc();
    PhysicsWorld& pw = h.Md().Physics();
    // Level2 comes after Level1 and is drawn over it, whatever the order numbers within the
    // layers.
    SortingLayers::Add("Level1");
    SortingLayers::Add("Level2");
    for (int i = 0; i < 2; ++i)
        pw.SetLayerName(kLine0 + i, "SkittlesLayer_" + std::to_string(i));
    // Each line of boxes stands on its own floor only.
    pw.IgnoreLayerCollision(kLine0, kFloor1);
    pw.IgnoreLayerCollision(kLine1, kFloor0);
    pw.IgnoreLayerCollision(kBallLayer, kLine1);
    pw.IgnoreLayerCollision(kLine0, kLine1);

    s.camera = &sc.CreateObject("Main Camera");
    s.camera->SetTag("MainCamera");
    s.camera->GetTransform().SetLocalPosition({0, 0, -10});
    s.camera->AddComponent<Camera>();

    // Floors: line 0 at y = 0, line 1 below at y = -3.
    for (int i = 0; i < 2; ++i) {
        SceneObject& f = Sprite(sc, "Floor" + std::to_string(i),
                                Art::RoundedBox("Floor", 1000, 20, 4, Color(0.5f, 0.4f, 0.3f)),
                                {0, i == 0 ? 0.0f : -3.0f, 0}, "Level1", 0);
        f.SetLayer(i == 0 ? kFloor0 : kFloor1);
        // Colliders match the art at 100 pixels to a unit: 1000 by 20 pixels become 10 by 0.2.
        f.AddComponent<BoxCollider2D>().size = {10, 0.2f};
        f.AddComponent<ContactRecorder>(s.contacts);
    }

    SpritePtr boxArt = Art::RoundedBox("Skittle", 30, 60, 8, Color(1, 1, 1), Color(0.8f, 0.1f, 0.1f), 4);
    for (int i = 0; i < 10; ++i) {
        int line = i / 5;
        float x = -2.0f + static_cast<float>(i % 5);
        // Line 1 starts above floor 0 and must fall through it to its own floor.
        float y = line == 0 ? 0.45f : 1.5f;
        SceneObject& b = Sprite(sc, "Box" + std::to_string(i), boxArt, {x, y, 0}, "Level1", 1);
        b.SetLayer(line == 0 ? kLine0 : kLine1);
        // Pushed in the order of i, so s.boxes[i] is the object named "Box" plus i.
        s.boxes.push_back(&b.AddComponent<RigidBody2D>(BodyType::Dynamic));
        b.AddComponent<BoxCollider2D>().size = {0.3f, 0.6f};
        b.AddComponent<ContactRecorder>(s.contacts);
    }

    SceneObject& ball =
        Sprite(sc, "Ball", Art::Ball("Ball", 50, Color(0.6f, 0.8f, 1), Color(0.1f, 0.2f, 0.6f)),
               {-4.5f, 0.4f, 0}, "Level2", 0);
    ball.SetLayer(kBallLayer);
    ball.SetTag("Ball");
    // Kinematic, so neither gravity nor the boxes it hits change its motion. It stays at 0.4, the
    // height of the resting boxes' centres, and moves only by the velocity set in Launch.
    s.ball = &ball.AddComponent<RigidBody2D>(BodyType::Kinematic);
    s.ball->SetConstraints(FreezePositionY | FreezeRotation);
    auto& ballCollider = ball.AddComponent<CircleCollider2D>();
    ballCollider.radius = 0.25f;
    ball.AddComponent<ContactRecorder>(s.contacts);
    // The ball passes straight through the first skittle.
    pw.IgnoreCollision(ballCollider, *s.boxes[0]->GetComponent<Collider2D>());

    // Mask over the lower floor's area: the gates show only inside it.
    SceneObject& mask = sc.CreateObject("Mask");
    mask.GetTransform().SetLocalPosition({0, -5, 0});
    auto& m = mask.AddComponent<SpriteMask>();
    // The mask spans x from -1 to 1 and y from -5.5 to -4.5, while the gates reach from -2 to 2
    // and -6 to -4, so they stick out on every side and a failing mask would show.
    m.width = 2;
    m.height = 1;
    m.frontSortingLayer = m.backSortingLayer = "Level1";
    SceneObject& gates =
        Sprite(sc, "Gates", Art::RoundedBox("Gates", 400, 200, 0, Color(0, 1, 0)), {0, -5, 0}, "Level1", 5);
    gates.GetComponent<SpriteRenderer>()->maskInteraction = MaskInteraction::VisibleInsideMask;

    // Sorting: red under blue on one layer by order; yellow on the later layer over both.
    Sprite(sc, "Red", Art::RoundedBox("Red", 100, 100, 0, Color(1, 0, 0)), {-3, 5, 0}, "Level1", 0);
    // Each square is one unit wide and overlaps the next by half. Between -3 and -2.5 blue covers
    // red; between -2.5 and -2 yellow covers blue despite its order of -10.
    Sprite(sc, "Blue", Art::RoundedBox("Blue", 100, 100, 0, Color(0, 0, 1)), {-2.5f, 5, 0}, "Level1", 10);
    Sprite(sc, "Yellow", Art::RoundedBox("Yellow", 100, 100, 0, Color(1, 1, 0)), {-2, 5, 0}, "Level2", -10);

    SceneObject& burst = sc.CreateObject("Burst");
    burst.GetTransform().SetLocalPosition({3, 5, 0});
    ParticleSettings ps;
    ps.bursts = {{0, 40}};
    ps.duration = 0.5f;
    ps.lifetimeMin = ps.lifetimeMax = 1.0f;
    ps.speedMin = 1;
    ps.speedMax = 2;
    ps.sizeMin = ps.sizeMax = 0.2f;
    ps.startColor = Color(1, 0.8f, 0.2f, 1);
    ps.endColor = Color(1, 0.2f, 0, 0);
    auto& pe = burst.AddComponent<ParticleEffect>(ps);
    pe.sortingLayer = "Level2";

    // UI: a label with colour tags, a button, a scroll view with rows.
    SceneObject& canvas = sc.CreateObject("Canvas");
    canvas.AddComponent<UICanvas>();
    canvas.AddComponent<UIRect>().Stretch();
    UIRect& lr = UI(sc, "Title", &canvas.GetTransform(), {0.5f, 1}, {600, 120}, {0, -100, 0});
    s.label = &lr.GameObject().AddComponent<Label>();
    s.label->fontSize = 80;
    // Full blocks fill their cells, so a pixel read from inside one has the pure tag colour.
    s.label->SetText(
        "<color=#FF0000>\u2588\u2588\u2588</color><b><color=#00FF00>\u2588\u2588\u2588</color></b>");

    UIRect& br = UI(sc, "Button", &canvas.GetTransform(), {0.5f, 0}, {300, 120}, {0, 200, 0});
    auto& bimg = br.GameObject().AddComponent<Image>();
    bimg.sprite = Art::RoundedBox("ButtonArt", 300, 120, 30, Color(1, 1, 1), Color(0.2f, 0.2f, 0.2f), 6);
    s.button = &br.GameObject().AddComponent<Button>();
    s.button->onClick.AddListener([&s] { ++s.clicks; });
    UIRect& bl = UI(sc, "Caption", &br.GetTransform(), {0.5f, 0.5f}, {280, 100}, {0, 0, 0});
    bl.GameObject().AddComponent<Label>().SetText("<b>Play</b>");
    bl.GameObject().GetComponent<Label>()->color = Color(0, 0, 0);

    UIRect& sv = UI(sc, "Scroll", &canvas.GetTransform(), {1, 0.5f}, {300, 400}, {-200, 0, 0});
    sv.GameObject().AddComponent<Image>().color = Color(0.2f, 0.2f, 0.25f, 1);
    s.scroll = &sv.GameObject().AddComponent<ScrollView>();
    UIRect& content = UI(sc, "Content", &sv.GetTransform(), {0.5f, 1}, {0, 1200}, {0, 0, 0});
    // Anchored to both upper corners, so the width of 0 set above means no wider than the view.
    // The pivot at the top makes the content hang down from the view's upper edge.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    s.scroll->content = &content;
    for (int i = 0; i < 12; ++i) {
        // Twelve rows at a pitch of 100 fill the 1200 of the content: centres run from -50 to
        // -1150, with gaps of 10.
        UIRect& row = UI(sc, "Row" + std::to_string(i), &content.GetTransform(), {0.5f, 1}, {260, 90},
                         {0, -50.0f - 100.0f * static_cast<float>(i), 0});
        row.GameObject().AddComponent<Image>().color =
            i % 2 ? Color(0.9f, 0.9f, 0.9f) : Color(0.6f, 0.6f, 0.9f);
    }
}

// From its right edge at -4.25 the ball has 3.1 units to go to Box1's left edge at -1.15, a little
// over a second.
void Launch(LaneScene& s) {
    // The y part and the spin are held off by the locks.
    s.ball->SetVelocity({3.0f, 1.0f});
    s.ball->SetAngularVelocity(90);
}

} // namespace MediaTest
