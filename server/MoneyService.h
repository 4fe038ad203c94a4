#pragma once
// The balance: reward cards checked against the card table in force ("C2S_update_spec_coin"),
// redemptions with their conditions and daily limits ("C2S_redeem_spec_coin"), and the history.
// Each accepted change and its records commit in one transaction.
#include "ServiceContext.h"
#include "SessionState.h"

#include "net/protocol/BalanceProto.h"

#include <string>

namespace Server {

class MoneyService {
public:
    explicit MoneyService(ServiceContext& context) : ctx_(context) {}

    HandleResult UpdateSpecCoin(SessionState& session,
                                const ProjectApp::Protocol::C2S_update_spec_coin& request);
    HandleResult Redeem(SessionState& session, const ProjectApp::Protocol::C2S_redeem_spec_coin& request);
    HandleResult History(SessionState& session, const ProjectApp::Protocol::C2S_redeem_history& request);

    // The client's e-mail pattern, case-insensitive.
    static bool EmailValid(const std::string& email);

private:
    ServiceContext& ctx_;
};

} // namespace Server
