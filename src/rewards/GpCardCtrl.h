#pragma once
// The reward cards: which card table is in force, how many cards a server day allows, the value
// of the next card and its credit. With "gpCard2" the server keeps the balance: each card is
// reported and the server's answer overwrites the local one.
#include <any>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "config/GpCardConstVO.h"
#include "config/baseGpCardVO.h"
#include "framework/dispatcher/Subscription.h"
#include "framework/module/BaseCtrl.h"
#include "net/protocol/BaseS2CJsonProto.h"

namespace ProjectApp {

class InfoModel;
class LoginModel;
class PreferencesMgr;

class GpCardCtrl : public Quillon::BaseCtrl {
public:
    static constexpr const char* NEW_GPCARD_TABLE_NAME = "gpCard2";
    static inline GpCardCtrl* instance = nullptr;

    GpCardCtrl();
    // The card balance in dollars, held in the preferences (GpCardCurrentReward) and changed only
    // here. With "gpCard2" the account's copy of the server balance follows each change, so a later
    // game start, which takes the balance from the account, finds what the label shows.
    float Balance() const;
    void Balance(float dollars);

    bool giftSwitch() const;
    std::string InviteCode() const;
    static bool HasNetwork();
    bool IsUseNewGpCard() const;
    bool CanGetReward() const;
    bool IsReachMaxReward() const;
    bool IsNextGpCardNeedAd() const;
    float NextReward() const;
    bool IsRewardRate();
    const baseGpCardVO* GetCurrentVo() const;
    void RefreshNextReward();
    void FetchGpCardReward();
    void InitGpCard();

    // Cards a server day allows with that table: its "…DailyLimit" row of the constants, or the
    // default when the table has none.
    static std::int32_t DailyLimitOf(const std::vector<GpCardConstVO>& rows, const std::string& tableName);
    // Banker's rounding of a dollar value to cents in single precision.
    static float RoundCents(float dollars);

    PreferencesMgr* preferencesMgr = nullptr;
    InfoModel* infoModel = nullptr;
    LoginModel* loginModel = nullptr;
    // Copies of the rows, in table order, keeping their table name.
    std::vector<std::shared_ptr<const baseGpCardVO>> mVoList;
    std::string mGpCardTableName;
    std::int32_t mGpCardDailyLimit = 0;
    float mNextReward = 0;
    bool isGameStarted = false;
    // Card draws and pop chances; tests seed it.
    std::mt19937 random{std::random_device{}()};

protected:
    void OnInit() override;
    void OnDispose() override;
    void AddListener() override;
    void RemoveListener() override;
    void AddServerListener() override;
    void RemoveServerListener() override;

private:
    void OnGameStart(const std::any& param);
    void OnNewDays(const std::any& param);
    void OnGiftSwitchChange(const std::any& param);
    void OnUpdateSpecCoin(Protocol::BaseS2CJsonProto& msg);

    Quillon::Subscriptions listeners;
    Quillon::Subscriptions serverListeners;
};

} // namespace ProjectApp
