#pragma once
// The operator's commands on the database, usable while the server runs: redemption review,
// account lookup, the per-account gift switch and balance grants.
#include "Clock.h"
#include "Store.h"

#include <optional>
#include <string>
#include <string_view>

namespace Server {

// "processing", "paid", "pending", "a violation", "rejected".
const char* RedemptionStatusName(int status);

class Admin {
public:
    Admin(Store& store, const Clock& clock, int timezoneOffsetSeconds)
        : store_(store), clock_(clock), tzOffset_(timezoneOffsetSeconds) {}

    // Each returns the text to print; a bad argument or an unknown id throws std::runtime_error.
    std::string Redemptions(std::optional<int> status);
    // Status 1 approved, 2 pending, -1 violation, -2 rejected (the amount goes back to the
    // balance). Only processing (0) and pending (2) redemptions change; 1, -1 and -2 are final, and
    // a refused change throws with the reason.
    // `reason` (a rejection's words for the player) is kept with the redemption.
    std::string SetStatus(int64_t id, int status, const std::string& reason = "");
    std::string AccountInfo(const std::string& uid);
    std::string GiftsSwitch(const std::string& uid, bool on);
    std::string Grant(const std::string& uid, double amount);
    // Console operators: adds one, or sets a new password (lifting a lockout).
    std::string SetOperator(const std::string& name, const std::string& password);
    std::string Freeze(const std::string& uid, bool frozen);

    // A number typed by the operator: decimal digits only (with a leading '-' when `negative` is
    // allowed), no leading zero, no "0x": "010" or "0x10" would otherwise name another redemption.
    static int64_t ParseNumber(std::string_view text, bool negative = false);

private:
    Store& store_;
    const Clock& clock_;
    int tzOffset_;
};

} // namespace Server
