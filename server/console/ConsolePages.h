#pragma once
// The console's pages as HTML text. Everything that came from a player or a request (e-mail,
// uid, device ids, names, reasons) passes through Escape; the pages load only the console's own
// style sheet and script (the Content-Security-Policy allows nothing else).
#include "server/Store.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Server::ConsolePages {

std::string Escape(std::string_view text);
std::string Time(int64_t unixSeconds); // "2025-12-22 10:40:00" (UTC)

// What every page of a logged-in operator shows around its body.
struct Frame {
    std::string operatorName;
    std::string csrf;
    std::string active; // "redemptions", "accounts", "live", "audit"
    std::string flash;
    bool flashError = false;
};

std::string Login(const std::string& nonce, const std::string& message);

struct QueueItem {
    Redemption redemption;
    std::optional<Account> account;
    std::vector<SpecCoinRecord> records; // newest first
};
std::string Redemptions(const Frame& frame, const std::vector<QueueItem>& queue);

struct AccountDetail {
    Account account;
    std::vector<Device> devices;
    std::vector<SpecCoinRecord> records; // newest first
    std::vector<Redemption> redemptions;
    bool liveHere = false;                                 // a session of it is open in this process
    std::optional<std::pair<std::string, int64_t>> holder; // the session row: process, since
    bool giftsSwitch = false;                              // as in force (the account's or the setting)
};
// `results`: the uids a search found (shown as a list when not exactly one).
std::string Accounts(const Frame& frame, const std::string& query, const std::vector<std::string>& results,
                     const std::optional<AccountDetail>& detail);
std::string Audit(const Frame& frame, const std::vector<AuditEntry>& entries);
std::string Live(const Frame& frame);

// Static files: the style sheet and the live page's chart script.
std::string_view StyleSheet();
std::string_view LiveScript();

} // namespace Server::ConsolePages
