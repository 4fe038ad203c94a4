/*
 * Keeps the player's card balance, decides whether another card may be given and draws its amount.
 * OnInit must run first, as it fetches the preferences and models the other methods read. The game
 * start leads to InitGpCard, which settles the table name and balance, loads the table's rows and
 * draws the first reward into mNextReward. FetchGpCardReward later credits that amount and counts
 * the card; it does not draw another, which is the work of RefreshNextReward. With the new card
 * table the balance is also mirrored into the account data, and a server update overwrites both.
 */
#include "rewards/GpCardCtrl.h"

#include <cfenv>
#include <cmath>

#include "appmsg/CtrlMsg.h"
#include "appmsg/ModelConst.h"
#include "channel/Channel.h"
#include "channel/ChannelMgr.h"
#include "channel/StatisticConst.h"
#include "config/GpCardConstVOModel.h"
#include "config/GpCardConstVOStatic.h"
#include "config/StaticValueText.h"
#include "config/gpCard1VOModel.h"
#include "config/gpCard2VOModel.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/log/LogUtil.h"
#include "framework/module/ModuleMgr.h"
#include "gameplay/MapController.h"
#include "net/WSNetDispatcher.h"
#include "net/protocol/BalanceProto.h"
#include "net/protocol/WSNetMsg.h"
#include "rewards/GpCardHud.h"
#include "rewards/RandomGenerator.h"
#include "services/InfoModel.h"
#include "services/LoginModel.h"
#include "services/PreferencesMgr.h"
#include "ui/CardLayer.h"

namespace ProjectApp {

using Quillon::LogUtil;
using Quillon::MakeDelegate;

namespace {

float Uniform01(std::mt19937& random) {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

// Each copy is made as its concrete row type and held through the base pointer, so one list can
// serve either table.
template <class Model> void CopyRows(std::vector<std::shared_ptr<const baseGpCardVO>>& out) {
    for (const auto& vo : Model::Instance().GetList())
        out.push_back(std::make_shared<typename std::decay_t<decltype(vo)>>(vo));
}

} // namespace

// A table named "gpCard1" looks for the key "gpCard1DailyLimit". The first matching row wins, and
// the default applies when there is none.
std::int32_t GpCardCtrl::DailyLimitOf(const std::vector<GpCardConstVO>& rows, const std::string& tableName) {
    const std::string key = tableName + "DailyLimit";
    for (const auto& vo : rows)
        // Read as every constant is: a value that is no number counts as 0.
        if (vo.staticKey == key) return StaticValueText::ToInt(StaticValueText::Of(vo.staticValue));
    return GpCardConstVOStatic::DefaultDailyLimit;
}

GpCardCtrl::GpCardCtrl() {
    // The HUD's questions go to the live controller, whichever that is: answered "no" without one.
    CardLayer::GameStarted = [] { return instance && instance->isGameStarted; };
    CardLayer::InviteCode = [] { return instance ? instance->InviteCode() : std::string(); };
}

void GpCardCtrl::OnInit() {
    instance = this;
    preferencesMgr = &PreferencesMgr::Instance();
    // infoModel is tested before each use below, so without it the gift switch reads as off and
    // the invite code as empty.
    infoModel = Quillon::ModuleMgr::Instance().GetModel<InfoModel>(ModelConst::InfoModel);
    loginModel = Quillon::ModuleMgr::Instance().GetModel<LoginModel>(ModelConst::LoginModel);
}

void GpCardCtrl::OnDispose() {
    // Cleared only if it still points here, so disposing an old controller does not unhook a newer
    // one.
    if (instance == this) instance = nullptr;
    // The game start it stands for was this run's: a HUD of a later run waits for its own.
    GpCardHud::IsGameStart = false;
}

void GpCardCtrl::AddListener() {
    auto& ctrl = Quillon::CtrlDispatcher::Instance();
    listeners += ctrl.SubscribePriority(CtrlMsg::Game_Start, MakeDelegate<&GpCardCtrl::OnGameStart>(this));
    listeners += ctrl.Subscribe(CtrlMsg::ServerNewDays, MakeDelegate<&GpCardCtrl::OnNewDays>(this));
    listeners +=
        ctrl.Subscribe(CtrlMsg::Module_GiftSwitchChange, MakeDelegate<&GpCardCtrl::OnGiftSwitchChange>(this));
}

void GpCardCtrl::RemoveListener() {
    listeners.Clear();
}

void GpCardCtrl::AddServerListener() {
    if (auto* net = Quillon::WSNetDispatcher::Instance())
        serverListeners += net->Subscribe(Protocol::WSNetMsg::S2C_update_spec_coin,
                                          MakeDelegate<&GpCardCtrl::OnUpdateSpecCoin>(this));
}

void GpCardCtrl::RemoveServerListener() {
    serverListeners.Clear();
}

bool GpCardCtrl::giftSwitch() const {
    return infoModel && infoModel->infoData.basic && infoModel->infoData.basic->gifts_switch;
}

std::string GpCardCtrl::InviteCode() const {
    if (!infoModel || !infoModel->infoData.invite || !infoModel->infoData.invite->code) return {};
    return *infoModel->infoData.invite->code;
}

bool GpCardCtrl::HasNetwork() {
    return Channel::Current && Channel::Current->isNetworkAvailable();
}

bool GpCardCtrl::IsUseNewGpCard() const {
    return preferencesMgr && preferencesMgr->GpCardTableName() == NEW_GPCARD_TABLE_NAME;
}

float GpCardCtrl::Balance() const {
    return preferencesMgr ? preferencesMgr->GpCardCurrentReward() : 0.0f;
}

// The preferences are written first and read back for the account copy. Other tables stop at the
// preferences; for the new one SPEC_COIN is created when the account has none yet.
void GpCardCtrl::Balance(float dollars) {
    if (!preferencesMgr) return;
    preferencesMgr->GpCardCurrentReward(dollars);
    if (!IsUseNewGpCard() || !infoModel || !infoModel->infoData.basic) return;
    auto& spec = infoModel->infoData.basic->SPEC_COIN;
    if (!spec) spec.emplace();
    spec->PP = Balance(); // as kept: no negative or non-number amount
}

// The count is compared before the card is given: with a limit of 3, counts 0 to 2 pass and 3 is
// refused.
bool GpCardCtrl::CanGetReward() const {
    return preferencesMgr && preferencesMgr->GpCardTodayGetTimes() < mGpCardDailyLimit &&
           !IsReachMaxReward() && giftSwitch() && HasNetwork();
}

bool GpCardCtrl::IsReachMaxReward() const {
    // The new table has no upper limit on the balance.
    if (IsUseNewGpCard()) return false;
    return Balance() >= GpCardConstVOStatic::GpCardMaxReward;
}

bool GpCardCtrl::IsNextGpCardNeedAd() const {
    // The count covers cards already taken, over all days: at 0, 1 and 2 no ad is needed, so the
    // fourth card is the first to need one.
    return preferencesMgr && preferencesMgr->GpCardTotalGetTimes() > 2;
}

float GpCardCtrl::NextReward() const {
    return IsReachMaxReward() ? 0.0f : mNextReward;
}

bool GpCardCtrl::IsRewardRate() {
    const baseGpCardVO* vo = GetCurrentVo();
    // The draw starts at 0 inclusive and the test is strict, so a percent of 0 cannot win. Without
    // a row for the balance the answer is no and no random number is used.
    return vo && Uniform01(random) < vo->percent;
}

// Ranges include their minimum and exclude their maximum: with rows 0-10 and 10-20, a balance of
// 10 picks the second. The result points into mVoList, which keeps ownership, and is null when no
// row fits.
const baseGpCardVO* GpCardCtrl::GetCurrentVo() const {
    const float balance = Balance();
    for (const auto& vo : mVoList)
        if (vo->gpCardMin <= balance && balance < vo->gpCardMax) return vo.get();
    return nullptr;
}

float GpCardCtrl::RoundCents(float dollars) {
    // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it.
    const int mode = std::fegetround();
    // Halves go to the even cent: 0.125 becomes 12.5 and then 0.12, while 0.375 becomes 37.5 and
    // then 0.38. The earlier mode is put back so other arithmetic is unaffected.
    std::fesetround(FE_TONEAREST);
    const float cents = std::nearbyintf(dollars * 100.0f);
    std::fesetround(mode);
    return cents / 100.0f;
}

// Draws from the row of the present balance, so the balance must be settled before the call; with
// no row the reward is 0.
void GpCardCtrl::RefreshNextReward() {
    const baseGpCardVO* vo = GetCurrentVo();
    if (!vo) {
        mNextReward = 0;
        return;
    }
    mNextReward = RoundCents(RandomGenerator(vo->rewardMin, vo->rewardMax, vo->rewardAverage).Next(random));
}

// Makes no check of the daily limit, balance cap, switch or network; CanGetReward answers that
// beforehand.
void GpCardCtrl::FetchGpCardReward() {
    if (IsUseNewGpCard()) {
        // The row is looked up before the reward is added, since the new balance may already fall
        // into the next row.
        if (const baseGpCardVO* vo = GetCurrentVo())
            preferencesMgr->SavePPSpecCoin(mNextReward, *vo, baseGpCardVOField::confPos);
        else
            LogUtil::LogErrorFormat("[GpCardCtrl]No card row for the balance {0}", Balance());
    }
    Balance(Balance() + mNextReward);
    preferencesMgr->GpCardTodayGetTimes(preferencesMgr->GpCardTodayGetTimes() + 1);
    preferencesMgr->GpCardTotalGetTimes(preferencesMgr->GpCardTotalGetTimes() + 1);
    ChannelMgr::Instance().SendStatisticEvent(StatisticConst::get_paypal_card);
    // Whole tens of dollars: 37.80 gives 37 and then 3. The event goes out only when this passes
    // the highest value stored, so a jump from 9 to 31 reports 3 once and skips 1 and 2.
    const std::int32_t decade = static_cast<std::int32_t>(std::trunc(Balance())) / 10;
    if (preferencesMgr->PaypalRange() < decade) {
        preferencesMgr->PaypalRange(decade);
        ChannelMgr::Instance().SendStatisticEventWithParam(StatisticConst::paypal_card_range,
                                                           std::to_string(decade));
    }
}

void GpCardCtrl::InitGpCard() {
    // The name needs its default before IsUseNewGpCard compares it.
    if (preferencesMgr->GpCardTableName().empty())
        preferencesMgr->GpCardTableName(GpCardConstVOStatic::GpCardTableName);
    // The account's balance replaces the local one before a row is chosen, or the first reward
    // could come from the wrong range.
    if (IsUseNewGpCard() && infoModel && infoModel->infoData.basic && infoModel->infoData.basic->SPEC_COIN)
        Balance(infoModel->infoData.basic->SPEC_COIN->PP);
    mGpCardTableName = preferencesMgr->GpCardTableName();
    // With rows already loaded, a repeated call refreshes just the name and balance and keeps the
    // drawn reward.
    if (!mVoList.empty()) return;
    mGpCardDailyLimit = DailyLimitOf(GpCardConstVOModel::Instance().GetList(), mGpCardTableName);
    if (mGpCardTableName == Quillon::ConfigConst::gpCard1)
        CopyRows<gpCard1VOModel>(mVoList);
    else if (mGpCardTableName == Quillon::ConfigConst::gpCard2)
        CopyRows<gpCard2VOModel>(mVoList);
    LogUtil::LogFormat("GpCardWindowUICtrl tableName: {0}, dailyLimit: {1}, voList: {2}, todayGets: {3}, "
                       "TotalGets: {4}",
                       mGpCardTableName, mGpCardDailyLimit, mVoList.size(),
                       preferencesMgr->GpCardTodayGetTimes(), preferencesMgr->GpCardTotalGetTimes());
    RefreshNextReward();
    // Without a HUD the flag records that the game has started, for one that appears later.
    if (GpCardHud::Instance)
        GpCardHud::Instance->InitGpCard();
    else
        GpCardHud::IsGameStart = true;
    if (MapController* map = MapController::Instance(); map && map->IsActiveAndEnabled())
        map->StartBonusWorker();
}

void GpCardCtrl::OnGameStart(const std::any&) {
    LogUtil::Log("GpCardCtrl OnGameStart");
    isGameStarted = true;
    const float final = preferencesMgr->GpCardFinal();
    // A stored value inside the bounds is kept, so it stays the same from one start to the next;
    // one outside is drawn anew.
    if (final < GpCardConstVOStatic::gpCardMinFinal || final > GpCardConstVOStatic::gpCardMaxFinal)
        preferencesMgr->GpCardFinal(std::uniform_real_distribution<float>(
            GpCardConstVOStatic::gpCardMinFinal, GpCardConstVOStatic::gpCardMaxFinal)(random));
    InitGpCard();
}

void GpCardCtrl::OnNewDays(const std::any&) {
    LogUtil::Log("GpCardCtrl NewDayStart");
    preferencesMgr->ConfigFlag(preferencesMgr->credit < 20000);
    preferencesMgr->TodayUsePropTimes(0);
    // The total count is left alone, so the ad rule does not start over each day.
    preferencesMgr->GpCardTodayGetTimes(0);
}

void GpCardCtrl::OnGiftSwitchChange(const std::any&) {
    if (GpCardHud::Instance) GpCardHud::Instance->ShowPaypalMoudle();
}

void GpCardCtrl::OnUpdateSpecCoin(Protocol::BaseS2CJsonProto& msg) {
    auto& update = static_cast<Protocol::S2C_update_spec_coin&>(msg);
    // Errors, empty replies and tables other than the new one leave the balance untouched.
    if (!update.err.empty() || !update.data || !IsUseNewGpCard()) return;
    const float specCoin = update.data->spec_coin;
    LogUtil::Log("S2C_update_spec_coin: " + fmt::format("{}", specCoin) +
                 " preferences: " + fmt::format("{}", Balance()));
    // The account's copy follows too, or a rejected card would stay in it until the next account
    // refresh.
    Balance(specCoin);
    if (GpCardHud::Instance) GpCardHud::Instance->UpdateGpCardLabel();
}

} // namespace ProjectApp
