/*
 * Runs small scenes through the test harness and checks controls, particles, animation, physics
 * and picture loading. A test builds its objects, queues input or changes state, then steps the
 * harness, and only then looks at results, since input and drawing take effect on a step. Tests
 * that read pixels ask for off-screen output. Times are counted in steps of 0.02 seconds, and
 * screen points are design pixels with y pointing up.
 */
#include "TestScene.h"

#include "engine/SceneObject.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TweenSystem.h"
#include "engine/art/SpriteBaker.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UIRect.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

using namespace Engine;
using namespace MediaTest;

namespace {

// The rectangle stretches over the whole screen, so children anchored to its corner can be placed
// by screen coordinates.
SceneObject& Canvas(Scene& sc) {
    SceneObject& c = sc.CreateObject("Canvas");
    c.AddComponent<UICanvas>();
    c.AddComponent<UIRect>().Stretch();
    return c;
}

// A plain-colour image; its rectangle centred on a screen point.
Image& Box(Scene& sc, Transform& parent, const std::string& name, Vector2 centre, Vector2 size, Color c) {
    SceneObject& o = sc.CreateObject(name, &parent);
    auto& r = o.AddComponent<UIRect>();
    // Both anchors sit on the parent's lower-left corner, so directly under the canvas the local
    // position is the screen point itself. Under another parent it counts from that parent's
    // corner, unless the caller changes the anchors.
    r.anchorMin = r.anchorMax = {0, 0};
    r.size = size;
    o.GetTransform().SetLocalPosition({centre.x, centre.y, 0});
    auto& img = o.AddComponent<Image>();
    img.color = c;
    return img;
}

// Surface rows run from the top down, so y is flipped: 200 up on the 1920 high design is row 1719.
// The top byte is masked off, leaving red, green and blue as 0xRRGGBB. It shows the last frame
// drawn, so step after a change before calling it.
Uint32 Pixel(Media& m, int x, int yUp) {
    SurfacePtr s = m.GetDisplay()->ReadPixels();
    return static_cast<Uint32*>(s->pixels)[(Display::kDesignHeight - 1 - yUp) * s->pitch / 4 + x] & 0xFFFFFF;
}

} // namespace

TEST(Controls, KeysAndTextEntry) {
    Harness h;
    Scene& sc = h.Sc();
    Input& in = h.Md().GetInput();
    in.PressKey(Key::Space, true);
    h.Steps(1);
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    h.Steps(1);
    EXPECT_FALSE(in.GetKeyDown(Key::Space)); // only on the frame it went down
    EXPECT_TRUE(in.GetKey(Key::Space));
    in.PressKey(Key::Space, false);
    // This key arrives as an SDL scancode and must come out as the engine's own key.
    in.KeyChanged(SDL_SCANCODE_ESCAPE, true);
    h.Steps(1);
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));

    SceneObject& canvas = Canvas(sc);
    Image& field = Box(sc, canvas.GetTransform(), "Email", {540, 960}, {600, 100}, Color::White());
    auto& input = field.GameObject().AddComponent<InputField>();
    SceneObject& text = sc.CreateObject("Text", &field.GetTransform());
    text.AddComponent<UIRect>().Stretch();
    // The field shows its text, and the caret while focused, through this label.
    input.textLabel = &text.AddComponent<Label>();
    // The limit counts characters, not bytes: the expected text has 12 characters but takes 13
    // bytes in UTF-8, because of the ä.
    input.characterLimit = 12;
    input.contentType = InputField::ContentType::Email;
    std::string ended;
    input.onEndEdit.AddListener([&](const std::string& t) { ended = t; });

    // A press and release queued before the same step still count as a click, which gives the
    // field focus.
    in.PointerDown({540, 960});
    in.PointerUp({540, 960});
    h.Steps(1);
    ASSERT_TRUE(input.Focused());
    in.Typed("me@exämple");
    h.Steps(1);
    // Removes the last letter, leaving 9 characters, so only the first three of the next typed
    // text, "e.c", fit under the limit of 12.
    in.PressKey(Key::Backspace, true);
    h.Steps(1);
    in.PressKey(Key::Backspace, false);
    in.Typed("e.comXYZ"); // the limit cuts it
    h.Steps(1);
    EXPECT_EQ(input.Text(), "me@exämple.c");
    EXPECT_NE(input.textLabel->Text().find('|'), std::string::npos); // the caret shows
    in.PressKey(Key::Return, true);
    h.Steps(1);
    EXPECT_FALSE(input.Focused());
    EXPECT_EQ(ended, "me@exämple.c");
    // Once editing ends the label holds the bare text, with no caret left in it.
    EXPECT_EQ(input.textLabel->Text(), "me@exämple.c");
}

TEST(Controls, FadersSiblingOrderFillsAndNativeSize) {
    Harness h(MediaOptions::Output::OffScreen);
    Scene& sc = h.Sc();
    SceneObject& canvas = Canvas(sc);
    Transform& root = canvas.GetTransform();
    // Red covers x 150 to 250 and blue 200 to 300, so x 225 lies in both and shows which one is
    // drawn last.
    Image& red = Box(sc, root, "Red", {200, 200}, {100, 100}, Color(1, 0, 0));
    Image& blue = Box(sc, root, "Blue", {250, 200}, {100, 100}, Color(0, 0, 1));
    Image& bar = Box(sc, root, "Bar", {600, 200}, {400, 50}, Color(0, 1, 0));
    bar.type = Image::Type::Filled;
    // The bar covers x 400 to 800, so a quarter of it ends at 500: the test looks at 420 inside
    // and 620 outside.
    bar.fillAmount = 0.25f;
    Image& dial = Box(sc, root, "Dial", {600, 600}, {200, 200}, Color(1, 1, 0));
    dial.type = Image::Type::Filled;
    dial.fillMethod = Image::FillMethod::Radial360;
    dial.fillOrigin = 2; // from the top, clockwise: a quarter covers the upper right
    dial.fillAmount = 0.25f;
    Image& faded = Box(sc, root, "Faded", {200, 600}, {100, 100}, Color(1, 1, 1));
    auto& fader = faded.GameObject().AddComponent<GroupFader>();
    fader.alpha = 0.5f;
    h.Steps(1);

    EXPECT_EQ(Pixel(h.Md(), 225, 200), 0x0000FFu); // later sibling on top
    // Sibling order is drawing order, so moving red to the end puts it over blue on the next
    // frame.
    red.GetTransform().SetAsLastSibling();
    h.Steps(1);
    EXPECT_EQ(Pixel(h.Md(), 225, 200), 0xFF0000u);
    EXPECT_EQ(Pixel(h.Md(), 420, 200), 0x00FF00u); // first quarter of the bar
    EXPECT_NE(Pixel(h.Md(), 620, 200), 0x00FF00u);
    EXPECT_EQ(Pixel(h.Md(), 650, 650), 0xFFFF00u); // upper right quarter of the dial
    EXPECT_NE(Pixel(h.Md(), 550, 650), 0xFFFF00u);
    EXPECT_NE(Pixel(h.Md(), 650, 550), 0xFFFF00u);
    Uint32 half = Pixel(h.Md(), 200, 600);
    // White at half alpha over a background whose red is 24 gives about 139.
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), (255 + 24) / 2, 2);

    // A fader that lets raycasts through makes its button unclickable from below it.
    auto& button = blue.GameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    auto& blocker = blue.GameObject().AddComponent<GroupFader>();
    blocker.blocksRaycasts = false;
    // At x 280 only blue is under the pointer; red, now on top, ends at 250 and can't take the
    // press.
    h.Md().GetInput().PointerDown({280, 200});
    h.Md().GetInput().PointerUp({280, 200});
    h.Steps(1);
    EXPECT_EQ(clicks, 0);
    blocker.blocksRaycasts = true;
    h.Md().GetInput().PointerDown({280, 200});
    h.Md().GetInput().PointerUp({280, 200});
    h.Steps(1);
    EXPECT_EQ(clicks, 1);
    // Replacing the listeners.
    button.onClick.Listeners().assign(1, [&] { clicks += 10; });
    button.onClick.Invoke();
    // One earlier click plus 10 from the new listener; 12 would mean the old listener was still
    // there.
    EXPECT_EQ(clicks, 11);

    blue.sprite = Art::RoundedBox("Wide", 320, 40, 0, Color::White());
    // The rectangle takes the picture's own size, 320 by 40, in place of the 100 by 100 it was
    // made with.
    blue.SetNativeSize();
    EXPECT_EQ(blue.Rect().size.x, 320.0f);
    EXPECT_EQ(blue.Rect().Rect().width, 320.0f);
}

TEST(Controls, ParticleEffectsOnACanvasDrawInItsTreeOrder) {
    Harness h(MediaOptions::Output::OffScreen);
    Scene& sc = h.Sc();
    SceneObject& cam = sc.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().background = Color(0, 0, 0);
    SceneObject& canvas = Canvas(sc);
    Transform& root = canvas.GetTransform();
    // A shade over the right of the screen, a panel under the effect and one over it.
    Box(sc, root, "Shade", {700, 960}, {600, 1920}, Color(0, 0.5f, 0));
    Box(sc, root, "Under", {540, 960}, {200, 200}, Color(0, 0, 1));
    // Centred on the screen, so a world drawing of it (at the world's origin) would fill the view.
    SceneObject& fx = sc.CreateObject("Confetti", &root);
    fx.AddComponent<UIRect>().size = {0, 0};
    ParticleSettings one;
    // A single particle at time zero, which with no speed and a long life stays put for the whole
    // test.
    one.bursts = {{0, 1}};
    one.lifetimeMin = one.lifetimeMax = 100;
    one.speedMin = one.speedMax = 0;
    one.sizeMin = one.sizeMax = 150; // design pixels, halved by the rectangle's scale
    one.startColor = one.endColor = Color(1, 1, 1, 0.5f);
    auto& effect = fx.AddComponent<ParticleEffect>(one);
    effect.sprite = Image::WhiteSprite();
    // The scale doubles the particle to 300 pixels, so it covers x 390 to 690 and y 810 to 1110.
    // The points checked below depend on these edges.
    fx.GetTransform().SetLocalScale({2, 2});
    Box(sc, root, "Over", {650, 960}, {80, 80}, Color(1, 0, 0));
    h.Steps(2);

    auto channels = [&](int x, int y) {
        Uint32 p = Pixel(h.Md(), x, y);
        return std::array<int, 3>{static_cast<int>(p >> 16), static_cast<int>((p >> 8) & 0xFF),
                                  static_cast<int>(p & 0xFF)};
    };
    // Blending rounds, so each channel may be off by up to 3.
    auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 3) return false;
        return true;
    };
    // Half white over pure blue lifts red and green to 128 and leaves blue at 255.
    EXPECT_TRUE(near(channels(540, 960), {128, 128, 255})) << "over the panel ordered before it";
    EXPECT_EQ(Pixel(h.Md(), 650, 960), 0xFF0000u) << "under the panel ordered after it";
    // This point is past the panels but over the shade, whose green of about 128 rises halfway to
    // 255, to 191.
    EXPECT_TRUE(near(channels(680, 1080), {128, 191, 128})) << "over the shade";
    // The shade starts at x 400, so 394 is particle over black. Drawn twice, it would come out
    // near 191 instead of 128.
    EXPECT_TRUE(near(channels(394, 960), {128, 128, 128})) << "drawn once, over the bare screen";
    EXPECT_EQ(Pixel(h.Md(), 40, 40), 0x000000u) << "not drawn in the world";
    // Ten pixels above the particle's top edge at 1110, so a particle drawn too large would be
    // caught here.
    EXPECT_EQ(Pixel(h.Md(), 394, 1120), 0x000000u) << "sized in design pixels times the rectangle's scale";

    // A group fader above fades it with the rest of the tree.
    canvas.AddComponent<GroupFader>().alpha = 0.5f;
    h.Steps(1);
    // The fader halves the particle's alpha to 0.25, which over black gives 64.
    EXPECT_TRUE(near(channels(394, 960), {64, 64, 64}));
}

TEST(Controls, ToastFadesAfterTwoSeconds) {
    Harness h(MediaOptions::Output::OffScreen);
    Toast::Show("Copied");
    h.Steps(1);
    auto* toast = h.Sc().Find("[Toast]")->GetComponent<Toast>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->Text(), "Copied");
    // With the step above this makes 100 steps, or 2 seconds, the last moment at full strength.
    h.Steps(99);
    EXPECT_EQ(toast->Alpha(), 1.0f);
    // 0.16 seconds into the fade, so the alpha must lie strictly between its ends.
    h.Steps(8);
    EXPECT_GT(toast->Alpha(), 0.0f);
    EXPECT_LT(toast->Alpha(), 1.0f);
    h.Steps(10);
    EXPECT_EQ(toast->Alpha(), 0.0f);
    // Showing again restores full alpha at once, without waiting for a step.
    Toast::Show("Again");
    EXPECT_EQ(toast->Alpha(), 1.0f);
}

TEST(Controls, DelayedCallsKeepTheirClock) {
    Harness h;
    int game = 0, real = 0;
    // Without the third argument the call runs on the game clock, which stops while the time scale
    // is 0; passing true puts it on real time.
    DelayedCall(0.1f, [&] { ++game; });
    DelayedCall(
        0.1f, [&] { ++real; }, true);
    h.Rt().GetTime().timeScale = 0;
    // Ten steps are 0.2 seconds, well past the 0.1 second delay, so only the stopped clock can
    // hold the first call back.
    h.Steps(10);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    h.Rt().GetTime().timeScale = 1;
    h.Steps(10);
    EXPECT_EQ(game, 1);
    TweenSystem::Tweens().KillAll();
    EXPECT_EQ(TweenSystem::DelayedCalls().Count(), 0u);
}

TEST(Animation, ChildCurvesSpriteSwapsAndPoses) {
    Harness h;
    Scene& sc = h.Sc();
    SpritePtr a = Art::RoundedBox("A", 10, 10, 0, Color(1, 0, 0));
    SpritePtr b = Art::RoundedBox("B", 10, 10, 0, Color(0, 1, 0));
    SceneObject& door = sc.CreateObject("Door");
    SceneObject& leaf = sc.CreateObject("Leaf", &door.GetTransform());
    auto& sr = leaf.AddComponent<SpriteRenderer>();
    sr.sprite = a;
    auto hide = std::make_shared<AnimationClip>("Hide", 0.5f);
    // Curves name their target by its path below the animator's object. Each key is a time and a
    // value; for the sprite swap the value is an index into the list, so a shows from 0 and b from
    // 0.25 seconds.
    hide->Curve("Leaf", AnimProperty::ScaleY, {{0, 1}, {0.5f, 0}})
        .Curve("Leaf", AnimProperty::Alpha, {{0, 1}, {0.5f, 0.5f}})
        .SpriteSwap("Leaf", {{0, 0}, {0.25f, 1}}, {a, b});
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
    auto& anim = door.AddComponent<Animator>();
    anim.AddState("Idle", idle);
    anim.AddState("Hide", hide);
    // The transition leaves Idle for Hide when the trigger Close is set.
    anim.AddTransition("Idle", "Close", "Hide");
    h.Steps(2);
    EXPECT_EQ(anim.CurrentState(), "Idle");
    anim.SetTrigger("Close");
    h.Steps(1);
    EXPECT_TRUE(anim.IsInState("Hide"));
    // Thirty steps are 0.6 seconds, past the end of the half-second clip. It does not loop, so the
    // last keys stay in force.
    h.Steps(30);
    EXPECT_FLOAT_EQ(leaf.GetTransform().LocalScale().y, 0.0f);
    EXPECT_FLOAT_EQ(sr.color.a, 0.5f);
    EXPECT_EQ(sr.sprite, b);
    // The start is a fraction of the clip, so 0.5 begins at 0.25 seconds with a scale of 0.5. The
    // scale falls by 2 a second, so the one step of 0.02 seconds takes off another 0.04.
    anim.Play("Hide", 0.5f); // halfway
    h.Steps(1);
    EXPECT_NEAR(leaf.GetTransform().LocalScale().y, 0.5f - 0.04f, 1e-4f);

    SceneObject& human = sc.CreateObject("Human");
    SceneObject& arm = sc.CreateObject("Arm", &human.GetTransform());
    arm.AddComponent<SpriteRenderer>().sprite = a;
    auto& pose = human.AddComponent<PoseAnimator>();
    auto swing = std::make_shared<AnimationClip>("Throw", 1.0f);
    swing->Curve("Arm", AnimProperty::Rotation, {{0, 0}, {1, 90}}).Event(0.5f, "Release");
    pose.AddAnimation(swing);
    pose.timeScale = 2;
    pose.PlayOnce("Throw");
    // At double speed, 24 steps play 0.96 seconds of the one-second clip, just short of its end;
    // two more reach 1.04.
    h.Steps(24);
    EXPECT_FALSE(pose.IsComplete());
    h.Steps(2); // twice the speed: one second of animation in half a second
    EXPECT_TRUE(pose.IsComplete());
    EXPECT_FLOAT_EQ(arm.GetTransform().LocalRotation(), 90.0f);
    // Hiding switches off the child's renderer, and showing switches it on again.
    pose.Hide();
    EXPECT_FALSE(arm.GetComponent<SpriteRenderer>()->Enabled());
    pose.Show();
    EXPECT_TRUE(arm.GetComponent<SpriteRenderer>()->Enabled());
    EXPECT_THROW(pose.Play("Missing"), std::invalid_argument);
}

TEST(Physics, ColliderEnablePolygonsQueriesAndPictures) {
    Harness h;
    Scene& sc = h.Sc();
    SceneObject& floor = sc.CreateObject("Floor");
    auto& poly = floor.AddComponent<PolygonCollider2D>();
    // A ten-sided floor slab: more points than one Box2D polygon holds.
    poly.points.clear();
    // The first loop walks the bottom edge from left to right and the second the top edge back,
    // giving one outline that doesn't cross itself. The slab covers x -5 to 5 and y -0.1 to 0.1.
    for (int i = 0; i <= 4; ++i)
        poly.points.push_back({-5.0f + 2.5f * static_cast<float>(i), -0.1f});
    for (int i = 4; i >= 0; --i)
        poly.points.push_back({-5.0f + 2.5f * static_cast<float>(i), 0.1f});
    SceneObject& box = sc.CreateObject("Box");
    box.GetTransform().SetLocalPosition({0, 1, 0});
    auto& rb = box.AddComponent<RigidBody2D>();
    box.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
    h.Steps(60);
    // The floor's top is at 0.1 and half the box is 0.25, so it rests with its centre at 0.35.
    EXPECT_NEAR(rb.Position().y, 0.35f, 0.02f);
    // Near the slab's far end, to show that the whole outline is solid and that one collider is
    // reported just once.
    EXPECT_EQ(Physics2D::OverlapPointAll({4.5f, 0}).size(), 1u);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0.35f}).front(), box.GetComponent<Collider2D>());

    // The box is at rest by now, so losing the floor must also set it moving again.
    poly.SetEnabled(false);
    h.Steps(30);
    EXPECT_LT(rb.Position().y, 0.0f); // fell through
    EXPECT_TRUE(Physics2D::OverlapPointAll({4.5f, 0}).empty());
    // Freezing everything stops the fall, so the height is compared exactly and not within a
    // tolerance.
    rb.SetConstraints(FreezeAll);
    float y = rb.Position().y;
    h.Steps(10);
    EXPECT_EQ(rb.Position().y, y);

    // Pictures from encoded bytes, as downloads deliver them.
    Art::Canvas c(8, 4);
    c.Clear(Color(0, 0, 1, 1));
    SurfacePtr s = c.ToSurface();
    // SDL writes into this memory without growing it, so it starts larger than the tiny picture
    // needs and is cut to length afterwards.
    std::vector<std::uint8_t> png(4096);
    SDL_RWops* rw = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    ASSERT_EQ(IMG_SavePNG_RW(s.get(), rw, 0), 0);
    // The write position is the encoded length. It must be read before the stream is closed, which
    // is why the save call is told to leave it open.
    png.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SpritePtr pic = SpriteFromImageBytes("Avatar", png);
    EXPECT_EQ(pic->Width(), 8);
    // Opaque blue with alpha in the top byte, the layout expected of decoded pictures.
    EXPECT_EQ(static_cast<Uint32*>(pic->Surface()->pixels)[0], 0xFF0000FFu);
    EXPECT_THROW(SpriteFromImageBytes("Bad", {1, 2, 3}), std::runtime_error);

    std::filesystem::create_directories(h.Assets() / "Resources" / "Pics");
    ASSERT_EQ(IMG_SavePNG(s.get(), (h.Assets() / "Resources" / "Pics" / "Avatar.png").c_str()), 0);
    // The name is relative to the Resources folder and has no extension. A missing picture gives
    // null, whereas bytes that can't be decoded throw.
    SpritePtr packaged = LoadSprite("Pics/Avatar");
    ASSERT_TRUE(packaged);
    EXPECT_EQ(packaged->Height(), 4);
    EXPECT_EQ(LoadSprite("Pics/Missing"), nullptr);
}

TEST(Controls, ScreenPointsAndRotatedImages) {
    Harness h(MediaOptions::Output::OffScreen);
    Scene& sc = h.Sc();
    SceneObject& canvas = Canvas(sc);
    // A scaled parent: placing the child at a screen point still lands its pivot there.
    Image& panel = Box(sc, canvas.GetTransform(), "Panel", {540, 960}, {400, 400}, Color(0.2f, 0.2f, 0.2f));
    panel.GetTransform().SetLocalScale({2, 2});
    Image& fly = Box(sc, panel.GetTransform(), "Fly", {0, 0}, {40, 40}, Color(1, 0, 1));
    fly.Rect().anchorMin = fly.Rect().anchorMax = {0.5f, 0.5f};
    // The target is (160, -660) from the panel's centre, which is only (80, -330) in the panel's
    // doubled units. A placement that ignored the scale would miss.
    fly.Rect().SetScreenPosition({700, 300});
    EXPECT_NEAR(fly.Rect().ScreenPosition().x, 700, 1e-3);
    EXPECT_NEAR(fly.Rect().ScreenPosition().y, 300, 1e-3);

    // A tall bar turned a quarter turn lies flat.
    Image& bar = Box(sc, canvas.GetTransform(), "Bar", {300, 1500}, {20, 200}, Color(0, 1, 1));
    // Turned, the bar covers x 200 to 400 and y 1490 to 1510, so (380, 1500) is now inside it and
    // (300, 1580), which was inside before, is not.
    bar.GetTransform().SetLocalRotation(90);
    h.Steps(1);
    EXPECT_EQ(Pixel(h.Md(), 380, 1500), 0x00FFFFu);
    EXPECT_NE(Pixel(h.Md(), 300, 1580), 0x00FFFFu);
}

TEST(Controls, PartsDestroyedUnderAControlAreLetGo) {
    Harness h;
    Scene& sc = h.Sc();
    Input& in = h.Md().GetInput();
    SceneObject& canvas = Canvas(sc);
    // A button whose look is another object's image, a scroll view and the toast.
    Image& face = Box(sc, canvas.GetTransform(), "Face", {900, 300}, {100, 100}, Color::White());
    Image& back = Box(sc, canvas.GetTransform(), "Back", {540, 300}, {300, 120}, Color::White());
    auto& button = back.GameObject().AddComponent<Button>();
    // The graphic belongs to another object, so it can be destroyed while the button lives on.
    button.targetGraphic = Handle<Graphic>(face);
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Image& view = Box(sc, canvas.GetTransform(), "View", {540, 1200}, {400, 400}, Color::White());
    auto& scroll = view.GameObject().AddComponent<ScrollView>();
    SceneObject& content = sc.CreateObject("Content", &view.GetTransform());
    auto& contentRect = content.AddComponent<UIRect>();
    // Three times the view's height, so with the content in place a drag would have room to
    // scroll.
    contentRect.size = {400, 1200};
    scroll.content = Handle<UIRect>(contentRect);
    Toast::Show("first");
    h.Steps(1);

    // Each part goes while the control that refers to it stays, and the step lets the destruction
    // take hold before the controls are used.
    sc.Destroy(face.GameObject());
    sc.Destroy(content);
    sc.Destroy(*sc.FindPath("[Toast]/Panel"));
    h.Steps(1);
    // The first point is on the button and the second on the scroll view. Each gets a drag of 100
    // pixels and then a plain click.
    for (Vector2 p : {Vector2{540, 300}, Vector2{540, 1200}}) {
        in.PointerDown(p);
        in.PointerMove({p.x, p.y + 100});
        in.PointerUp({p.x, p.y + 100});
        in.PointerDown(p);
        in.PointerUp(p);
        h.Steps(2);
    }
    // The drag ends at y 400, above the button's top edge at 360, so only the plain click counts.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scroll.Offset(), 0.0f);
    Toast::Show("second"); // built again
    h.Steps(1);
    // The panel was destroyed but its owner was not, so showing a message must rebuild the panel
    // and its text under the same names.
    EXPECT_EQ(sc.FindPath("[Toast]/Panel/Text")->GetComponent<Label>()->Text(), "second");
}
