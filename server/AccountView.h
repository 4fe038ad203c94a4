#pragma once
// The account-info sections built from a stored account: the same content in the login answer
// and in "S2C_info".
#include "ServiceContext.h"

#include "net/protocol/AccountRecords.h"
#include "net/protocol/LoginRecords.h"

#include <string>
#include <vector>

namespace Server {

class AccountView {
public:
    static ProjectApp::Protocol::Basic MakeBasic(const ServiceContext& ctx, const Account& account);
    static ProjectApp::Protocol::Personal MakePersonal(const Account& account);
    static ProjectApp::Protocol::Preferences MakePreferences(const Account& account);
    // The sections named in `fields`; unknown names are ignored. Runs inside the caller's transaction.
    static ProjectApp::Protocol::S2C_info_data MakeInfo(const ServiceContext& ctx, StoreTx& tx,
                                                        const Account& account,
                                                        const std::vector<std::string>& fields);
    static float Dollars(int64_t cents) { return static_cast<float>(static_cast<double>(cents) / 100.0); }
};

} // namespace Server
