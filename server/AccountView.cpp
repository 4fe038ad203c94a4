/*
 * Turns a stored account into the records sent to the client, without writing anything. MakeInfo
 * picks the sections by name and calls the smaller builders for some of them; only the coin
 * history needs a further query, made in the caller's transaction. Sections with no stored data
 * behind them are filled with empty lists or zeros, so that they are present in the reply.
 */
#include "AccountView.h"

#include "net/protocol/SerializeUtil.h"

#include <set>
#include <string_view>

namespace Server {

namespace P = ProjectApp::Protocol;

P::Basic AccountView::MakeBasic(const ServiceContext& ctx, const Account& account) {
    P::Basic basic;
    basic.daily_check_in = P::BasicDailyCheckIn{};
    basic.credit = account.credit;
    basic.USD = 0;
    // Money is stored in cents and turned into dollars only as the record is built.
    basic.SPEC_COIN = P::SPEC_COIN_Basic{Dollars(account.specCoinCents)};
    basic.IDP = ctx.settings.idp;
    basic.gifts_switch = ctx.GiftsSwitch(account);
    basic.IAP_items = std::vector<P::IAP_Item>{};
    return basic;
}

P::Personal AccountView::MakePersonal(const Account& account) {
    auto personal = P::SerializeUtil::DeserializeObject<P::Personal>(account.personalJson);
    // Worked out from invitedBy at each call, so it replaces whatever the stored JSON says.
    personal.invited = account.invitedBy.empty() ? 0 : 1;
    return personal;
}

P::Preferences AccountView::MakePreferences(const Account& account) {
    return P::SerializeUtil::DeserializeObject<P::Preferences>(account.preferencesJson);
}

P::S2C_info_data AccountView::MakeInfo(const ServiceContext& ctx, StoreTx& tx, const Account& account,
                                       const std::vector<std::string>& fields) {
    P::S2C_info_data info;
    // Each section is made once however often it is asked for: a long list of one name must not
    // cost a query per entry.
    std::set<std::string_view> done;
    // A name that matches no branch adds nothing and raises no error. The set holds views into
    // fields, which must stay unchanged during the loop.
    for (const auto& field : fields) {
        if (!done.insert(field).second) continue;
        if (field == "basic") {
            info.basic = MakeBasic(ctx, account);
        } else if (field == "personal") {
            info.personal = MakePersonal(account);
        } else if (field == "invite") {
            P::Invite invite;
            invite.code = account.inviteCode;
            invite.count = account.inviteCount;
            invite.credit = account.inviteCredit;
            invite.friends = std::vector<std::string>{};
            invite.history = std::vector<P::History>{};
            invite.tasks = P::Tasks{0, 0, std::vector<P::InviteTask>{}};
            info.invite = std::move(invite);
        } else if (field == "invite_wakeup") {
            info.invite_wakeup = P::InviteWakeup{false, P::InviteWakeup_summary{}};
        } else if (field == "SPEC_COINs") {
            P::SPEC_COINs coins;
            // Created before the loop, so that an account without records gets an empty list.
            coins.PP.emplace();
            // At most 50 records are asked for. Their times are in milliseconds and go out in
            // whole seconds: 1766400000999 becomes 1766400000.
            for (const auto& r : tx.LatestSpecCoinRecords(account.uid, 50))
                coins.PP->push_back(P::SPEC_COINs_PP{static_cast<int32_t>(r.timeMs / 1000), r.from,
                                                     Dollars(r.changeCents), Dollars(r.amountCents)});
            info.SPEC_COINs = std::move(coins);
        } else if (field == "SPEC_COIN_records") {
            P::SPEC_COIN_records_PP pp;
            // The same call that fills gifts_switch in the basic section, so the two follow one
            // rule.
            pp.switch_open = ctx.GiftsSwitch(account);
            pp.friends = std::vector<P::FriendItem>{};
            pp.pre_friends = std::vector<P::FriendItem>{};
            info.SPEC_COIN_records = P::SPEC_COIN_records{std::move(pp)};
        } else if (field == "gifts") {
            info.gifts = std::vector<P::GiftRecordData>{};
        } else if (field == "redeem_cashes") {
            info.redeem_cashes = std::vector<P::CashRecordData>{};
        } else if (field == "credits") {
            info.credits = std::vector<P::CreditRecordData>{};
        }
    }
    return info;
}

} // namespace Server
