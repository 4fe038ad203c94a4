#include "game/dev/DevCommands.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "config/localisation/Translator.h"
#include "gameplay/GameController.h"
#include "gameplay/Level.h"
#include "gameplay/MapController.h"
#include "framework/storage/PrefsUtil.h"
#include "ui/Interface.h"

namespace ProjectApp {

using Quillon::BigInteger;

namespace {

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

Level& Lane(int lane) {
    MapController& map = Map();
    if (lane < 0 || lane >= static_cast<int>(map.AllLevels.size()))
        throw std::invalid_argument("no lane " + std::to_string(lane) + " (there are " +
                                    std::to_string(map.AllLevels.size()) + ")");
    return *map.AllLevels[static_cast<std::size_t>(lane)];
}

void Redraw() {
    if (Interface* hud = Interface::Instance()) hud->UpdateGameInterface();
}

} // namespace

void DevCommands::AddCoins(const BigInteger& coins) {
    if (coins < 0) throw std::invalid_argument("coins to add must not be negative");
    GameController& game = Game();
    game.Coins += coins;
    game.OnChangeCoins.Invoke();
    Redraw();
}

void DevCommands::AddLevels(int levels) {
    if (levels < 0) throw std::invalid_argument("levels to add must not be negative");
    GameController& game = Game();
    game.CurrentLevel->SetValue(game.Level() + levels);
    game.OnChangeLevel.Invoke();
    Redraw();
}

void DevCommands::UnlockLanes() {
    MapController& map = Map();
    GameController& game = Game();
    const std::size_t lanes = map.AllLevels.size();
    for (std::size_t i = 0; i < lanes; ++i) {
        Level& lane = *map.AllLevels[i];
        if (lane.Bought()) continue;
        game.Coins += lane.lineCost();
        lane.BuyLine();
    }
    Redraw();
}

void DevCommands::Upgrade(int lane, Storage::UpgradeType type) {
    Level& level = Lane(lane);
    if (!level.Bought()) throw std::invalid_argument("lane " + std::to_string(lane) + " is not bought");
    level.UpgradeLevel(type);
}

void DevCommands::Buy(int lane) {
    Level& level = Lane(lane);
    if (level.Bought()) return;
    level.BuyLine();
}

void DevCommands::Swipe(int lane, float force) {
    if (!(force >= 0)) throw std::invalid_argument("a swipe force is a number from 0 on");
    Lane(lane).ThrowBall(force);
}

bool DevCommands::LevelUp() {
    Interface* hud = Interface::Instance();
    if (!hud || !hud->LevelUpReady()) return false;
    hud->ShowLevelUp();
    hud->GetLevelUpReward();
    return true;
}

void DevCommands::ClearData() {
    Game().SetSaving(false);
    Engine::KeyValueStore& store = Quillon::PrefsUtil::Store();
    store.DeleteAll();
    store.Save();
}

void DevCommands::Language(const std::string& code) {
    if (!Translator::Instance || !Translator::Instance->SetLanguage(code))
        throw std::invalid_argument("no language \"" + code + "\"");
}

std::string DevCommands::State() {
    GameController& game = Game();
    MapController& map = Map();
    nlohmann::json lanes = nlohmann::json::array();
    for (Level* lane : map.AllLevels) {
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
    const nlohmann::json state = {{"coins", game.Coins.ToString()},
                                  {"level", game.Level()},
                                  {"progress", game.CurrentProgress.ToString()},
                                  {"needProgress", game.NeedProgress().ToString()},
                                  {"balanceMult", game.BalanceMult()},
                                  {"lanes", lanes}};
    return state.dump();
}

} // namespace ProjectApp
