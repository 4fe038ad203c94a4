/*
 * Assembles the game scene in one pass: sorting layers and translator, camera rig, ads, game
 * controller, HUD, scrolling stack, map and tutorial. The pieces find each other through a shared
 * context that is handed to the HUD early and completed as the later ones are created, so its map
 * and tutorial must not be used during construction. The map is filled with templates while
 * inactive and switched on afterwards. The caller receives plain pointers to the main pieces along
 * with the context.
 */
#include "game/scene/GameScene.h"

#include "config/localisation/Translator.h"
#include "engine/Runtime.h"
#include "engine/effects/CameraShaker.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRect.h"
#include "game/art/ArtCatalog.h"
#include "game/art/GameArt.h"
#include "game/scene/GameTemplates.h"
#include "game/scene/GameTuning.h"
#include "game/scene/SceneParts.h"
#include "gameplay/CameraController.h"
#include "gameplay/GameController.h"
#include "gameplay/LaneStackScroll.h"
#include "gameplay/LevelsScroller.h"
#include "gameplay/MapController.h"
#include "gameplay/SoonLevel.h"
#include "gameplay/TutorialController.h"
#include "platform/DeviceFacts.h"
#include "rewards/GpCardHud.h"
#include "rewards/RewardUi.h"
#include "ui/Interface.h"
#include "ui/ads/AdsController.h"

namespace ProjectApp {

using namespace SceneParts;

namespace GameTemplates {

void AddSortingLayers() {
    for (int i = 1; i <= 10; ++i)
        Engine::SortingLayers::Add("Level" + std::to_string(i));
    Engine::SortingLayers::Add(EffectsLayer);
}

} // namespace GameTemplates

namespace {

void AddTranslator(Engine::Scene& scene) {
    // An existing translator is kept, so creating the scene again does not add a second one.
    if (Translator::Instance) return;
    TranslatorSettings settings;
    // If the packaged table cannot be loaded, an empty JSON array stands in and the translator
    // starts without strings from it.
    settings.LangData =
        Engine::Runtime::Current().GetResources().LoadText(Translator::PackagedTable).value_or("[]");
    const std::string lang = Platform::DeviceFacts::Read(Platform::FactSources::Host()).lang;
    // Takes the part before the underscore: "en_US" gives "en". Without an underscore find returns
    // npos and substr keeps the whole text, so "en" stays "en".
    settings.Locale.languageCode = lang.substr(0, lang.find('_'));
    settings.Locale.localeText = lang;
    scene.CreateObject("Translator").AddComponent<Translator>(std::move(settings));
}

// Builds the two halves of the lane stack: a scrolling UI content for the controls and a separate
// "Levels" object for the world part. LaneStackScroll holds both, together with the camera rig.
LaneStackScroll& BuildStack(Engine::Scene& scene, Engine::Transform& cameraRig) {
    Engine::SceneObject& canvas = scene.CreateObject("Lanes");
    canvas.AddComponent<Engine::UICanvas>().sortingOrder = 0;
    canvas.AddComponent<Engine::UIRect>().Stretch();
    Engine::UIRect& view = UIChild(scene, "Scroll", canvas.GetTransform(), Centre, {0, 0});
    view.Stretch();
    auto& catcher = view.GameObject().AddComponent<Engine::Image>();
    // Fully transparent, so the image shows nothing yet still covers the whole view as a target
    // for drags.
    catcher.color = Engine::Color(0, 0, 0, 0);
    auto& scroll = view.GameObject().AddComponent<Engine::ScrollView>();
    Engine::UIRect& content = UIChild(scene, "Content", view.GetTransform(), {0.5f, 1}, {0, 0});
    // Anchored to both top corners, so a width of 0 means the full width of the view. With the
    // pivot at the top as well, added height extends the content downwards.
    content.SetAnchors({0, 1}, {1, 1});
    content.pivot = {0.5f, 1};
    content.size = {0, 0};
    scroll.content = &content;
    auto& stack = view.GameObject().AddComponent<LaneStackScroll>();
    stack.scroll = &scroll;
    stack.cameraTransform = &cameraRig;
    stack.worldContent = &scene.CreateObject("Levels").GetTransform();
    view.GameObject().AddComponent<LevelsScroller>().myScroll = &stack;
    return stack;
}

// Offsets count upwards from the top-centre anchor, so the distance below the top is negated: a
// SoonPlateTop of 460 becomes y = -460.
void BuildSoonPlate(Engine::Scene& scene, Engine::UIRect& content) {
    Engine::Image& plate = UIImage(scene, "SoonPlate", content.GetTransform(), "lane/soon_plate", {0.5f, 1},
                                   {Tuning::SoonPlateX, -Tuning::SoonPlateTop});
    plate.GameObject().GetTransform().SetLocalScale({Tuning::SoonPlateScale, Tuning::SoonPlateScale});
    auto& soon = plate.GameObject().AddComponent<SoonLevel>();
    soon.Label = &UILabel(scene, "Text", plate.GetTransform(), Centre, {620, 100}, {}, 44, TextDark);
}

} // namespace

GameSceneParts GameScene::Create(Engine::Scene& scene) {
    GameTemplates::AddSortingLayers();
    AddTranslator(scene);

    // The camera hangs under a rig. The stack is given the rig's transform while the shaker sits
    // on the camera object, which leaves scrolling and shaking separate transforms to work on.
    Engine::SceneObject& rig = scene.CreateObject("CameraRig");
    Engine::SceneObject& cameraObject = scene.CreateObject("Main Camera", &rig.GetTransform());
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.background = Engine::Color::FromBytes(58, 38, 74);
    cameraObject.AddComponent<CameraController>().Value = static_cast<float>(ArtCatalog::kLaneSize.width);
    auto& shaker = cameraObject.AddComponent<Engine::CameraShaker>();

    AdsController::Create(scene);
    GameSceneParts parts;
    // Filled in as the pieces are made: the HUD reads its map and tutorial once the game runs.
    auto context = std::make_shared<GameContext>();
    parts.context = context;
    parts.game = &scene.CreateObject(GameController::TypeName).AddComponent<GameController>();
    context->game = Engine::Handle<GameController>(*parts.game);
    parts.hud = &GameTemplates::BuildHud(scene, context);
    parts.hud->RushShackers = {&shaker};
    RewardUi::ArtSource = [](const std::string& name) { return GameArt::Instance().Get(name); };
    GpCardHud::Create(scene, context);
    parts.stack = &BuildStack(scene, rig.GetTransform());

    Engine::SceneObject& mapObject = scene.CreateObject(MapController::TypeName);
    // Stays inactive until its templates and lists are filled; activated sooner, it could start up
    // with them empty.
    mapObject.SetActive(false);
    MapController& map = mapObject.AddComponent<MapController>();
    context->map = Engine::Handle<MapController>(map);
    map.LevelScrollRect = parts.stack;
    map.LevelTemplate = GameTemplates::Lane();
    for (int i = 0; i < 5; ++i)
        map.LevelBgs.push_back(Art("lane/bg_" + std::to_string(i)));
    map.Humans = GameTemplates::Throwers();
    map.AllBalls = GameTemplates::Balls();
    map.AllSkittles = GameTemplates::Skittles();
    map.AllSkittleSets = {GameTemplates::SkittleSet()};
    map.NormalCollider = GameTemplates::NormalCollider();
    map.BonusSkittleSet = GameTemplates::BonusSet();
    map.BonusSkittles = GameTemplates::BonusSkittles();
    GameTemplates::AddBreaks(map);
    GameTemplates::AddEffects(map, scene, rig.GetTransform());
    // Comes after BuildHud, since it adds children to the HUD's level-up window.
    GameTemplates::AddLevelUpEffects(*parts.hud, scene);
    GameTemplates::AddBoosts(*parts.hud, scene, rig.GetTransform());
    // The callbacks below hold a handle instead of a pointer because they may be called after the
    // HUD is gone. They test alive() first and then answer false.
    const Engine::Handle<Interface> hud(*parts.hud);
    map.BonusOfferShown = [hud] { return hud.alive() && hud->BonusOfferShown(); };
    mapObject.SetActive(true);
    parts.map = &map;

    BuildSoonPlate(scene, parts.stack->UIContent());
    parts.tutorial = &GameTemplates::BuildTutorial(scene);
    context->tutorial = Engine::Handle<TutorialController>(*parts.tutorial);
    parts.tutorial->OfflineIncomeShown = [hud] { return hud.alive() && hud->OfflineIncomeShown(); };
    // The stack opens at its lowest lane, once the map has been activated and the sign above the
    // top lane is in place.
    parts.stack->ScrollToBottom();
    return parts;
}

} // namespace ProjectApp
