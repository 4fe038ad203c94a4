#pragma once
// Owns the player's server-side preferences after the first login: a typed getter and setter per
// value, each change announced by key on the preference dispatchers and sent back to the server
// in batches every 5 seconds, stamped with a growing data version. Also keeps the account's USD
// and credit balances and builds the balance-change requests.
#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/config/BaseVO.h"
#include "framework/dispatcher/Subscription.h"
#include "framework/module/BaseMgr.h"
#include "framework/pool/ObjectPool.h"
#include "framework/timer/TimerInfo.h"
#include "net/protocol/PreferencesProto.h"
#include "numbers/BigInteger.h"
#include "services/PreferencesMsg.h"

namespace ProjectApp {

struct PreferencesConst {
    static constexpr float AutoDelaySaveTimeInterval = 5;
    // The application's frame time step, which nothing sets.
    static float SaveTimeInterval();
};

class PreferencesMgr : public Quillon::BaseMgr<PreferencesMgr> {
public:
    static constexpr const char* TypeName = "PreferencesMgr";
    static constexpr const char* DataVerKey = "data_ver";
    using TaskRewards = std::map<std::string, std::map<std::string, Protocol::TaskReward>>;

    void Init() override;
    void StartUp() override;
    void DisposeBefore() override;
    void Dispose() override;

    // Takes the record over from the login data; once per run, at the first login.
    void InitPreferences();
    bool HasPreferences() const noexcept { return hasPreferences; }

    // Scalars: the getter returns the mirror; the setter announces, stores and queues a change.
    bool ConfigFlag() const { return configFlag; }
    void ConfigFlag(bool v);
    std::int64_t LastQuitTimeStamp() const { return lastQuitTimeStamp; }
    void LastQuitTimeStamp(std::int64_t v);
    const std::string& GpCardTableName() const { return gpCardTableName; }
    void GpCardTableName(const std::string& v);
    std::int32_t GpCardTodayGetTimes() const { return gpCardTodayGetTimes; }
    void GpCardTodayGetTimes(std::int32_t v);
    std::int32_t GpCardCurrentLevel() const { return gpCardCurrentLevel; }
    void GpCardCurrentLevel(std::int32_t v);
    float GpCardCurrentReward() const { return gpCardCurrentReward; }
    void GpCardCurrentReward(float v);
    std::int32_t GpCardTotalGetTimes() const { return gpCardTotalGetTimes; }
    void GpCardTotalGetTimes(std::int32_t v);
    float GpCardFinal() const { return gpCardFinal; }
    void GpCardFinal(float v);
    std::int32_t UsePropTimes() const { return usePropTimes; }
    void UsePropTimes(std::int32_t v);
    std::int32_t TodayUsePropTimes() const { return todayUsePropTimes; }
    void TodayUsePropTimes(std::int32_t v);
    std::int32_t VideoTimes() const { return videoTimes; }
    void VideoTimes(std::int32_t v);
    std::int32_t PaypalRange() const { return paypalRange; }
    void PaypalRange(std::int32_t v);
    double Max_score() const { return max_score; }
    void Max_score(double v);
    std::int32_t Exp() const { return exp; }
    void Exp(std::int32_t v);
    std::int32_t Level() const { return level; }
    void Level(std::int32_t v);
    std::int32_t Level_progress() const { return level_progress; }
    void Level_progress(std::int32_t v);
    std::int32_t Acc_credit() const { return acc_credit; }
    void Acc_credit(std::int32_t v);
    double Coin() const { return coin; }
    void Coin(double v);
    double Acc_coin() const { return acc_coin; }
    void Acc_coin(double v);
    // The big-integer forms, kept as decimal text under "_coin" and "_acc_coin".
    const Quillon::BigInteger& CoinBig() const { return _coin; }
    void CoinBig(const Quillon::BigInteger& v);
    const Quillon::BigInteger& Acc_coinBig() const { return _acc_coin; }
    void Acc_coinBig(const Quillon::BigInteger& v);
    const std::string& Date() const { return date; }
    void Date(const std::string& v);
    std::int32_t LastLoginDays() const { return lastLoginDays; }
    void LastLoginDays(std::int32_t v);
    std::int32_t Offline_timestamp() const { return offline_timestamp; }
    void Offline_timestamp(std::int32_t v);
    std::int64_t Data_ver() const { return data_ver; }
    void Data_ver(std::int64_t v);

    // Collections: the live content of the record; after a change call the matching Save.
    std::vector<std::int32_t>& RedeemCardIds() { return *preferences.redeemCardIds; }
    std::map<std::string, std::int32_t>& Life() { return *preferences.life; }
    std::map<std::string, std::int32_t>& Daily() { return *preferences.daily; }
    TaskRewards& Claim_achievements() { return *preferences.claim_achievements; }
    TaskRewards& Claim_dailytasks() { return *preferences.claim_dailytasks; }
    std::vector<std::string>& Hacker_pgs() { return *preferences.hacker_pgs; }
    void SaveRedeemCardIds() { SaveCollection(PreferencesMsg::redeemCardIds); }
    void SaveLife() { SaveCollection(PreferencesMsg::life); }
    void SaveDaily() { SaveCollection(PreferencesMsg::daily); }
    void SaveClaim_achievements() { SaveCollection(PreferencesMsg::claim_achievements); }
    void SaveClaim_dailytasks() { SaveCollection(PreferencesMsg::claim_dailytasks); }
    void SaveHacker_pgs();

    // Balances, set from the server's answers.
    void UpdateUSD(double usd);
    void UpdateCredit(std::int32_t credit);

    // Balance-change requests; the server answers with the update messages.
    void SaveCredit(std::int32_t change, const Quillon::BaseVO& vo, const std::string& fieldName);
    void UnsafeSaveCredit(std::int32_t change, const Quillon::BaseVO& vo);
    void SaveUSD(float change, const Quillon::BaseVO& vo, const std::string& fieldName,
                 const Quillon::BaseVO& limitVo, const std::string& limitFieldName,
                 const Quillon::BaseVO* totalVo, const std::string& totalFieldName);
    void SavePPSpecCoin(float change, const Quillon::BaseVO& vo, const std::string& fieldName);
    // [table name, 0-based row index, field name].
    static std::vector<Protocol::Json> GetConfigPos(const Quillon::BaseVO& vo, const std::string& fieldName);

    double USD = 0;
    std::int32_t credit = 0;
    // The record taken over at the first login; authoritative for the rest of the run.
    Protocol::Preferences preferences;
    Protocol::C2S_preferences preferencesMsg;

    // One batch send of each list; what cannot be sent stays in the message for the next batch.
    void SendAutoDelaySave() { SendBatch(autoDelaySaveList); }
    void SendGeneralSave() { SendBatch(generalSaveList); }

private:
    struct SavePair {
        std::string key;
        Protocol::Json value;
        bool isCollection = false; // the value is read from the record when the batch goes out
    };

    template <class T, class Mirror, class Field>
    void SetValue(const char* key, Mirror& mirror, const Mirror& value, Field& field);
    void Queue(std::vector<SavePair*>& list, const char* key, Protocol::Json value, bool isCollection);
    void SaveCollection(const char* key);
    Protocol::Json CollectionJson(const std::string& key) const;
    void SendBatch(std::vector<SavePair*>& list);
    void Flush();
    void CopyMirrors();

    void OnPause(const std::any& param);
    void OnInfo(Protocol::BaseS2CJsonProto& msg);
    void OnUpdateUSD(Protocol::BaseS2CJsonProto& msg);
    void OnUpdateCredit(Protocol::BaseS2CJsonProto& msg);
    void OnUpdateSpecCoin(Protocol::BaseS2CJsonProto& msg);

    bool hasPreferences = false;
    bool configFlag = true;
    std::int64_t lastQuitTimeStamp = 0;
    std::string gpCardTableName;
    std::int32_t gpCardTodayGetTimes = 0;
    std::int32_t gpCardCurrentLevel = 0;
    float gpCardCurrentReward = 0;
    std::int32_t gpCardTotalGetTimes = 0;
    float gpCardFinal = 0;
    std::int32_t usePropTimes = 0;
    std::int32_t todayUsePropTimes = 0;
    std::int32_t videoTimes = 0;
    std::int32_t paypalRange = 0;
    double max_score = 0;
    std::int32_t exp = 0;
    std::int32_t level = 1;
    std::int32_t level_progress = 0;
    std::int32_t acc_credit = 0;
    double coin = 500;
    double acc_coin = 0;
    Quillon::BigInteger _coin;
    Quillon::BigInteger _acc_coin;
    std::string date;
    std::int32_t lastLoginDays = 0;
    std::int32_t offline_timestamp = 0;
    std::int64_t data_ver = 0;

    Quillon::ObjectPool<SavePair> savePairPool;
    std::vector<SavePair*> autoDelaySaveList;
    std::vector<SavePair*> generalSaveList;
    Quillon::TimerInfoPtr autoDelaySaveTimer;
    Quillon::TimerInfoPtr saveTimer;
    Quillon::Subscriptions listeners;
};

} // namespace ProjectApp
