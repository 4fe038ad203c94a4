#pragma once
// "C2S_reg_login": package and version checks, the burst limit, device-bound identity, login
// counting and the login answer with preferences, configuration and game settings.
#include "LoginRateLimiter.h"
#include "ServiceContext.h"
#include "SessionState.h"

#include "net/protocol/LoginProto.h"

namespace Server {

class LoginService {
public:
    explicit LoginService(ServiceContext& context);

    HandleResult Handle(SessionState& session, const ProjectApp::Protocol::C2S_reg_login& request);

    // The country of a peer address by the configured rules; loopback and unmatched addresses get
    // the default country.
    std::string CountryOf(const std::string& address) const;

private:
    // Seconds until `device` may log in again; nothing when this login is counted.
    std::optional<double> LoginBurstWait(const std::string& device, int64_t nowMs);
    // The device's account, or a new one; nothing (and `wait` set) when the peer address has
    // created new_accounts_per_address accounts within new_account_window.
    std::optional<Account> ResolveAccount(StoreTx& tx, const std::string& aid, const std::string& umid,
                                          const std::string& claimedUid, int64_t nowMs,
                                          const SessionState& session, std::optional<double>& wait);
    std::string NewUid(StoreTx& tx);
    std::string NewInviteCode(StoreTx& tx);

    ServiceContext& ctx_;
    LoginRateLimiter limiter_;
    NewAccountLimiter newAccounts_;
};

} // namespace Server
