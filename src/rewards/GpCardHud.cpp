#include "rewards/GpCardHud.h"

#include <cmath>

#include <fmt/format.h>

#include "channel/Channel.h"
#include "channel/ChannelMgr.h"
#include "channel/StatisticConst.h"
#include "config/AppCommonVOStatic.h"
#include "config/GpCardConstVOStatic.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/anim/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WindowStack.h"
#include "framework/log/LogUtil.h"
#include "framework/timer/Timer.h"
#include "framework/timer/TimerUtil.h"
#include "gameplay/GameController.h"
#include "platform/Browser.h"
#include "rewards/BalanceWindow.h"
#include "rewards/CommonWindow.h"
#include "rewards/GpCardCtrl.h"
#include "rewards/RedeemPanel.h"
#include "rewards/RedeemSuccessWindow.h"
#include "rewards/RedeemWindow.h"
#include "rewards/RewardAds.h"
#include "rewards/RewardUi.h"
#include "rewards/TipsWindow.h"
#include "services/MmStatisticCtrl.h"
#include "services/PreferencesMgr.h"
#include "ui/CardLayer.h"
#include "ui/Interface.h"

namespace ProjectApp {

namespace {

using Engine::Vector2;
using Engine::Vector3;

constexpr Vector2 kRewardWindowSize{900, 1000};
constexpr Vector2 kCashOutWindowSize{860, 760};
// GetNextEndPos multiplies this by 0.3 to 2.0, so a burst offset is 240 to 1600 long before
// PlayCollectAni scales it down.
constexpr float kOffsetLength = 800.0f;
constexpr float kMinOffsetDistance = 500.0f;
// Caps the search for a free spot: eight icons kept 500 apart may leave no room, and the loop must
// still end.
constexpr int kMaxOffsetDraws = 102;

std::string Dollars(float value) {
    return fmt::format("{:.2f}", value);
}

// May be null, so callers test it before use.
GpCardCtrl* Ctrl() {
    return GpCardCtrl::instance;
}

float Balance() {
    const GpCardCtrl* ctrl = Ctrl();
    return ctrl ? ctrl->Balance() : 0.0f;
}

// Runs the call once after the delay. The result is null when there is no global timer, and then
// the call never runs. Callers that capture this keep the handle, so that OnDestroy can stop the
// timer.
Quillon::TimerInfoPtr After(float seconds, std::function<void()> call) {
    Quillon::Timer* timer = Quillon::TimerUtil::GlobalTimer();
    if (!timer) return nullptr;
    return timer->AddTimer(seconds, [call = std::move(call)](Quillon::TimerInfo&) { call(); });
}

Engine::SceneObject& UiRoot(Engine::Scene& scene, const std::string& name, int order) {
    Engine::SceneObject& root = scene.CreateObject(name);
    root.AddComponent<Engine::UICanvas>().sortingOrder = order;
    root.AddComponent<Engine::UIRect>().Stretch();
    return root;
}

} // namespace

GpCardHud& GpCardHud::Create(Engine::Scene& scene, GameContextPtr context) {
    Engine::SceneObject& root = UiRoot(scene, "[GpCardHud]", 40);
    auto& hud = root.AddComponent<GpCardHud>(std::move(context));
    hud.BuildPill(root.GetTransform());

    hud.windowsRoot = UiRoot(scene, "[GpCardWindows]", 60);
    hud.windowStack = &hud.windowsRoot->AddComponent<Engine::WindowStack>();
    Engine::Transform& windows = hud.windowsRoot->GetTransform();
    hud.BuildRewardWindow(windows);
    hud.BuildCashOutWindow(windows);
    hud.redeemPanel = &RedeemPanel::Create(windows);
    hud.redeemWindow = &RedeemWindow::Create(windows);
    hud.balanceWindow = &BalanceWindow::Create(windows);
    hud.commonWindow = &CommonWindow::Create(windows);
    hud.redeemSuccessWindow = &RedeemSuccessWindow::Create(windows);
    hud.tipsWindow = &TipsWindow::Create(windows);
    for (RewardWindow* w :
         std::initializer_list<RewardWindow*>{hud.redeemPanel, hud.redeemWindow, hud.balanceWindow,
                                              hud.commonWindow, hud.redeemSuccessWindow, hud.tipsWindow}) {
        w->stack = *hud.windowStack;
        w->GameObject().SetActive(false);
    }
    // Above the windows, so the coins fly over the card window to the pill.
    Engine::SceneObject& ani = UiRoot(scene, "[GpCardCollect]", 70);
    hud.collectCanvas = ani;
    hud.CollectAniRoot = &RewardUi::Node(ani.GetTransform(), "CollectAniRoot", {0, 0}, {10, 10}).GameObject();
    for (int i = 0; i < CollectIcons; ++i)
        RewardUi::Picture(hud.CollectAniRoot->GetTransform(), "Icon" + std::to_string(i),
                          RewardUi::Art("ui/cash_icon"), {0, 0}, {90, 90});
    hud.CollectAniRoot->SetActive(false);
    return hud;
}

void GpCardHud::BuildPill(Engine::Transform& root) {
    GpCardGo = &RewardUi::Node(root, "GpCardGo", {-190, -300}, {330, 110}, {1, 1}).GameObject();
    GpCardGo->AddComponent<Engine::Image>().sprite = RewardUi::Art("ui/cash_pill");
    GpCardGo->AddComponent<Engine::Button>().onClick.AddListener([this] { OpenGpCardCashOutWindow(); });
    Engine::Transform& pill = GpCardGo->GetTransform();
    GpCardIcon = &RewardUi::Picture(pill, "GpCardIcon", RewardUi::Art("ui/cash_icon"), {-120, 4}, {96, 96})
                      .GameObject();
    GpCardLabel = &RewardUi::Text(pill, "GpCardLabel", "0.00", 52, Engine::Color::White(), {0, 4}, {150, 80});
    GpCardLabel->bold = true;
    GpCardGo->SetActive(false);

    GpCardPropGo = &RewardUi::Node(root, "GpCardPropGo", RewardUi::kCardPickupPosition, {200, 120}, {0, 0.5f})
                        .GameObject();
    GpCardPropGo->AddComponent<Engine::Image>().sprite = RewardUi::Art("ui/cash_card");
    GpCardPropGo->AddComponent<Engine::Button>().onClick.AddListener([this] { PickupGpCardProp(); });
    GpCardPropGo->SetActive(false);
}

void GpCardHud::BuildRewardWindow(Engine::Transform& windows) {
    GpCardRewardWindow =
        &RewardUi::WindowBody(windows, "GpCardRewardWindow", "Cash Card!", kRewardWindowSize);
    Engine::Transform& t = GpCardRewardWindow->GetTransform();
    GpCardRewardEffect =
        &RewardUi::Picture(t, "GpCardRewardEffect", RewardUi::Art("ui/cash_rays"), {0, 110}, {760, 760})
             .GameObject();
    RewardUi::Picture(t, "Card", RewardUi::Art("ui/cash_card"), {0, 110}, {520, 290});
    GpCardRewardLabel =
        &RewardUi::Text(t, "GpCardRewardLabel", "0.00", 110, Engine::Color::White(), {0, 115}, {380, 150});
    GpCardRewardLabel->bold = true;
    RewardUi::Text(t, "Tip", "Collect it into your PayPal balance!", 42, RewardUi::kInk, {0, -120},
                   {800, 70});
    VideoCollectSprite = RewardUi::Art("ui/cash_collect_video");
    NormalCollectSprite = RewardUi::Art("ui/button_green");
    CollectBtn =
        &RewardUi::CaptionButton(t, "CollectBtn", "ui/button_green", "Collect", {0, -250}, {440, 150}, 60);
    RewardCollectImg = CollectBtn->GameObject().GetComponent<Engine::Image>();
    CollectBtn->onClick.AddListener([this] { OnCollectGpCardClick(); });
    // Clear of the panel's inner frame, in a colour of its own: the button tints its text, so the
    // tints are the colours.
    auto& giveUp = RewardUi::Text(t, "GiveUp", "No, thanks", 40, RewardUi::kQuiet, {0, -380}, {300, 70});
    giveUp.raycastTarget = true;
    GiveUpBtn = &giveUp.GameObject().AddComponent<Engine::Button>();
    GiveUpBtn->targetGraphic = giveUp;
    GiveUpBtn->normalColor = RewardUi::kQuiet;
    GiveUpBtn->pressedColor = RewardUi::kQuietPressed;
    GiveUpBtn->onClick.AddListener([this] { OnGiveUpGpCardReward(); });
    GpCardRewardWindow->SetActive(false);
}

void GpCardHud::BuildCashOutWindow(Engine::Transform& windows) {
    GpCardCashOutWindow =
        &RewardUi::WindowBody(windows, "GpCardCashOutWindow", "Cash Out", kCashOutWindowSize);
    Engine::Transform& t = GpCardCashOutWindow->GetTransform();
    RewardUi::CloseButton(*GpCardCashOutWindow, kCashOutWindowSize).onClick.AddListener([this] {
        CloseGpCardCashOutWindow();
    });
    RewardUi::Picture(t, "Card", RewardUi::Art("ui/cash_card"), {0, 120}, {420, 230});
    RewardUi::CaptionButton(t, "CashOutBtn", "ui/button_green", "Cash Out", {0, -120}, {400, 140}, 56)
        .onClick.AddListener([this] { OnCashOutClick(); });
    auto& tos = RewardUi::Text(t, "TosLink", "<u>Terms of Service</u>", 36,
                               Engine::Color::FromBytes(60, 110, 200), {0, -270}, {400, 60});
    tos.raycastTarget = true;
    tos.GameObject().AddComponent<Engine::Button>().onClick.AddListener([this] { OnTosClick(); });
    GpCardCashOutWindow->SetActive(false);
}

void GpCardHud::Awake() {
    Instance = this;
    CardLayer::OpenRewardWindow = [this](bool force) { OpenGpCardRewardWindow(force); };
    if (GameController* game = context ? context->game.get() : nullptr)
        cardChance = game->OnCardChance.Subscribe([this] { OpenGpCardRewardWindow(); });
}

void GpCardHud::Start() {
    if (IsGameStart) InitGpCard();
}

void GpCardHud::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
        CardLayer::OpenRewardWindow = nullptr;
    }
    cardChance.Reset();
    mGpCardUpdateAni.Kill();
    if (propTimer) propTimer->Dispose();
    for (auto& t : aniTimers)
        if (t) t->Dispose();
    if (Engine::SceneObject* windows = windowsRoot.get()) Engine::Destroy(*windows);
    if (Engine::SceneObject* collect = collectCanvas.get()) Engine::Destroy(*collect);
}

void GpCardHud::Update() {
    // The card window's rays turn slowly while it is up.
    if (GpCardRewardEffect && GpCardRewardEffect->ActiveInHierarchy()) {
        // Advances only while the rays are visible and is not reset, so they continue from the
        // angle at which they were hidden.
        propClock += Engine::Time::Get().deltaTime;
        GpCardRewardEffect->GetTransform().SetLocalRotation(propClock * 25.0f);
    }
}

void GpCardHud::InitGpCard() {
    // The account's invite code is known from the game start on: shown and kept from now.
    if (Interface* hud = Interface::Instance()) hud->ShowInviteMask();
    ShowPaypalMoudle();
    if (isInitGpCard) return;
    isInitGpCard = true;
    Quillon::LogUtil::Log("Gpcard Interface init");
    redeemPanel->Init();
    redeemWindow->Init();
    balanceWindow->Init();
    commonWindow->Init();
    redeemSuccessWindow->Init();
    tipsWindow->Init();
}

void GpCardHud::ShowPaypalMoudle() {
    // Once the pill is up, a repeated call must not restart the card countdown, reset the label or
    // report the home page again.
    if (GpCardGo->ActiveSelf()) return;
    GpCardCtrl* ctrl = Ctrl();
    const bool on = ctrl && ctrl->giftSwitch();
    GpCardGo->SetActive(on);
    GpCardLabel->SetText(Dollars(Balance()));
    // Sets the start of the next count; without it the first credit would count up from 0 instead
    // of from the stored balance.
    mCurAniGpCardReward = Balance();
    if (on) StartGpCardPropTimer();
    if (GpCardGo->ActiveSelf() && MmStatisticCtrl::instance) MmStatisticCtrl::instance->Paypal_homepage();
}

void GpCardHud::StartGpCardPropTimer() {
    // Replaces a countdown still running, so at most one is pending. It fires once, and
    // PickupGpCardProp starts the next.
    if (propTimer) propTimer->Dispose();
    propTimer = After(GpCardConstVOStatic::GpCardPropCd, [this] {
        propTimer.reset();
        ShowGpCardProp();
    });
}

void GpCardHud::ShowGpCardProp() {
    GpCardCtrl* ctrl = Ctrl();
    // A balance exactly at gpCardMinFinal still gets a card; only one above it does not.
    if (!ctrl || !ctrl->CanGetReward() || Balance() > GpCardConstVOStatic::gpCardMinFinal) return;
    // Draws the card over its siblings under the same root.
    GpCardPropGo->GetTransform().SetAsLastSibling();
    GpCardPropGo->SetActive(true);
}

void GpCardHud::PickupGpCardProp() {
    GpCardPropGo->SetActive(false);
    // Restarted before the window is opened, so the next countdown runs even if
    // OpenGpCardRewardWindow declines.
    StartGpCardPropTimer();
    OpenGpCardRewardWindow(true);
}

bool GpCardHud::IsRewardWindowOpen() const {
    return windowStack->IsOpen(*GpCardRewardWindow);
}

void GpCardHud::OpenGpCardRewardWindow(bool force) {
    GpCardCtrl* ctrl = Ctrl();
    if (!ctrl || !ctrl->CanGetReward()) return;
    if (!force && !ctrl->IsRewardRate()) return;
    RewardCollectImg->sprite = ctrl->IsNextGpCardNeedAd() ? VideoCollectSprite : NormalCollectSprite;
    RewardUi::CaptionOf(*CollectBtn).SetText(ctrl->IsNextGpCardNeedAd() ? "      Collect" : "Collect");
    GpCardRewardLabel->SetText(Dollars(ctrl->NextReward()));
    windowStack->Open(*GpCardRewardWindow);
    cardShown = true;
    GpCardRewardEffect->SetActive(true);
    if (MmStatisticCtrl::instance) MmStatisticCtrl::instance->PayPal_impression();
}

void GpCardHud::OnGiveUpGpCardReward() {
    // While the card is being collected its value stays the one shown: the window goes by itself.
    if (!cardShown) return;
    cardShown = false;
    windowStack->Hide(*GpCardRewardWindow);
    if (GpCardCtrl* ctrl = Ctrl()) ctrl->RefreshNextReward();
}

void GpCardHud::OnCollectGpCardClick() {
    GpCardCtrl* ctrl = Ctrl();
    // One shown card pays once: a second tap while its coins fly (the window hides 0.75 s later,
    // the credit comes at 1.25 s) finds it taken.
    if (!ctrl || !cardShown) return;
    if (MmStatisticCtrl::instance) MmStatisticCtrl::instance->PayPal_click();
    auto collect = [handle = Engine::Handle<GpCardHud>(*this)] {
        if (!handle || !handle->cardShown) return;
        handle->cardShown = false;
        handle->PlayCollectAni([h = handle] {
            if (h) h->CollectGpCardReward();
        });
    };
    if (!ctrl->IsNextGpCardNeedAd()) {
        collect();
        return;
    }
    RewardAds::PlayRewardVideo([collect] {
        ChannelMgr::Instance().SendStatisticEventWithParam(StatisticConst::video_ad_play, "paypal");
        collect();
    });
}

// Draws random directions and lengths until one lands at least 500 from each earlier offset, then
// records it in used for the next icon. With (600, 0) taken, (900, 0) is 300 away and is rejected,
// while (0, 600) is about 849 away and is kept. The first icon takes its first draw, and after the
// last permitted draw the offset is used even if it is too close.
Vector3 GpCardHud::GetNextEndPos(std::vector<Vector3>& used) {
    std::uniform_int_distribution<int> degrees(0, 359);
    std::uniform_real_distribution<float> length(0.3f, 2.0f);
    Vector3 offset{};
    for (int draw = 0; draw < kMaxOffsetDraws; ++draw) {
        const float angle = static_cast<float>(degrees(random)) * 3.14159265f / 180.0f;
        const float l = kOffsetLength * length(random);
        offset = {std::cos(angle) * l, std::sin(angle) * l, 0};
        bool tooClose = false;
        for (const Vector3& u : used) {
            const float dx = u.x - offset.x, dy = u.y - offset.y;
            if (std::sqrt(dx * dx + dy * dy) < kMinOffsetDistance) tooClose = true;
        }
        if (!tooClose) break;
    }
    used.push_back(offset);
    return offset;
}

// Plays one timeline for all icons: burst and swell from 0 to 0.25 s, hold until 0.75 s, then
// shrink and fly to the pill until 1.25 s, when done runs. The timer delays below repeat these
// times, so change them together with the tweens.
void GpCardHud::PlayCollectAni(std::function<void()> done) {
    CollectAniRoot->SetActive(true);
    CollectAniRoot->GetTransform().SetLocalPosition({1, 1, 1});
    auto* rootRect = CollectAniRoot->GetComponent<Engine::UIRect>();
    auto* iconRect = GpCardIcon->GetComponent<Engine::UIRect>();
    const Vector2 iconAt = iconRect->ScreenPosition(), rootAt = rootRect->ScreenPosition();
    // The icons move in the root's local space, so the pill icon's position is taken relative to
    // the root: an icon at (900, 1700) and a root at (540, 960) give (360, 740).
    const Vector2 target{iconAt.x - rootAt.x, iconAt.y - rootAt.y};
    std::uniform_real_distribution<float> swell(1.3f, 2.0f);
    std::vector<Vector3> used;
    Engine::Transform& root = CollectAniRoot->GetTransform();
    for (int i = 0; i < root.ChildCount(); ++i) {
        Engine::Transform& icon = root.GetChild(i);
        // The icons are reused and still sit shrunken at the pill after an earlier run, so
        // position and scale are reset first.
        icon.SetLocalPosition({0, 0, 0});
        icon.SetLocalScale({0.1f, 0.1f});
        const float s = swell(random);
        Engine::Tween::Scale(icon, {s, s}, 0.25f).SetEase(Engine::Ease::OutQuad);
        Engine::Tween::Scale(icon, {0.1f, 0.1f}, 0.5f).SetDelay(0.75f).SetEase(Engine::Ease::InQuad);
        // The burst spreads over the screen: the offsets are in world units of the original
        // layout, a fifth of a design pixel.
        const Vector3 offset = GetNextEndPos(used);
        // The factor 0.4 turns offset lengths of 240 to 1600 into moves of 96 to 640.
        Engine::Tween::MoveLocal(icon, {offset.x * 0.4f, offset.y * 0.4f, 0}, 0.25f)
            .SetEase(Engine::Ease::OutQuad);
        Engine::Tween::MoveLocal(icon, {target.x, target.y, 0}, 0.5f)
            .SetDelay(0.75f)
            .SetEase(Engine::Ease::InQuad);
    }
    // The card window closes just as the coins leave for the pill.
    aniTimers.push_back(After(0.75f, [this] { windowStack->Hide(*GpCardRewardWindow); }));
    aniTimers.push_back(After(1.25f, [this, done = std::move(done)] {
        aniTimers.clear();
        // The credit happens here, so the label starts counting when the coins arrive.
        if (done) done();
        CollectAniRoot->SetActive(false);
    }));
}

// The order matters: the credit comes first so that UpdateGpCardLabel reads the new balance, and
// the next value is renewed only after the current one has been fetched.
void GpCardHud::CollectGpCardReward() {
    GpCardCtrl* ctrl = Ctrl();
    windowStack->Hide(*GpCardRewardWindow);
    if (!ctrl) return;
    ctrl->FetchGpCardReward();
    if (MmStatisticCtrl::instance) MmStatisticCtrl::instance->PayPal_reward_success();
    UpdateGpCardLabel();
    ctrl->RefreshNextReward();
    // A total of 1 means the card just credited was the first, so the rating request comes at that
    // point and not after later cards.
    if (PreferencesMgr::Instance().GpCardTotalGetTimes() == 1) RewardAds::RateUs();
    // A floating card already on screen is withdrawn once no further card is allowed.
    if (!ctrl->CanGetReward()) GpCardPropGo->SetActive(false);
}

void GpCardHud::UpdateGpCardLabel() {
    mGpCardUpdateAni.Kill();
    const float balance = Balance();
    if (redeemPanel) redeemPanel->ShowBalance(balance);
    Engine::Handle<GpCardHud> self(*this);
    mGpCardUpdateAni = Engine::Tween::Value(mCurAniGpCardReward, balance, 0.3f, [self](float v) {
                           if (self) self->GpCardLabel->SetText(Dollars(v));
                       }).OnComplete([self, balance] {
        if (self) self->mCurAniGpCardReward = balance;
    });
}

// The redeem panel belongs to the new card table. Any other table, or a missing controller, leads
// to the simple cash-out window.
void GpCardHud::OpenGpCardCashOutWindow() {
    GpCardCtrl* ctrl = Ctrl();
    if (ctrl && ctrl->IsUseNewGpCard())
        redeemPanel->Open();
    else
        windowStack->Open(*GpCardCashOutWindow);
}

void GpCardHud::CloseGpCardCashOutWindow() {
    windowStack->Hide(*GpCardCashOutWindow);
    GpCardRewardEffect->SetActive(false);
}

// The reply is fixed: no balance is read and no payout is started here.
void GpCardHud::OnCashOutClick() {
    if (Channel::Current) Channel::Current->toast("Not enough money to cash out");
}

void GpCardHud::OnTosClick() {
    Platform::Browser::Open(AppCommonVOStatic::TosLink);
}

} // namespace ProjectApp
