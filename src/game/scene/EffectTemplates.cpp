/*
 * Builds the particle effects of the map and of the level-up window. Most map effects are rows of
 * burst values that Effect or Blast wraps into a template, a function that creates fresh objects
 * at each call. AddEffects stores these on the map controller and also creates the money-boost
 * rain at once, stopped. AddLevelUpEffects likewise creates live objects, left inactive in the
 * HUD's list. World effects measure in world units, the level-up ones in pixels.
 */
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/art/ArtCatalog.h"
#include "game/scene/GameTemplates.h"
#include "game/scene/SceneParts.h"
#include "gameplay/MapController.h"
#include "gameplay/RushFlame.h"
#include "ui/Interface.h"

namespace ProjectApp::GameTemplates {

using namespace SceneParts;
using Engine::Color;

namespace {

// One burst in compact form, filled by position in the tables below, so reordering the fields
// would silently change the effects. Speed, lifetime and size are upper limits; Settings derives
// the lower ones.
struct BurstLook {
    const char* art;
    Color from, to;
    int count;
    float speed;    // world units per second
    float lifetime; // seconds
    float size;     // world units
    float gravity;
};

// Spreads one look into ranges so that particles of a burst differ. A look with speed 4, lifetime
// 0.6 and size 0.35 gives speeds of 1.6 to 4, lifetimes of 0.36 to 0.6 and sizes of 0.21 to 0.35.
Engine::ParticleSettings Settings(const BurstLook& look) {
    Engine::ParticleSettings s;
    s.duration = look.lifetime;
    s.lifetimeMin = look.lifetime * 0.6f;
    s.lifetimeMax = look.lifetime;
    s.speedMin = look.speed * 0.4f;
    s.speedMax = look.speed;
    s.sizeMin = look.size * 0.6f;
    s.sizeMax = look.size;
    s.gravity = look.gravity;
    // The whole count is released at time 0. Callers that want a steady stream pass a count of 0,
    // clear this list and set an emission rate.
    s.bursts = {{0, look.count}};
    s.startColor = look.from;
    s.endColor = look.to;
    s.endSize = 0.4f;
    s.maxParticles = look.count * 2;
    return s;
}

void AddBurst(Engine::Scene& scene, Engine::Transform& parent, const BurstLook& look) {
    Engine::SceneObject& o = scene.CreateObject(look.art, &parent);
    auto& effect = o.AddComponent<Engine::ParticleEffect>(Settings(look));
    effect.sprite = Art(look.art);
    effect.sortingLayer = EffectsLayer;
    // One above the flash that Blast adds at order 4, so the particles draw over it.
    effect.sortingOrder = 5;
}

// An effect of one or more bursts, destroyed by its user.
Engine::Template Effect(std::string name, std::vector<BurstLook> looks) {
    // Name and looks are captured by value because the template outlives this call and may run
    // many times.
    return [name, looks](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
        Engine::SceneObject& root = scene.CreateObject(name, parent);
        for (const BurstLook& look : looks)
            AddBurst(scene, root.GetTransform(), look);
        return root;
    };
}

// A picture that grows and fades: blasts and bursts.
std::shared_ptr<Engine::AnimationClip> Pop(float from, float to, float time) {
    // Scales evenly from `from` to `to` over `time` and stays opaque for the first half. With a
    // time of 0.45 the fade runs from 0.225 to 0.45 seconds.
    auto clip = std::make_shared<Engine::AnimationClip>("Pop", time);
    clip->Curve("", Engine::AnimProperty::ScaleX, {{0, from}, {time, to}});
    clip->Curve("", Engine::AnimProperty::ScaleY, {{0, from}, {time, to}});
    clip->Curve("", Engine::AnimProperty::Alpha, {{0, 1}, {time * 0.5f, 1}, {time, 0}});
    return clip;
}

// An Effect with a flash picture behind its bursts. The name is copied and the looks are moved
// into the inner template, which the returned one then holds by value.
Engine::Template Blast(std::string name, std::vector<BurstLook> looks) {
    Engine::Template bursts = Effect(name, std::move(looks));
    return [bursts](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
        Engine::SceneObject& root = bursts(scene, parent);
        Engine::SceneObject& flash = Child(scene, "Flash", &root.GetTransform());
        AddSprite(flash, "fx/bomb_blast", EffectsLayer, 4);
        auto& animator = flash.AddComponent<Engine::Animator>();
        // Pop is the default state, so the flash needs no trigger from the effect's user. It grows
        // from 0.3 to 1.3 times its size and is gone after 0.45 seconds, while longer-lived
        // particles carry on.
        animator.AddState("Pop", Pop(0.3f, 1.3f, 0.45f));
        animator.SetDefaultState("Pop");
        return root;
    };
}

const Color Gold = Color::FromBytes(255, 210, 70), White = Color::White();
const Color Clear(1, 1, 1, 0);
// Works on its own copy, so the shared colour stays as it was. Keeping the colour channels and
// dropping just the alpha lets a particle vanish without changing hue; a start and end of
// different colours, such as Gold to Fade(brown), shifts hue as well.
Color Fade(Color c) {
    c.a = 0;
    return c;
}

} // namespace

void AddEffects(MapController& map, Engine::Scene& scene, Engine::Transform& view) {
    const Color smoke = Color::FromBytes(120, 110, 100), flame = Color::FromBytes(255, 140, 40);
    const Color pink = Color::FromBytes(255, 150, 190), green = Color::FromBytes(110, 200, 80);
    const Color sky = Color::FromBytes(120, 200, 255), brown = Color::FromBytes(170, 110, 60);
    // Each row reads art, start colour, end colour, count, speed, lifetime, size, gravity. The
    // first one throws 16 sparks at up to 4 units a second that live for up to 0.6 seconds.
    map.SparkEffectTemplate =
        Effect("spark_effect", {{"fx/spark", Gold, Fade(Gold), 16, 4.0f, 0.6f, 0.35f, 4.0f},
                                {"fx/coin", White, Fade(White), 6, 3.0f, 0.8f, 0.4f, 8.0f}});
    // Gravity pulls down when positive, so the smoke's -1 makes it drift upwards while the stars
    // fall.
    map.BurgerEffectTemplate =
        Effect("burger_effect", {{"fx/star", Gold, Fade(brown), 10, 3.0f, 0.6f, 0.3f, 2.0f},
                                 {"fx/smoke", White, Clear, 5, 1.0f, 0.8f, 0.6f, -1.0f}});
    map.DynamiteEffectTemplate =
        Blast("dynamite_effect", {{"fx/flame", flame, Fade(flame), 14, 4.0f, 0.5f, 0.5f, 0},
                                  {"fx/smoke", smoke, Fade(smoke), 8, 1.5f, 0.9f, 0.8f, -1.0f}});
    map.PhoneEffectTemplate =
        Effect("phone_effect", {{"fx/shard", sky, Fade(sky), 14, 4.5f, 0.6f, 0.25f, 6.0f},
                                {"fx/spark", White, Fade(sky), 8, 3.0f, 0.4f, 0.3f, 0}});
    map.BearEffectTemplate =
        Effect("bear_effect", {{"fx/star", pink, Fade(pink), 14, 3.5f, 0.7f, 0.35f, 2.0f},
                               {"fx/confetti_1", White, Fade(White), 10, 3.0f, 0.9f, 0.2f, 5.0f}});
    map.BearLittleEffectTemplate =
        Effect("bear_little_effect", {{"fx/star", pink, Fade(pink), 6, 2.0f, 0.5f, 0.3f, 1.0f}});
    map.VineEffectTemplate =
        Effect("vine_effect", {{"fx/confetti_2", green, Fade(green), 14, 3.0f, 0.9f, 0.2f, 5.0f},
                               {"fx/star", White, Fade(green), 6, 2.0f, 0.6f, 0.3f, 0}});
    map.BulbEffectTemplate =
        Effect("bulb_effect", {{"fx/glow", Gold, Fade(Gold), 3, 0.5f, 0.5f, 1.2f, 0},
                               {"fx/spark", White, Fade(Gold), 12, 4.0f, 0.5f, 0.3f, 2.0f}});
    map.BarrelEffectTemplate =
        Effect("barrel_effect", {{"fx/smoke", brown, Fade(brown), 8, 1.5f, 0.8f, 0.7f, -1.0f},
                                 {"fx/shard", brown, Fade(brown), 10, 4.0f, 0.6f, 0.3f, 8.0f}});
    map.BarrelsExplosionTemplate =
        Blast("barrels_explosion", {{"fx/flame", flame, Fade(flame), 18, 5.0f, 0.5f, 0.6f, 0},
                                    {"fx/shard", brown, Fade(brown), 14, 6.0f, 0.8f, 0.35f, 9.0f}});
    map.CupEffectTemplate =
        Effect("cup_effect", {{"fx/star", Gold, Fade(Gold), 18, 3.5f, 1.0f, 0.4f, 1.0f},
                              {"fx/confetti_0", White, Fade(White), 20, 4.0f, 1.4f, 0.22f, 5.0f},
                              {"fx/confetti_3", White, Fade(White), 20, 4.0f, 1.4f, 0.22f, 5.0f}});
    map.BombEffectTemplate =
        Blast("bomb_effect", {{"fx/flame", flame, Fade(flame), 24, 6.0f, 0.5f, 0.7f, 0},
                              {"fx/smoke", smoke, Fade(smoke), 12, 2.0f, 1.0f, 1.0f, -1.0f}});
    map.BombTemplate = Art("ball/bomb");
    // The flame colour is a local of AddEffects, so it is captured by value; a reference would
    // dangle by the time the bomb is lit.
    map.BombSparksTemplate = [flame](Engine::Scene& s, Engine::Transform* parent) -> Engine::SceneObject& {
        Engine::SceneObject& o = s.CreateObject("bomb_sparks", parent);
        Engine::ParticleSettings settings =
            Settings({"fx/spark", Gold, Fade(flame), 0, 1.2f, 0.35f, 0.18f, 0});
        settings.looping = true;
        settings.emissionRate = 30;
        // Drops the zero-count burst that Settings put in, leaving the looping emission of 30 a
        // second as the single source of sparks.
        settings.bursts.clear();
        auto& effect = o.AddComponent<Engine::ParticleEffect>(settings);
        effect.sprite = Art("fx/spark");
        effect.sortingLayer = EffectsLayer;
        return o;
    };
    map.RushFlameTemplate = [](Engine::Scene& s, Engine::Transform* parent) -> Engine::SceneObject& {
        Engine::SceneObject& o = s.CreateObject("rush_flame", parent);
        AddSprite(Child(s, "Flame", &o.GetTransform()), "fx/rush_flame", EffectsLayer, 0);
        o.AddComponent<RushFlame>();
        return o;
    };
    // A UI image rather than a world sprite, and the animator sits on the returned object itself.
    // The parent is dereferenced here, so this template must be given one.
    map.UpgradeEffectTemplate = [](Engine::Scene& s, Engine::Transform* parent) -> Engine::SceneObject& {
        Engine::Image& image = UIImage(s, "upgrade_burst", *parent, "fx/upgrade_burst", Centre);
        auto& animator = image.GameObject().AddComponent<Engine::Animator>();
        animator.AddState("Pop", Pop(0.4f, 1.2f, 0.4f));
        animator.SetDefaultState("Pop");
        return image.GameObject();
    };

    // Coins raining over the view while the double-money boost runs.
    Engine::SceneObject& rain = Child(scene, "MoneyBoost", &view, {0, 10.0f, 0});
    // White at both ends keeps the coins opaque for their whole life. The emitter hangs 10 units
    // above the view's origin and is its child, so it moves along with the view.
    Engine::ParticleSettings coins = Settings({"fx/coin", White, White, 0, 1.0f, 4.0f, 0.5f, 2.0f});
    coins.bursts.clear();
    coins.emissionRate = 8;
    coins.direction = -90;
    coins.spread = 30;
    // At 8 coins a second and lifetimes of at most 4 seconds, about 32 are alive at once, well
    // within this cap.
    coins.maxParticles = 60;
    auto& effect = rain.AddComponent<Engine::ParticleEffect>(coins);
    effect.sprite = Art("fx/coin");
    effect.sortingLayer = EffectsLayer;
    // The emitter exists from scene creation on, so it must neither start by itself nor be left
    // running; the map starts it through MoneyBoostObject.
    effect.playOnEnable = false;
    effect.Stop(true);
    map.MoneyBoostObject = &effect;
}

// Needs the HUD's level-up window to exist already. The effects become its children and are
// appended to LevelUpEffects, through which they are reached later.
void AddLevelUpEffects(Interface& hud, Engine::Scene& scene) {
    // Over the window's shade and under its panel: the confetti bursts out from behind the
    // panel's edges with a handful of stars, more drifts down from the top and sparks twinkle about
    // the panel.
    Engine::Transform& window = hud.LevelUpWindow->GetTransform();
    const Color clearWhite = White.WithAlpha(0.15f);
    auto add = [&](const std::string& name, const std::string& art, Engine::Vector2 anchor,
                   const Engine::ParticleSettings& settings) {
        Engine::UIRect& rect = UIChild(scene, name, window, anchor, {0, 0});
        auto& effect = rect.GameObject().AddComponent<Engine::ParticleEffect>(settings);
        effect.sprite = Art(art);
        // The index is the number of effects added so far, giving slots 0, 1, 2 and so on. That
        // puts them ahead of the window's earlier children, the panel among them, and keeps their
        // own order. It relies on the list being empty at the start.
        rect.GetTransform().SetSiblingIndex(static_cast<int>(hud.LevelUpEffects.size()));
        hud.LevelUpEffects.push_back(&effect);
        rect.GameObject().SetActive(false);
    };
    for (int i = 0; i < ArtCatalog::kConfettiKinds; ++i) {
        const std::string art = "fx/confetti_" + std::to_string(i);
        Engine::ParticleSettings burst;
        burst.duration = 0.3f;
        // Two waves, 26 pieces at once and 10 more after 0.12 seconds, both inside the 0.3 second
        // duration: 36 pieces for each confetti kind.
        burst.bursts = {{0, 26}, {0.12f, 10}};
        burst.lifetimeMin = 2.4f;
        burst.lifetimeMax = 3.4f;
        burst.speedMin = 900;
        burst.speedMax = 2300;
        // The high launch speeds throw the pieces clear of the panel, then drag slows them quickly
        // and gravity takes over.
        burst.drag = 2.2f;
        burst.gravity = 650;
        burst.sizeMin = 34;
        burst.sizeMax = 50;
        burst.spinMin = -600;
        burst.spinMax = 600;
        burst.flipsMin = 0.8f;
        burst.flipsMax = 2.5f;
        burst.areaWidth = 700;
        burst.areaHeight = 800;
        burst.endColor = clearWhite;
        // A seed per kind, 7001 for the first and 7002 for the next, keeps the kinds from flying
        // along identical paths.
        burst.seed = 7001 + static_cast<std::uint32_t>(i);
        add("LevelUpBurst" + std::to_string(i), art, Centre, burst);

        Engine::ParticleSettings rain;
        rain.duration = 1;
        rain.looping = true;
        rain.emissionRate = 5;
        // Five seconds outlast the four-second fall, so a piece leaves the screen before it
        // expires. At 5 a second that makes about 25 pieces of each kind in the air.
        rain.lifetimeMin = rain.lifetimeMax = 5;
        rain.direction = -90;
        rain.spread = 50;
        rain.speedMin = 80;
        rain.speedMax = 260;
        // Drag bounds the fall: speed settles near gravity divided by drag, here 520 / 1.0.
        // Changing either value changes how long a piece takes to cross the screen, and so the
        // lifetime it needs.
        rain.drag = 1.0f;
        rain.gravity = 520; // falls at about 500 pixels a second: the screen in four
        rain.sizeMin = 26;
        rain.sizeMax = 40;
        rain.spinMin = -300;
        rain.spinMax = 300;
        rain.flipsMin = 0.5f;
        rain.flipsMax = 1.6f;
        // Wider than the 1080 pixels of a lane, so the rain reaches past both sides.
        rain.areaWidth = 1200;
        rain.endColor = White.WithAlpha(0.6f);
        rain.seed = 7101 + static_cast<std::uint32_t>(i);
        add("LevelUpRain" + std::to_string(i), art, {0.5f, 1}, rain);
    }
    Engine::ParticleSettings stars;
    stars.duration = 0.3f;
    stars.bursts = {{0, 14}};
    stars.lifetimeMin = 1.6f;
    stars.lifetimeMax = 2.4f;
    stars.speedMin = 700;
    stars.speedMax = 1700;
    stars.drag = 2.5f;
    stars.gravity = 300;
    stars.sizeMin = 56;
    stars.sizeMax = 84;
    stars.endSize = 0.5f;
    stars.spinMin = -240;
    stars.spinMax = 240;
    stars.areaWidth = 600;
    stars.areaHeight = 700;
    stars.endColor = clearWhite;
    stars.seed = 7201;
    add("LevelUpStars", "fx/star", Centre, stars);

    Engine::ParticleSettings twinkles;
    twinkles.duration = 1;
    twinkles.looping = true;
    // With lifetimes of up to 1.1 seconds, about 15 sparks show at a time.
    twinkles.emissionRate = 14;
    twinkles.lifetimeMin = 0.6f;
    twinkles.lifetimeMax = 1.1f;
    twinkles.speedMin = 0;
    twinkles.speedMax = 30;
    twinkles.sizeMin = 50;
    twinkles.sizeMax = 90;
    // Sparks barely move and shrink to nothing where they appeared, which reads as twinkling; no
    // fade is set for them.
    twinkles.endSize = 0;
    twinkles.spinMin = -120;
    twinkles.spinMax = 120;
    twinkles.areaWidth = 1020;
    twinkles.areaHeight = 1160;
    twinkles.seed = 7301;
    add("LevelUpTwinkles", "fx/spark", Centre, twinkles);
}

} // namespace ProjectApp::GameTemplates
