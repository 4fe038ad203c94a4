/*
 * Keeps the player's preferences record in memory, tells listeners about changes and sends changed
 * fields to the server in batches. InitPreferences takes the record from the login answer into
 * typed mirrors. From then on a setter updates mirror and record, dispatches the change and queues
 * a pair, and the timers or a flush turn the queued pairs into one keyed message. USD and credit
 * take another path: the Save methods only request a change, and the stored balance moves when a
 * server message arrives. Init has to run before the first batch, because it creates the map that
 * every batch fills.
 */
#include "services/PreferencesMgr.h"

#include <cmath>

#include "appmsg/CtrlMsg.h"
#include "appmsg/ModelConst.h"
#include "appmsg/ModelMsg.h"
#include "channel/FBStatisticUtil.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/dispatcher/ModelDispatcher.h"
#include "framework/dispatcher/PreferencesDispatcher.h"
#include "framework/launch/AppConst.h"
#include "framework/log/LogUtil.h"
#include "framework/module/ModuleMgr.h"
#include "framework/timer/Timer.h"
#include "framework/timer/TimerUtil.h"
#include "net/WSNetDispatcher.h"
#include "net/WSNetMgr.h"
#include "net/protocol/AccountProto.h"
#include "net/protocol/BalanceProto.h"
#include "services/LoginModel.h"

namespace ProjectApp {

using namespace Protocol;
using Quillon::BigInteger;

float PreferencesConst::SaveTimeInterval() {
    return Quillon::AppConst::FrameRateTimestep;
}

namespace {

template <class T> using Disp = Quillon::PreferencesDispatcher<T>;

void StoreField(NString& field, const std::string& v) {
    field = v;
}
void StoreField(NString& field, const BigInteger& v) {
    field = v.ToString();
}
// Casts numbers and flags to the record's own type. Strings and big integers never get here,
// because the exact non-template overloads above are preferred; big integers are stored as text.
template <class F, class V> void StoreField(F& field, const V& v) {
    field = static_cast<F>(v);
}

template <class F> Json FieldJson(const F& field) {
    return WriteJsonValue(field);
}

// Big-integer text from the record; unreadable text counts as zero rather than stopping the
// take-over.
BigInteger ParseBig(const NString& text, const char* key) {
    // Absent or empty text gives zero without a log line; only text that fails to parse is logged.
    if (!text || text->empty()) return BigInteger();
    try {
        return BigInteger(*text);
    } catch (const std::exception& e) {
        Quillon::LogUtil::LogErrorFormat("[PreferencesMgr]{0} is no integer: {1}", key, e.what());
        return BigInteger();
    }
}

} // namespace

// Each preference exists twice: a typed mirror for the game and a record field in the form that is
// sent. This keeps both in step. Raising level from 3 to 4 dispatches old 3 and new 4, leaves 4 in
// both places and queues one pair; setting 4 again does nothing.
template <class T, class Mirror, class Field>
void PreferencesMgr::SetValue(const char* key, Mirror& mirror, const Mirror& value, Field& field) {
    if (value == mirror) return;
    auto& dispatcher = T::Instance();
    using V = decltype(dispatcher.changeValue.newValue);
    dispatcher.changeValue.oldValue = static_cast<V>(mirror);
    dispatcher.changeValue.newValue = static_cast<V>(value);
    // Mirror and record change before the dispatch, so a listener that reads either one already
    // finds the new value.
    mirror = value;
    StoreField(field, value);
    dispatcher.Dispatch(key, dispatcher.changeValue);
    // The JSON is taken from the field after the dispatch. If a listener sets the same field
    // again, this outer pair therefore carries the newer value too and cannot bring back the older
    // one.
    Queue(autoDelaySaveList, key, FieldJson(field), false);
}

// The one field name selects the message key, the mirror and the record member, so all three must
// be spelled alike.
#define PINVALE_PREF_SETTER(Name, T, field)                                                                  \
    void PreferencesMgr::Name(decltype(field) v) {                                                           \
        SetValue<T>(PreferencesMsg::field, field, v, preferences.field);                                     \
    }

PINVALE_PREF_SETTER(ConfigFlag, Disp<bool>, configFlag)
PINVALE_PREF_SETTER(LastQuitTimeStamp, Disp<long long>, lastQuitTimeStamp)
PINVALE_PREF_SETTER(GpCardTodayGetTimes, Disp<int>, gpCardTodayGetTimes)
PINVALE_PREF_SETTER(GpCardCurrentLevel, Disp<int>, gpCardCurrentLevel)
// The card balance is money on the player's screen: whatever a server sends, no negative or
// non-number amount is shown.
namespace {
// NaN fails the comparison with zero and infinity fails isfinite, so both become 0, as negative
// amounts do.
float ShownBalance(float v) {
    return v > 0.0f && std::isfinite(v) ? v : 0.0f;
}
} // namespace

// The corrected amount is what gets compared, stored and queued: a call with -2.5 while the mirror
// is 0 counts as no change.
void PreferencesMgr::GpCardCurrentReward(float v) {
    SetValue<Disp<float>>(PreferencesMsg::gpCardCurrentReward, gpCardCurrentReward, ShownBalance(v),
                          preferences.gpCardCurrentReward);
}
PINVALE_PREF_SETTER(GpCardTotalGetTimes, Disp<int>, gpCardTotalGetTimes)
PINVALE_PREF_SETTER(GpCardFinal, Disp<float>, gpCardFinal)
PINVALE_PREF_SETTER(UsePropTimes, Disp<int>, usePropTimes)
PINVALE_PREF_SETTER(TodayUsePropTimes, Disp<int>, todayUsePropTimes)
PINVALE_PREF_SETTER(VideoTimes, Disp<int>, videoTimes)
PINVALE_PREF_SETTER(PaypalRange, Disp<int>, paypalRange)
PINVALE_PREF_SETTER(Max_score, Disp<double>, max_score)
PINVALE_PREF_SETTER(Exp, Disp<int>, exp)
PINVALE_PREF_SETTER(Level, Disp<int>, level)
PINVALE_PREF_SETTER(Level_progress, Disp<int>, level_progress)
PINVALE_PREF_SETTER(Acc_credit, Disp<int>, acc_credit)
PINVALE_PREF_SETTER(Coin, Quillon::CoinPreferencesDispatcher, coin)
PINVALE_PREF_SETTER(Acc_coin, Disp<double>, acc_coin)
PINVALE_PREF_SETTER(LastLoginDays, Disp<int>, lastLoginDays)
PINVALE_PREF_SETTER(Offline_timestamp, Disp<int>, offline_timestamp)
PINVALE_PREF_SETTER(Data_ver, Disp<long long>, data_ver)
#undef PINVALE_PREF_SETTER

void PreferencesMgr::GpCardTableName(const std::string& v) {
    SetValue<Disp<std::string>>(PreferencesMsg::gpCardTableName, gpCardTableName, v,
                                preferences.gpCardTableName);
}
void PreferencesMgr::Date(const std::string& v) {
    SetValue<Disp<std::string>>(PreferencesMsg::date, date, v, preferences.date);
}
// The big-integer coin has its own key and record field, so setting it leaves the plain coin value
// untouched, and the reverse.
void PreferencesMgr::CoinBig(const BigInteger& v) {
    SetValue<Disp<BigInteger>>(PreferencesMsg::_coin, _coin, v, preferences._coin);
}
void PreferencesMgr::Acc_coinBig(const BigInteger& v) {
    SetValue<Disp<BigInteger>>(PreferencesMsg::_acc_coin, _acc_coin, v, preferences._acc_coin);
}

void PreferencesMgr::Init() {
    using Quillon::MakeDelegate;
    // Without a network dispatcher the server listeners are left out, but the pause listener and
    // the message map are still set up.
    if (auto* net = Quillon::WSNetDispatcher::Instance()) {
        listeners += net->Subscribe(WSNetMsg::S2C_info, MakeDelegate<&PreferencesMgr::OnInfo>(this));
        listeners +=
            net->Subscribe(WSNetMsg::S2C_update_usd, MakeDelegate<&PreferencesMgr::OnUpdateUSD>(this));
        listeners +=
            net->Subscribe(WSNetMsg::S2C_update_credit, MakeDelegate<&PreferencesMgr::OnUpdateCredit>(this));
        listeners += net->Subscribe(WSNetMsg::S2C_update_spec_coin,
                                    MakeDelegate<&PreferencesMgr::OnUpdateSpecCoin>(this));
    }
    listeners += Quillon::AppDispatcher::Instance().Subscribe(Quillon::AppMsg::App_Pause_True,
                                                              MakeDelegate<&PreferencesMgr::OnPause>(this));
    // SendBatch dereferences this map without a check. The same message object serves all batches,
    // which lets unsent keys survive until a later one.
    preferencesMsg.data.emplace();
}

void PreferencesMgr::StartUp() {
    Quillon::Timer* timer = Quillon::TimerUtil::RealTimeTimer();
    // Without a timer nothing is sent periodically; queued pairs then wait for a flush, and
    // Dispose finds null timer handles.
    if (!timer) return;
    autoDelaySaveTimer = timer->AddLoopTimer(PreferencesConst::AutoDelaySaveTimeInterval,
                                             [this](Quillon::TimerInfo&) { SendAutoDelaySave(); });
    // With the interval 0 the timer runs this once at once and keeps nothing, so the general list
    // otherwise goes out only with the pause and dispose flush.
    saveTimer = timer->AddLoopTimer(PreferencesConst::SaveTimeInterval(),
                                    [this](Quillon::TimerInfo&) { SendGeneralSave(); });
}

void PreferencesMgr::DisposeBefore() {
    Flush();
}

// Pairs still queued here go back to the pool unsent, so DisposeBefore has to flush first.
void PreferencesMgr::Dispose() {
    listeners.Clear();
    if (autoDelaySaveTimer) autoDelaySaveTimer->Dispose();
    if (saveTimer) saveTimer->Dispose();
    for (SavePair* pair : autoDelaySaveList)
        savePairPool.Release(pair);
    for (SavePair* pair : generalSaveList)
        savePairPool.Release(pair);
    autoDelaySaveList.clear();
    generalSaveList.clear();
    BaseMgr<PreferencesMgr>::Dispose();
}

void PreferencesMgr::InitPreferences() {
    auto* loginModel = Quillon::ModuleMgr::Instance().GetModel<LoginModel>(ModelConst::LoginModel);
    if (!loginModel) return;
    const S2C_reg_login_data& login = loginModel->loginData;
    // Assigned directly rather than through UpdateCredit, so the balance brought by the login is
    // not counted as newly earned credit.
    if (login.basic) {
        USD = login.basic->USD;
        credit = login.basic->credit;
    }
    // A login without preferences starts from a default record. The login model keeps its own
    // copy, which later changes do not touch.
    preferences = login.preferences.value_or(Preferences{});
    // Collections are always present, so that their accessors never meet a null.
    if (!preferences.redeemCardIds) preferences.redeemCardIds.emplace();
    if (!preferences.life) preferences.life.emplace();
    if (!preferences.daily) preferences.daily.emplace();
    if (!preferences.claim_achievements) preferences.claim_achievements.emplace();
    if (!preferences.claim_dailytasks) preferences.claim_dailytasks.emplace();
    if (!preferences.hacker_pgs) preferences.hacker_pgs.emplace();
    CopyMirrors();
    // Set before the dispatch and after the mirrors are filled, so listeners to the event meet a
    // complete record.
    hasPreferences = true;
    Quillon::CtrlDispatcher::Instance().Dispatch(CtrlMsg::Preferences_Inited);
}

// Plain assignments, so loading the record neither dispatches field changes nor queues saves. A
// field that has a setter must also be copied here, or its next change would be compared with a
// stale mirror.
void PreferencesMgr::CopyMirrors() {
    const Preferences& p = preferences;
    configFlag = p.configFlag;
    lastQuitTimeStamp = p.lastQuitTimeStamp;
    gpCardTableName = p.gpCardTableName.value_or("");
    gpCardTodayGetTimes = p.gpCardTodayGetTimes;
    gpCardCurrentLevel = p.gpCardCurrentLevel;
    // Only the mirror is corrected; the record keeps the received amount until the setter next
    // stores one.
    gpCardCurrentReward = ShownBalance(p.gpCardCurrentReward);
    gpCardTotalGetTimes = p.gpCardTotalGetTimes;
    gpCardFinal = p.gpCardFinal;
    usePropTimes = p.usePropTimes;
    todayUsePropTimes = p.todayUsePropTimes;
    videoTimes = p.videoTimes;
    paypalRange = p.paypalRange;
    max_score = p.max_score;
    exp = p.exp;
    level = p.level;
    level_progress = p.level_progress;
    acc_credit = p.acc_credit;
    coin = p.coin;
    acc_coin = p.acc_coin;
    _coin = ParseBig(p._coin, PreferencesMsg::_coin);
    _acc_coin = ParseBig(p._acc_coin, PreferencesMsg::_acc_coin);
    date = p.date.value_or("");
    lastLoginDays = p.lastLoginDays;
    offline_timestamp = p.offline_timestamp;
    data_ver = p.data_ver;
}

void PreferencesMgr::Queue(std::vector<SavePair*>& list, const char* key, Json value, bool isCollection) {
    SavePair* pair = savePairPool.Get();
    // A pooled pair may still hold its previous use, so key, value and flag are all overwritten.
    pair->key = key;
    pair->value = std::move(value);
    pair->isCollection = isCollection;
    list.push_back(pair);
}

// Collections have no old value to compare with, so each call queues a marker without content. The
// JSON is built when the batch is sent and includes edits made in the meantime. Listeners get an
// empty value and have to read the collection themselves.
void PreferencesMgr::SaveCollection(const char* key) {
    Queue(autoDelaySaveList, key, nullptr, true);
    auto& dispatcher = Disp<std::any>::Instance();
    dispatcher.changeValue = {};
    dispatcher.Dispatch(key, dispatcher.changeValue);
}

void PreferencesMgr::SaveHacker_pgs() {
    // Unlike the other collections, this one goes to the general list.
    Queue(generalSaveList, PreferencesMsg::hacker_pgs, nullptr, true);
    auto& dispatcher = Disp<std::any>::Instance();
    dispatcher.changeValue = {};
    dispatcher.Dispatch(PreferencesMsg::hacker_pgs, dispatcher.changeValue);
}

Json PreferencesMgr::CollectionJson(const std::string& key) const {
    const Preferences& p = preferences;
    if (key == PreferencesMsg::redeemCardIds) return FieldJson(p.redeemCardIds);
    if (key == PreferencesMsg::life) return FieldJson(p.life);
    if (key == PreferencesMsg::daily) return FieldJson(p.daily);
    if (key == PreferencesMsg::claim_achievements) return FieldJson(p.claim_achievements);
    if (key == PreferencesMsg::claim_dailytasks) return FieldJson(p.claim_dailytasks);
    // The last collection is the fallback for any other key, so a new collection needs its own
    // test above this line.
    return FieldJson(p.hacker_pgs);
}

void PreferencesMgr::SendBatch(std::vector<SavePair*>& list) {
    // An empty list uses up no version number.
    if (list.empty()) return;
    auto& map = *preferencesMsg.data;
    for (SavePair* pair : list) {
        // Pairs are applied in queue order and a repeated key overwrites the earlier entry: level
        // 3 followed by level 4 sends only 4. This also replaces an older value left from a batch
        // that did not go out.
        map[pair->key] = pair->isCollection ? CollectionJson(pair->key) : std::move(pair->value);
        savePairPool.Release(pair);
    }
    list.clear();
    // One version per batch attempt; a batch that cannot go out keeps its keys and the newest
    // version in the map for the next one.
    ++data_ver;
    // The version is written directly because its setter would queue another pair, and every batch
    // would then cause the next.
    preferences.data_ver = data_ver;
    map[DataVerKey] = data_ver;
    if (Quillon::WSNetMgr::Instance().Send(preferencesMsg)) map.clear();
}

// The two lists go out as separate batches with a version each: from version 7, general saves take
// 8 and delayed ones 9.
void PreferencesMgr::Flush() {
    SendGeneralSave();
    SendAutoDelaySave();
}

void PreferencesMgr::OnPause(const std::any&) {
    Flush();
}

void PreferencesMgr::OnInfo(BaseS2CJsonProto& msg) {
    auto& info = static_cast<S2C_info&>(msg);
    if (!info.err.empty() || !info.data || !info.data->basic) return;
    // The parsed structure cannot tell a missing number from a real 0, so presence is checked in
    // the raw tree. An answer with only credit leaves USD as it was.
    const Json& tree = info.GetJsonTree();
    if (!tree.is_object() || !tree.contains("data") || !tree["data"].is_object()) return;
    const Json& basic = tree["data"]["basic"];
    if (!basic.is_object()) return;
    // A missing number must not read as 0.
    if (basic.contains("USD")) UpdateUSD(info.data->basic->USD);
    if (basic.contains("credit")) UpdateCredit(info.data->basic->credit);
}

void PreferencesMgr::OnUpdateUSD(BaseS2CJsonProto& msg) {
    auto& update = static_cast<S2C_update_usd&>(msg);
    if (update.err.empty() && update.data) UpdateUSD(update.data->usd);
}

void PreferencesMgr::OnUpdateCredit(BaseS2CJsonProto& msg) {
    auto& update = static_cast<S2C_update_credit&>(msg);
    if (update.err.empty() && update.data) UpdateCredit(update.data->credit);
}

void PreferencesMgr::OnUpdateSpecCoin(BaseS2CJsonProto& msg) {
    auto& update = static_cast<S2C_update_spec_coin&>(msg);
    // The amount is not stored here; listeners are only told that an update arrived.
    if (update.err.empty() && update.data)
        Quillon::ModelDispatcher::Instance().Dispatch(ModelMsg::Database_UpdateSpecCoin);
}

void PreferencesMgr::UpdateUSD(double usd) {
    USD = usd;
    Quillon::ModelDispatcher::Instance().Dispatch(ModelMsg::Database_UpdateUSD);
}

void PreferencesMgr::UpdateCredit(std::int32_t newCredit) {
    // Only growth is added to the running total: credit going from 100 to 130 lifts a total of 400
    // to 430, and a later drop to 90 leaves it at 430. Before the record is loaded the total is
    // skipped, since loading would overwrite it. The old credit must stay in place until the
    // difference is taken.
    if (newCredit > credit && hasPreferences) Acc_credit(acc_credit + (newCredit - credit));
    credit = newCredit;
    Quillon::ModelDispatcher::Instance().Dispatch(ModelMsg::Database_UpdateCredit);
}

std::vector<Json> PreferencesMgr::GetConfigPos(const Quillon::BaseVO& vo, const std::string& fieldName) {
    return {Json(vo.VOName()), Json(vo.index), Json(fieldName)};
}

namespace {
// Relies on the order and types built by GetConfigPos: name "Shop", index 3 and field "price" give
// "Shop_3_price".
std::string FromText(const std::vector<Json>& pos) {
    return pos[0].get<std::string>() + "_" + std::to_string(pos[1].get<std::int32_t>()) + "_" +
           pos[2].get<std::string>();
}
} // namespace

// The local credit stays unchanged until the server's update arrives. A negative change is
// reported as spending right after the send, without waiting for that answer.
void PreferencesMgr::SaveCredit(std::int32_t change, const Quillon::BaseVO& vo,
                                const std::string& fieldName) {
    C2S_update_credit msg;
    auto& d = msg.data.emplace();
    d.change = change;
    d.conf_pos = GetConfigPos(vo, fieldName);
    d.from = FromText(*d.conf_pos);
    msg.Send();
    if (change < 0) FBStatisticUtil::SpendCreditsEvent(FBMoneyType::Credit, *d.from, change);
}

// Sends only the object's name as origin, with no configuration position, and reports no spending
// event even for a negative change.
void PreferencesMgr::UnsafeSaveCredit(std::int32_t change, const Quillon::BaseVO& vo) {
    C2S_update_credit msg;
    auto& d = msg.data.emplace();
    d.change = change;
    d.from = vo.VOName();
    msg.Send();
}

void PreferencesMgr::SaveUSD(float change, const Quillon::BaseVO& vo, const std::string& fieldName,
                             const Quillon::BaseVO& limitVo, const std::string& limitFieldName,
                             const Quillon::BaseVO* totalVo, const std::string& totalFieldName) {
    C2S_update_usd msg;
    auto& d = msg.data.emplace();
    d.change = change;
    d.conf_pos = GetConfigPos(vo, fieldName);
    d.from = FromText(*d.conf_pos);
    d.day_limit_conf_pos = GetConfigPos(limitVo, limitFieldName);
    // The daily limit's position is always sent, the total limit's only when an object is given;
    // with null, totalFieldName is ignored.
    if (totalVo) d.total_limit_conf_pos = GetConfigPos(*totalVo, totalFieldName);
    msg.Send();
}

void PreferencesMgr::SavePPSpecCoin(float change, const Quillon::BaseVO& vo, const std::string& fieldName) {
    C2S_update_spec_coin msg;
    auto& d = *msg.data;
    d.change = change;
    d.conf_pos = GetConfigPos(vo, fieldName);
    d.from = FromText(*d.conf_pos);
    msg.Send();
}

} // namespace ProjectApp
