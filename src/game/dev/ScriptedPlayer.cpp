#include "game/dev/ScriptedPlayer.h"

#include "game/dev/DevCommands.h"
#include "gameplay/Ball.h"
#include "gameplay/GameController.h"
#include "gameplay/Level.h"
#include "gameplay/MapController.h"
#include "gameplay/GameplayConstants.h"

namespace ProjectApp {

using Storage::UpgradeType;

namespace {

constexpr int SpeedLimit = 200, RewardLimit = 199, CountLimit = 10;

} // namespace

int ScriptedPlayer::LanesBought() const {
    MapController* map = MapController::Instance();
    return map ? map->GetOpenedLevelCount() : 0;
}

void ScriptedPlayer::Play() {
    MapController* map = MapController::Instance();
    GameController* game = GameController::Instance();
    if (!map || !game) return;
    for (Level* lane : map->AllLevels) {
        Ball* ball = lane->MyBall.get();
        if (lane->Bought() && ball && ball->myState == Storage::BallState::AtPoint && !lane->ballThrowStarting)
            lane->ThrowBall(Storage::Constants::MaxThrowForce);
    }
    while (DevCommands::LevelUp())
        ++levelUps;
    for (Level* lane : map->AllLevels)
        if (!lane->Bought() && game->Level() >= lane->LevelForOpen() && game->Coins >= lane->lineCost()) {
            lane->BuyLine();
            break;
        }
    while (true) {
        Level* best = nullptr;
        UpgradeType bestType = UpgradeType::Speed;
        Quillon::BigInteger bestCost;
        for (Level* lane : map->AllLevels) {
            if (!lane->Bought()) continue;
            const std::pair<UpgradeType, bool> open[] = {{UpgradeType::Speed, lane->SpeedUpgrade->Value() < SpeedLimit},
                                                         {UpgradeType::Reward, lane->RewardUpgrade->Value() < RewardLimit},
                                                         {UpgradeType::Count, lane->CountUpgrade->Value() < CountLimit}};
            for (auto [type, available] : open) {
                if (!available) continue;
                Quillon::BigInteger cost = game->GetUpgradeCost(type, *lane);
                if (!best || cost < bestCost) {
                    best = lane;
                    bestType = type;
                    bestCost = cost;
                }
            }
        }
        if (!best || game->Coins < bestCost) return;
        best->UpgradeLevel(bestType);
        ++upgrades;
    }
}

} // namespace ProjectApp
