/*
 * Reads and changes the running game on behalf of the debug window and scripts. The commands reach
 * the game through its singletons (game controller, map, HUD, preferences, ad SDK), and a missing
 * one that a command can't do without becomes an std::invalid_argument with a readable message.
 * Taps and keys are handed to the engine's input, so their effect shows a frame later, while the
 * other commands call the game directly. The reports gather plain values into JSON: State() joins
 * the helpers' parts into one object, and CashSynced() compares two fields of the same cash part
 * that State() prints.
 */
#include "game/dev/DevCommands.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "config/localisation/Translator.h"
#include "config/redeemConditionVOModel.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/input/EventRouter.h"
#include "engine/media/Media.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WindowStack.h"
#include "framework/launch/App.h"
#include "framework/log/LogUtil.h"
#include "framework/storage/PrefsUtil.h"
#include "game/dev/DebugWindow.h"
#include "gameplay/GameController.h"
#include "gameplay/Level.h"
#include "gameplay/MapController.h"
#include "net/WSNetMgr.h"
#include "platform/AdOverlay.h"
#include "rewards/BalanceWindow.h"
#include "rewards/GpCardCtrl.h"
#include "rewards/GpCardHud.h"
#include "services/InfoModel.h"
#include "services/PreferencesMgr.h"
#include "ui/Interface.h"

namespace ProjectApp {

using Quillon::BigInteger;

namespace {

// Turns a missing controller into an exception instead of a null pointer, so callers can use the
// reference without a check. ScriptRunner catches it and reports it with the script's line number.
GameController& Game() {
    GameController* game = GameController::Instance();
    if (!game) throw std::invalid_argument("the game has no game controller");
    return *game;
}

MapController& Map() {
    MapController* map = MapController::Instance();
    if (!map) throw std::invalid_argument("the game has no lanes");
    return *map;
}

// Lanes count from 0. With 3 lanes the valid numbers are 0 to 2, and Lane(3) throws "no lane 3
// (there are 3)". The negative check has to stay ahead of the cast to size_t, which would turn -1
// into a huge index.
Level& Lane(int lane) {
    MapController& map = Map();
    if (lane < 0 || lane >= static_cast<int>(map.AllLevels.size()))
        throw std::invalid_argument("no lane " + std::to_string(lane) + " (there are " +
                                    std::to_string(map.AllLevels.size()) + ")");
    return *map.AllLevels[static_cast<std::size_t>(lane)];
}

// The HUD is optional here: without one the command still changes the game's values and only the
// redraw is skipped.
void Redraw() {
    if (Interface* hud = Interface::Instance()) hud->UpdateGameInterface();
}

// Windows on screen, bottom first: the HUD's own, those on window stacks, the debug window.
void CollectWindows(Engine::SceneObject& object, nlohmann::json& names) {
    // A hidden object hides its whole branch, so nothing below it is visited. Parents are named
    // before their children, which gives the bottom-first order.
    if (!object.ActiveInHierarchy()) return;
    Engine::Transform& t = object.GetTransform();
    // Only the direct children of a stack are asked about, since the stack decides which of them
    // counts as open. Being active in the scene is not enough for them.
    if (const auto* stack = object.GetComponent<Engine::WindowStack>()) {
        for (int i = 0; i < t.ChildCount(); ++i)
            if (stack->IsOpen(t.GetChild(i).Object())) names.push_back(t.GetChild(i).Object().Name());
    }
    if (const auto* debug = object.GetComponent<DebugWindow>(); debug && debug->IsOpen())
        names.push_back(object.Name());
    for (int i = 0; i < t.ChildCount(); ++i)
        CollectWindows(t.GetChild(i).Object(), names);
}

nlohmann::json OpenWindows() {
    nlohmann::json names = nlohmann::json::array();
    // The HUD's three windows are read from its fields, because the walk below finds only windows
    // on a WindowStack and the debug window. Each pointer may be null and is then passed over.
    if (const Interface* hud = Interface::Instance())
        for (const Engine::SceneObject* window : {hud->LevelUpWindow, hud->BonusWindow, hud->OfflineEarning})
            if (window && window->ActiveInHierarchy()) names.push_back(window->Name());
    for (Engine::Transform* root : Engine::Runtime::Current().GetScene().Roots())
        CollectWindows(root->Object(), names);
    return names;
}

nlohmann::json AdOnScreen() {
    const Platform::AdOverlay* ad = Platform::VelmoraSdk::Instance().Showing();
    // A null pointer becomes JSON null, so a reader of the state can tell "no ad" from either kind
    // of ad.
    if (!ad) return nullptr;
    return ad->GetKind() == Platform::AdOverlay::Kind::RewardedVideo ? "rewarded video" : "interstitial";
}

// What the player reads: the text without its colour and bold tags.
std::string TextOf(const Engine::Label* label) {
    if (!label) return {};
    // Tags are stripped only when the label interprets them. With richText off they are ordinary
    // characters that the player sees, so they stay.
    return label->richText ? Engine::StripRichText(label->Text()) : label->Text();
}

// What a pointer at `point` reaches when it is not the object or a part of it: its name, or
// "nothing"; empty when the object takes it.
std::string CoverAt(const Engine::SceneObject& object, Engine::Vector2 point, Engine::Media& media) {
    // The front hit is the topmost one. A hit on a child, such as the caption of a button, counts
    // as the object itself; otherwise every button with a label would be reported as covered.
    const auto hits = media.Events().HitTest(point);
    Engine::SceneObject* top = hits.empty() ? nullptr : hits.front().get();
    if (top && top->GetTransform().IsChildOf(object.GetTransform())) return {};
    return top ? top->Name() : "nothing";
}

// Dollars as they are shown, not as the nearest float prints.
double Cents(float dollars) {
    // A float of 0.1 widens to about 0.1000000015; times 100 and rounded it is 10, and 10 / 100
    // prints as 0.1. Both balances in CashSide pass through here, so CashSynced can compare them
    // with == without tripping over float noise.
    return std::round(static_cast<double>(dollars) * 100.0) / 100.0;
}

// The card balance here and as the server last reported it, the day's and all cards, the
// redemption amounts with whether each was redeemed, and the server's history rows.
nlohmann::json CashSide() {
    PreferencesMgr& prefs = PreferencesMgr::Instance();
    const GpCardCtrl* ctrl = GpCardCtrl::instance;
    const GpCardHud* hud = GpCardHud::Instance;
    nlohmann::json server = nullptr;
    // Each link of this chain may still be empty before the server has sent its account data. The
    // value then stays null, which means "not known" and differs from a balance of 0.
    if (ctrl && ctrl->infoModel && ctrl->infoModel->infoData.basic &&
        ctrl->infoModel->infoData.basic->SPEC_COIN)
        server = Cents(ctrl->infoModel->infoData.basic->SPEC_COIN->PP);
    // The ids are fetched once, and each configured row is looked up among them, so rows that were
    // never redeemed are listed too, with false.
    const std::vector<std::int32_t> redeemed = prefs.RedeemCardIds();
    nlohmann::json rows = nlohmann::json::array();
    for (const redeemConditionVO& row : redeemConditionVOModel::Instance().GetList())
        rows.push_back({{"id", row.id},
                        {"reward", row.reward},
                        {"redeemed", std::find(redeemed.begin(), redeemed.end(), row.id) != redeemed.end()}});
    nlohmann::json history = nlohmann::json::array();
    // The history comes from the balance window's own list, so it holds only what that window has
    // received, and is an empty array when there is no such window.
    if (hud && hud->balanceWindow)
        for (const Protocol::SpecCoinRecordData& record : hud->balanceWindow->recordList)
            history.push_back({{"amount", record.amount}, {"status", record.status}, {"time", record.time}});
    // Every key is present whatever is missing: without the card controller the limit is 0 and
    // nextNeedsVideo is false. CashSynced relies on this, as it reads two of the keys from a const
    // object, where nlohmann's operator[] must not be given an absent key.
    return {{"balance", Cents(prefs.GpCardCurrentReward())},
            {"serverBalance", server},
            {"cardsToday", prefs.GpCardTodayGetTimes()},
            {"cardsTotal", prefs.GpCardTotalGetTimes()},
            {"dailyLimit", ctrl ? ctrl->mGpCardDailyLimit : 0},
            {"nextNeedsVideo", ctrl && ctrl->IsNextGpCardNeedAd()},
            {"cardWindow", hud && hud->IsRewardWindowOpen()},
            {"pickup", hud && hud->GpCardPropGo && hud->GpCardPropGo->ActiveInHierarchy()},
            {"redeemRows", rows},
            {"history", history}};
}

// End times in the game's clock seconds (0: never started), and the offline income waiting in
// its window.
nlohmann::json Boosts(const Interface& hud) {
    // The end times are passed on raw, so whether a boost still runs has to be judged against the
    // game's clock. The offline amount is given only while its window is up; at other times it is
    // "0", whatever the field holds.
    return {{"rushEnd", hud.endRushTime->Value()},
            {"bombEnd", hud.endBombTime->Value()},
            {"x2End", hud.endBoostTime->Value()},
            {"offlinePending", hud.OfflineEarning && hud.OfflineEarning->ActiveInHierarchy()
                                   ? hud.offlineEarningCoins.ToString()
                                   : "0"}};
}

// What the connection carried: the figures a bot run adds up.
nlohmann::json Traffic() {
    // Null when there is no connection manager, which keeps a run without a connection apart from
    // one that sent nothing.
    if (!Quillon::WSNetMgr::HasInstance()) return nullptr;
    const Quillon::NetTraffic& t = Quillon::WSNetMgr::Instance().traffic;
    return {{"uid", Quillon::App::UserInfo.userId},
            {"sent", t.sent},
            {"received", t.received},
            {"logins", t.logins},
            {"waitsMs", t.waitsMs}};
}

} // namespace

void DevCommands::AddCoins(const BigInteger& coins) {
    // Zero is accepted. The sign is checked first because ChangeCoins takes a signed change, and
    // this command is only meant to add.
    if (coins < 0) throw std::invalid_argument("coins to add must not be negative");
    GameController& game = Game();
    game.ChangeCoins(coins);
}

void DevCommands::AddLevels(int levels) {
    if (levels < 0) throw std::invalid_argument("levels to add must not be negative");
    GameController& game = Game();
    // The new level is set before the event fires, so listeners that read it see the final value.
    // They are told once for the whole jump: from level 3 with 10 added they hear of 13 and not of
    // the levels between. Adding 0 still fires the event and redraws.
    game.CurrentLevel->SetValue(game.Level() + levels);
    game.OnChangeLevel.Invoke();
    Redraw();
}

void DevCommands::UnlockLanes() {
    MapController& map = Map();
    GameController& game = Game();
    // The count is taken before the loop because each purchase adds a lane on top. Testing against
    // the live size would chase those new lanes and might never end.
    const std::size_t lanes = map.AllLevels.size();
    for (std::size_t i = 0; i < lanes; ++i) {
        // The list holds pointers, so this reference to the lane itself stays valid even if the
        // list grows and moves its storage during BuyLine.
        Level& lane = *map.AllLevels[i];
        if (lane.Bought()) continue;
        // Exactly the lane's price is credited just before it is bought, so the command does not
        // depend on the coins at hand. The cost is read for each lane in turn, after the purchases
        // before it.
        game.ChangeCoins(lane.lineCost());
        lane.BuyLine();
    }
    Redraw();
}

void DevCommands::Upgrade(int lane, Storage::UpgradeType type) {
    Level& level = Lane(lane);
    // Checked here so that a script gets a message naming the lane instead of an upgrade on a lane
    // that is still locked.
    if (!level.Bought()) throw std::invalid_argument("lane " + std::to_string(lane) + " is not bought");
    level.UpgradeLevel(type);
}

void DevCommands::Buy(int lane) {
    Level& level = Lane(lane);
    // Buying a lane twice is no error, so a script can repeat the command. Unlike UnlockLanes, no
    // coins are credited beforehand.
    if (level.Bought()) return;
    level.BuyLine();
}

void DevCommands::Swipe(int lane, float force) {
    // Written as a negation so that NaN is refused too: every comparison with NaN is false, and
    // "force < 0" would let it through.
    if (!(force >= 0)) throw std::invalid_argument("a swipe force is a number from 0 on");
    Lane(lane).ThrowBall(force);
}

bool DevCommands::LevelUp() {
    Interface* hud = Interface::Instance();
    // Readiness is tested before anything opens, so a false result leaves the HUD untouched. The
    // window is shown first and its reward taken right after, within the same call.
    if (!hud || !hud->LevelUpReady()) return false;
    hud->ShowLevelUp();
    hud->GetLevelUpReward();
    return true;
}

void DevCommands::FillProgress() {
    GameController& game = Game();
    // Progress is only ever raised. If it already stands above the need it is kept, so no surplus
    // is lost.
    if (game.CurrentProgress < game.NeedProgress()) game.CurrentProgress = game.NeedProgress();
    Redraw();
}

namespace {

void ListButtons(Engine::Scene& scene, Engine::SceneObject& object, const std::string& path,
                 std::string& out) {
    if (!object.ActiveInHierarchy()) return;
    if (object.GetComponent<Engine::Button>() || object.GetComponent<Engine::InputField>()) {
        out += path;
        Engine::Media* media = Engine::Media::TryCurrent();
        const auto* rect = object.GetComponent<Engine::UIRect>();
        // The path is looked up again to see whom a tap would reach. If two siblings are both
        // named "Buy", their paths are equal and at most one of them can be what the lookup
        // returns; the other gets this note.
        if (scene.FindPath(path) != &object) {
            out += "  (the path reaches another object first)";
        } else if (media && rect) {
            const Engine::ScreenRect r = rect->Rect();
            // Measured at the middle of the rectangle, the same point Press uses, so the note
            // foretells where a tap lands. Without media or a rectangle there is nothing to test
            // and the path is listed bare.
            if (const std::string cover = CoverAt(object, {r.x + r.width / 2, r.y + r.height / 2}, *media);
                !cover.empty())
                out += "  (covered by " + cover + ")";
        }
        out += "\n";
    }
    Engine::Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Engine::SceneObject& child = t.GetChild(i).Object();
        ListButtons(scene, child, path + "/" + child.Name(), out);
    }
}

} // namespace

std::string DevCommands::ListPaths() {
    Engine::Scene& scene = Engine::Runtime::Current().GetScene();
    std::string out;
    for (Engine::Transform* root : scene.Roots())
        ListButtons(scene, root->Object(), root->Object().Name(), out);
    return out;
}

void DevCommands::ClearData() {
    // Saving is switched off before the store is emptied, or a later save of the running game
    // would write the old values back. If there is no game controller, Game() throws here and the
    // store is left as it was.
    Game().SetSaving(false);
    Engine::KeyValueStore& store = Quillon::PrefsUtil::Store();
    store.DeleteAll();
    store.Save();
}

void DevCommands::Language(const std::string& code) {
    // A missing translator and an unknown code end in the same message.
    if (!Translator::Instance || !Translator::Instance->SetLanguage(code))
        throw std::invalid_argument("no language \"" + code + "\"");
}

void DevCommands::AdEndings(Platform::AdEnding ending) {
    Platform::VelmoraSdk::Instance().ScriptEndings(ending);
}

void DevCommands::Tap(const std::string& path) {
    // An inactive match too, so that the error can say it is not shown.
    Engine::SceneObject* object = Engine::Runtime::Current().GetScene().FindPath(path, true);
    if (!object) throw std::invalid_argument("no object \"" + path + "\"");
    // Told apart from a wrong path: here the object exists but it or one of its parents is
    // inactive.
    if (!object->ActiveInHierarchy()) throw std::invalid_argument("\"" + path + "\" is not shown");
    if (!object->GetComponent<Engine::Button>() && !object->GetComponent<Engine::InputField>())
        throw std::invalid_argument("\"" + path + "\" is no button");
    Press(*object, path);
}

void DevCommands::Press(const Engine::SceneObject& object, const std::string& name) {
    const auto* rect = object.GetComponent<Engine::UIRect>();
    if (!rect) throw std::invalid_argument("\"" + name + "\" has no place on the screen");
    Engine::Media* media = Engine::Media::TryCurrent();
    if (!media) throw std::invalid_argument("the game takes no pointer input");
    // The rectangle is read at the moment of the call while the tap arrives at the next frame, so
    // an object that moves in between may be missed.
    const Engine::ScreenRect r = rect->Rect();
    const Engine::Vector2 point{r.x + r.width / 2, r.y + r.height / 2};
    // A covered target is only warned about and the tap still goes out, because it should hit what
    // a finger would hit. The check also describes this frame, not the one in which the tap
    // arrives.
    if (const std::string cover = CoverAt(object, point, *media); !cover.empty())
        Quillon::LogUtil::LogWarningFormat("[Script]tap {0} lands on {1}", name, cover);
    media->GetInput().Tap(point);
}

bool DevCommands::Shown(const std::string& path) {
    const Engine::SceneObject* object = Engine::Runtime::Current().GetScene().FindPath(path);
    // An unknown path gives false and no exception, unlike Tap. The script's "tap PATH if-shown"
    // depends on that to pass over a pop-up that is not there.
    return object && object->ActiveInHierarchy();
}

namespace {

Engine::Input& KeyInput() {
    Engine::Media* media = Engine::Media::TryCurrent();
    if (!media) throw std::invalid_argument("the game takes no key input");
    return media->GetInput();
}

} // namespace

void DevCommands::Type(const std::string& text) {
    KeyInput().Typed(text);
}

// The key stays down until ReleaseKey is called with the same key; nothing here lets go of it by
// itself. ScriptRunner does so on its next update.
void DevCommands::HoldKey(Engine::Key key) {
    KeyInput().PressKey(key, true);
}

void DevCommands::ReleaseKey(Engine::Key key) {
    KeyInput().PressKey(key, false);
}

bool DevCommands::CashSynced() {
    // Unanswered requests are ruled out first, since the balances may agree by chance while an
    // answer is still on its way.
    if (Quillon::WSNetMgr::HasInstance()) {
        const Quillon::NetTraffic& t = Quillon::WSNetMgr::Instance().traffic;
        for (const char* request : {"update_spec_coin", "redeem_spec_coin", "get_counter"})
            if (t.Awaiting(request)) return false;
    }
    const nlohmann::json cash = CashSide();
    // A server balance that was never received counts as synced, so a run without a server does
    // not wait for one. Otherwise 1.25 here against 1.5 there gives false until the two agree.
    return cash["serverBalance"].is_null() || cash["serverBalance"] == cash["balance"];
}

std::string DevCommands::State() {
    GameController& game = Game();
    MapController& map = Map();
    nlohmann::json lanes = nlohmann::json::array();
    for (Level* lane : map.AllLevels) {
        // Prices and costs go out as strings because they are big integers: a JSON number read
        // back as a double would lose digits above about 2^53.
        lanes.push_back({{"lane", lane->MyLevel},
                         {"bought", lane->Bought()},
                         {"unlockLevel", lane->LevelForOpen()},
                         {"price", lane->lineCost().ToString()},
                         {"speed", lane->SpeedUpgrade->Value()},
                         {"reward", lane->RewardUpgrade->Value()},
                         {"count", lane->CountUpgrade->Value()},
                         {"speedCost", game.GetUpgradeCost(Storage::UpgradeType::Speed, *lane).ToString()},
                         {"rewardCost", game.GetUpgradeCost(Storage::UpgradeType::Reward, *lane).ToString()},
                         {"countCost", game.GetUpgradeCost(Storage::UpgradeType::Count, *lane).ToString()}});
    }
    nlohmann::json state = {{"coins", game.Coins.ToString()},
                            {"level", game.Level()},
                            {"progress", game.CurrentProgress.ToString()},
                            {"needProgress", game.NeedProgress().ToString()},
                            {"balanceMult", game.BalanceMult()},
                            {"lanes", lanes},
                            {"windows", OpenWindows()},
                            {"ad", AdOnScreen()}};
    // Without a HUD these three keys are left out altogether, so a reader must not take them for
    // granted. The keys set above and below this block are present in any case.
    if (const Interface* hud = Interface::Instance()) {
        state["levelUpBonus"] = hud->levelUpBonus.ToString();
        state["labels"] = {{"coins", TextOf(hud->GameRoundedCoins)},
                           {"clearCoins", TextOf(hud->GameClearCoins)},
                           {"level", TextOf(hud->GameLevelLabel)},
                           {"levelUpBonus", TextOf(hud->LevelUpBonusLabel)}};
        state["boosts"] = Boosts(*hud);
    }
    state["cash"] = CashSide();
    state["net"] = Traffic();
    return state.dump();
}

} // namespace ProjectApp
