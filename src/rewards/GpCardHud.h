#pragma once
// The HUD's side of the reward cards: the balance pill with its counting label, the floating
// card pickup, the card window (a video first from the fourth card on), the collect animation
// and the cash-out, and the redemption windows it owns.
#include <functional>
#include <random>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "engine/Vector.h"
#include "engine/anim/TweenSystem.h"
#include "engine/render/Sprite.h"
#include "framework/timer/TimerInfo.h"
#include "gameplay/GameContext.h"

namespace Engine {
class Button;
class Image;
class Label;
class Scene;
class SceneObject;
class WindowStack;
} // namespace Engine

namespace ProjectApp {

class BalanceWindow;
class CommonWindow;
class RedeemPanel;
class RedeemSuccessWindow;
class RedeemWindow;
class RewardWindow;
class TipsWindow;

class GpCardHud : public Engine::Component {
public:
    static constexpr int CollectIcons = 8;
    static inline GpCardHud* Instance = nullptr;
    // The game started before the HUD existed: it initialises itself when it starts.
    static inline bool IsGameStart = false;

    // `context`: the game scene's rules, whose card chances the card HUD answers; without one
    // (the card layer on its own) there are none.
    static GpCardHud& Create(Engine::Scene& scene, GameContextPtr context = {});
    GpCardHud() = default;
    explicit GpCardHud(GameContextPtr context) : context(std::move(context)) {}

    void InitGpCard();
    void ShowPaypalMoudle();
    void StartGpCardPropTimer();
    void ShowGpCardProp();
    void PickupGpCardProp();
    void OpenGpCardRewardWindow(bool force = false);
    void OnGiveUpGpCardReward();
    void OnCollectGpCardClick();
    void PlayCollectAni(std::function<void()> done);
    Engine::Vector3 GetNextEndPos(std::vector<Engine::Vector3>& used);
    void CollectGpCardReward();
    void UpdateGpCardLabel();
    void OpenGpCardCashOutWindow();
    void CloseGpCardCashOutWindow();
    void OnCashOutClick();
    void OnTosClick();
    bool IsRewardWindowOpen() const;

    // Scene parts.
    Engine::SceneObject* GpCardGo = nullptr;
    Engine::Label* GpCardLabel = nullptr;
    Engine::SceneObject* GpCardIcon = nullptr;
    Engine::SceneObject* GpCardPropGo = nullptr;
    Engine::SceneObject* GpCardRewardWindow = nullptr;
    Engine::Label* GpCardRewardLabel = nullptr;
    Engine::Image* RewardCollectImg = nullptr;
    Engine::Button* CollectBtn = nullptr;
    Engine::Button* GiveUpBtn = nullptr;
    Engine::SceneObject* GpCardRewardEffect = nullptr;
    Engine::SceneObject* GpCardCashOutWindow = nullptr;
    Engine::SceneObject* CollectAniRoot = nullptr;
    Engine::SpritePtr VideoCollectSprite;
    Engine::SpritePtr NormalCollectSprite;
    Engine::WindowStack* windowStack = nullptr;
    // Roots of their own; a scene clear may take them first.
    Engine::Handle<Engine::SceneObject> windowsRoot;
    Engine::Handle<Engine::SceneObject> collectCanvas;

    RedeemPanel* redeemPanel = nullptr;
    RedeemWindow* redeemWindow = nullptr;
    BalanceWindow* balanceWindow = nullptr;
    CommonWindow* commonWindow = nullptr;
    RedeemSuccessWindow* redeemSuccessWindow = nullptr;
    TipsWindow* tipsWindow = nullptr;

    float mCurAniGpCardReward = 0;
    Engine::TweenRef mGpCardUpdateAni;
    bool isInitGpCard = false;
    // The card window shows a card not yet collected or given up.
    bool cardShown = false;
    std::mt19937 random{std::random_device{}()};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildPill(Engine::Transform& root);
    void BuildRewardWindow(Engine::Transform& windows);
    void BuildCashOutWindow(Engine::Transform& windows);
    Quillon::TimerInfoPtr propTimer;
    std::vector<Quillon::TimerInfoPtr> aniTimers;
    float propClock = 0;
    // The rules' chance of a card (a lane opened, an upgrade mark): none without the rules.
    Engine::Subscription cardChance;
    GameContextPtr context;
};

} // namespace ProjectApp
