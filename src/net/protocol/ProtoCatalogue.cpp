/*
 * Ties each message name to a function that builds an empty message of its class, with one table
 * per direction, and copies both tables into a ProtoRegistry. ProtoEnvelope later asks that
 * registry for an object by the name found in the text, so RegisterAll has to run before messages
 * are read. Adding a message takes a class whose constructor sets the WSNetMsg name and a row with
 * the same name in the table for its direction.
 */
#include "net/protocol/ProtoCatalogue.h"

#include "net/protocol/AccountProto.h"
#include "net/protocol/BalanceProto.h"
#include "net/protocol/LoginProto.h"
#include "net/protocol/PreferencesProto.h"
#include "net/protocol/RaffleProto.h"
#include "net/protocol/ReportProto.h"

namespace ProjectApp::Protocol {

namespace {
// Each class gets its own instantiation, and all of them share one signature, which is what lets
// unrelated message classes sit in a single table. T must be default constructible and derive from
// BaseC2SJsonProto, or the row does not compile. The caller owns the new message and holds it
// through the base pointer.
template <class T> std::unique_ptr<BaseC2SJsonProto> MakeC2S() {
    return std::make_unique<T>();
}
// Does the same for server messages. The return type differs from MakeC2S, so a row built with the
// wrong helper does not fit its table. The compiler cannot tell whether the name and the class in
// a row belong together, so check that by eye.
template <class T> std::unique_ptr<BaseS2CJsonProto> MakeS2C() {
    return std::make_unique<T>();
}

// Registration order is part of the protocol's description; keep it.
const ProtoCatalogue::C2SEntry kC2S[] = {
    {WSNetMsg::C2S_reg_login, &MakeC2S<C2S_reg_login>},
    {WSNetMsg::C2S_heartbeat, &MakeC2S<C2S_heartbeat>},
    {WSNetMsg::C2S_preferences, &MakeC2S<C2S_preferences>},
    {WSNetMsg::C2S_adwords, &MakeC2S<C2S_adwords>},
    {WSNetMsg::C2S_ad_event, &MakeC2S<C2S_ad_event>},
    {WSNetMsg::C2S_push, &MakeC2S<C2S_push>},
    {WSNetMsg::C2S_set_personal, &MakeC2S<C2S_set_personal>},
    {WSNetMsg::C2S_update_usd, &MakeC2S<C2S_update_usd>},
    {WSNetMsg::C2S_update_credit, &MakeC2S<C2S_update_credit>},
    {WSNetMsg::C2S_invited, &MakeC2S<C2S_invited>},
    {WSNetMsg::C2S_info, &MakeC2S<C2S_info>},
    {WSNetMsg::C2S_invite_wakeup, &MakeC2S<C2S_invite_wakeup>},
    {WSNetMsg::C2S_invite_wakeup_collect, &MakeC2S<C2S_invite_wakeup_collect>},
    {WSNetMsg::C2S_daily_check_in, &MakeC2S<C2S_daily_check_in>},
    {WSNetMsg::C2S_gift_list, &MakeC2S<C2S_gift_list>},
    {WSNetMsg::C2S_credit2USD, &MakeC2S<C2S_credit2USD>},
    {WSNetMsg::C2S_redeem, &MakeC2S<C2S_redeem>},
    {WSNetMsg::C2S_redeem_cash, &MakeC2S<C2S_redeem_cash>},
    {WSNetMsg::C2S_broadcast, &MakeC2S<C2S_broadcast>},
    {WSNetMsg::C2S_ranking_v2, &MakeC2S<C2S_ranking_v2>},
    {WSNetMsg::C2S_common_raffle_history, &MakeC2S<C2S_common_raffle_history>},
    {WSNetMsg::C2S_common_raffle_pool_buy_ticket, &MakeC2S<C2S_common_raffle_pool_buy_ticket>},
    {WSNetMsg::C2S_common_raffle_pool_free_ticket, &MakeC2S<C2S_common_raffle_pool_free_ticket>},
    {WSNetMsg::C2S_get_common_raffle_reward, &MakeC2S<C2S_get_common_raffle_reward>},
    {WSNetMsg::C2S_common_raffle_extra_info, &MakeC2S<C2S_common_raffle_extra_info>},
    {WSNetMsg::C2S_clear_push, &MakeC2S<C2S_clear_push>},
    {WSNetMsg::C2S_get_preference, &MakeC2S<C2S_get_preference>},
    {WSNetMsg::C2S_paypaltrial_reduce_time, &MakeC2S<C2S_paypaltrial_reduce_time>},
    {WSNetMsg::C2S_friends_info, &MakeC2S<C2S_friends_info>},
    {WSNetMsg::C2S_get_verify_code, &MakeC2S<C2S_get_verify_code>},
    {WSNetMsg::C2S_verify_code, &MakeC2S<C2S_verify_code>},
    {WSNetMsg::C2S_update_spec_coin, &MakeC2S<C2S_update_spec_coin>},
    {WSNetMsg::C2S_redeem_spec_coin, &MakeC2S<C2S_redeem_spec_coin>},
    {WSNetMsg::C2S_redeem_history, &MakeC2S<C2S_redeem_history>},
    {WSNetMsg::C2S_add_counter, &MakeC2S<C2S_add_counter>},
    {WSNetMsg::C2S_get_counter, &MakeC2S<C2S_get_counter>},
    {WSNetMsg::C2S_user_event, &MakeC2S<C2S_user_event>},
    {WSNetMsg::C2S_user_status, &MakeC2S<C2S_user_status>},
};

// The tables are not mirror images, so never pair them by index: preferences is at index 2 among
// the requests and at index 27 here. C2S_adwords, C2S_ad_event, C2S_clear_push, C2S_add_counter,
// C2S_user_event and C2S_user_status have no row of the same name here, while S2C_unlogined and
// S2C_except have no request counterpart.
const ProtoCatalogue::S2CEntry kS2C[] = {
    {WSNetMsg::S2C_reg_login, &MakeS2C<S2C_reg_login>},
    {WSNetMsg::S2C_unlogined, &MakeS2C<S2C_unlogined>},
    {WSNetMsg::S2C_heartbeat, &MakeS2C<S2C_heartbeat>},
    {WSNetMsg::S2C_push, &MakeS2C<S2C_push>},
    {WSNetMsg::S2C_set_personal, &MakeS2C<S2C_set_personal>},
    {WSNetMsg::S2C_update_usd, &MakeS2C<S2C_update_usd>},
    {WSNetMsg::S2C_update_credit, &MakeS2C<S2C_update_credit>},
    {WSNetMsg::S2C_except, &MakeS2C<S2C_except>},
    {WSNetMsg::S2C_invited, &MakeS2C<S2C_invited>},
    {WSNetMsg::S2C_info, &MakeS2C<S2C_info>},
    {WSNetMsg::S2C_invite_wakeup, &MakeS2C<S2C_invite_wakeup>},
    {WSNetMsg::S2C_invite_wakeup_collect, &MakeS2C<S2C_invite_wakeup_collect>},
    {WSNetMsg::S2C_daily_check_in, &MakeS2C<S2C_daily_check_in>},
    {WSNetMsg::S2C_gift_list, &MakeS2C<S2C_gift_list>},
    {WSNetMsg::S2C_credit2USD, &MakeS2C<S2C_credit2USD>},
    {WSNetMsg::S2C_redeem, &MakeS2C<S2C_redeem>},
    {WSNetMsg::S2C_redeem_cash, &MakeS2C<S2C_redeem_cash>},
    {WSNetMsg::S2C_broadcast, &MakeS2C<S2C_broadcast>},
    {WSNetMsg::S2C_ranking_v2, &MakeS2C<S2C_ranking_v2>},
    {WSNetMsg::S2C_common_raffle_history, &MakeS2C<S2C_common_raffle_history>},
    {WSNetMsg::S2C_common_raffle_pool_buy_ticket, &MakeS2C<S2C_common_raffle_pool_buy_ticket>},
    {WSNetMsg::S2C_common_raffle_pool_free_ticket, &MakeS2C<S2C_common_raffle_pool_free_ticket>},
    {WSNetMsg::S2C_get_common_raffle_reward, &MakeS2C<S2C_get_common_raffle_reward>},
    {WSNetMsg::S2C_common_raffle_extra_info, &MakeS2C<S2C_common_raffle_extra_info>},
    {WSNetMsg::S2C_get_preference, &MakeS2C<S2C_get_preference>},
    {WSNetMsg::S2C_paypaltrial_reduce_time, &MakeS2C<S2C_paypaltrial_reduce_time>},
    {WSNetMsg::S2C_friends_info, &MakeS2C<S2C_friends_info>},
    {WSNetMsg::S2C_preferences, &MakeS2C<S2C_preferences>},
    {WSNetMsg::S2C_get_verify_code, &MakeS2C<S2C_get_verify_code>},
    {WSNetMsg::S2C_verify_code, &MakeS2C<S2C_verify_code>},
    {WSNetMsg::S2C_update_spec_coin, &MakeS2C<S2C_update_spec_coin>},
    {WSNetMsg::S2C_redeem_spec_coin, &MakeS2C<S2C_redeem_spec_coin>},
    {WSNetMsg::S2C_redeem_history, &MakeS2C<S2C_redeem_history>},
    {WSNetMsg::S2C_get_counter, &MakeS2C<S2C_get_counter>},
};
} // namespace

// The span takes its length from the array, so a new row needs no count to be updated. The array
// has static storage, so callers may keep the span.
std::span<const ProtoCatalogue::C2SEntry> ProtoCatalogue::C2S() {
    return kC2S;
}
std::span<const ProtoCatalogue::S2CEntry> ProtoCatalogue::S2C() {
    return kS2C;
}

// Hands over requests first and server messages second, each in table order. Names are passed on
// without a check for repeats, so what a second registration does is up to the registry.
void ProtoCatalogue::RegisterAll(ProtoRegistry& registry) {
    for (const auto& e : C2S())
        registry.RegisterC2S(e.name, e.factory);
    for (const auto& e : S2C())
        registry.RegisterS2C(e.name, e.factory);
}

} // namespace ProjectApp::Protocol
