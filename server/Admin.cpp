/*
 * Carries out the operator's commands against the store. Each command checks its arguments, does
 * its store work in one Transact call and hands back text to print; the ones that change something
 * log it after the transaction. A refusal is an exception, thrown inside the transaction when it
 * depends on stored data, so neither the log line nor the success text is reached. Money is kept
 * in whole cents and divided by 100 for display.
 */
#include "Admin.h"

#include "ServerLog.h"
#include "console/PasswordHash.h"

#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace Server {

namespace {

// The statuses SetStatus refuses to leave; 0 and 2 stay open to change.
bool IsFinal(int status) {
    return status == 1 || status == -1 || status == -2;
}

} // namespace

const char* RedemptionStatusName(int status) {
    switch (status) {
    case 0:
        return "processing";
    case 1:
        return "paid";
    case 2:
        return "pending";
    case -1:
        return "a violation";
    case -2:
        return "rejected";
    default:
        return "unknown";
    }
}

// The sign is cut off first and the digits are read as a positive number; the shorter length of
// `digits` then tells that a minus was there: "-2" leaves "2", gives 2 and returns -2.
int64_t Admin::ParseNumber(std::string_view text, bool negative) {
    std::string_view digits = text;
    if (negative && digits.starts_with('-')) digits.remove_prefix(1);
    // Eighteen digits fit in int64_t, whose largest value has nineteen, so the loop below cannot
    // overflow. A lone "-" leaves no digits and is refused.
    bool ok = !digits.empty() && digits.size() <= 18 && (digits[0] != '0' || digits.size() == 1);
    for (char c : digits)
        ok = ok && c >= '0' && c <= '9';
    if (!ok) throw std::runtime_error(fmt::format("\"{}\" is not a decimal number", Clip(text, 40)));
    int64_t value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return digits.size() == text.size() ? value : -value;
}

// Builds a tab-separated table whose columns follow the header line, so the two must change
// together. The status stays a number, as SetStatus takes it.
std::string Admin::Redemptions(std::optional<int> status) {
    auto list = store_.Transact([&](StoreTx& tx) { return tx.AllRedemptions(status); });
    std::string out = "id\tuid\trow\tamount\tstatus\ttime\tcountry\temail\n";
    for (const auto& r : list)
        out += fmt::format("{}\t{}\t{}\t{:.2f}\t{}\t{}\t{}\t{}\n", r.id, r.uid, r.rowId, r.coinsCents / 100.0,
                           r.status, r.time, r.country, r.email);
    return out;
}

std::string Admin::SetStatus(int64_t id, int status, const std::string& reason) {
    if (status != 1 && status != 2 && status != -1 && status != -2)
        throw std::runtime_error("unknown status");
    const int64_t nowMs = clock_.NowMs();
    store_.Transact([&](StoreTx& tx) {
        auto r = tx.FindRedemption(id);
        if (!r) throw std::runtime_error(fmt::format("no redemption {}", id));
        // A status moves only forward: processing or pending, then paid, violation or rejected,
        // each final. Going back from a payout or a refund would pay the money twice.
        if (IsFinal(r->status))
            throw std::runtime_error(fmt::format("redemption {} is already {} (final); status not changed",
                                                 id, RedemptionStatusName(r->status)));
        // Only pending to pending gets here, since final states were refused above and 0 is not
        // accepted as a target.
        if (r->status == status)
            throw std::runtime_error(
                fmt::format("redemption {} is already {}", id, RedemptionStatusName(status)));
        // Just a rejection returns the money; a violation does not. The refund and the new status
        // share one transaction, so that neither is stored without the other, and the id in `from`
        // ties the entry to its redemption: 17 gives "refund_17".
        if (status == -2) {
            SpecCoinRecord record;
            record.timeMs = nowMs;
            record.from = fmt::format("refund_{}", id);
            record.kind = "refund";
            record.changeCents = r->coinsCents;
            record.day = ServerDay(nowMs / 1000, tzOffset_);
            tx.ChangeSpecCoin(r->uid, record);
        }
        tx.SetRedemptionStatus(id, status);
        if (!reason.empty()) tx.SetRedemptionReason(id, reason);
    });
    ServerLog::Info("admin: redemption {} status={}", id, status);
    return fmt::format("redemption {} status {}\n", id, status);
}

std::string Admin::AccountInfo(const std::string& uid) {
    auto account = store_.Transact([&](StoreTx& tx) { return tx.FindAccount(uid); });
    if (!account) throw std::runtime_error("no account " + uid);
    const auto& a = *account;
    // An unset gift switch prints as "default", apart from an explicit on or off.
    return fmt::format("uid\t{}\ninvite_code\t{}\ncountry\t{}\nreg_time\t{}\nlogin_cnt\t{}\nlogin_days\t{}\n"
                       "spec_coin\t{:.2f}\ncredit\t{}\ninvite_count\t{}\ngifts_switch\t{}\ndata_ver\t{}\n",
                       a.uid, a.inviteCode, a.country, a.regTime, a.loginCnt, a.loginDays,
                       a.specCoinCents / 100.0, a.credit, a.inviteCount,
                       a.giftsSwitch ? (*a.giftsSwitch ? "on" : "off") : "default", a.dataVer);
}

std::string Admin::GiftsSwitch(const std::string& uid, bool on) {
    store_.Transact([&](StoreTx& tx) {
        if (!tx.UidExists(uid)) throw std::runtime_error("no account " + uid);
        tx.SetGiftsSwitch(uid, on);
    });
    ServerLog::Info("admin: uid={} gifts_switch={}", uid, on);
    return fmt::format("{} gifts_switch {}\n", uid, on ? "on" : "off");
}

std::string Admin::Grant(const std::string& uid, double amount) {
    // NaN compares false with both limits, so the finite test has to catch it.
    if (!std::isfinite(amount) || amount <= 0 || amount > 1e6)
        throw std::runtime_error("amount out of range");
    const int64_t nowMs = clock_.NowMs();
    int64_t balance = 0;
    store_.Transact([&](StoreTx& tx) {
        if (!tx.UidExists(uid)) throw std::runtime_error("no account " + uid);
        SpecCoinRecord record;
        record.timeMs = nowMs;
        record.from = "admin";
        record.kind = "admin";
        // Rounds instead of truncating: 0.29 * 100.0 is slightly under 29 in binary and would be
        // cut to 28 cents.
        record.changeCents = std::llround(amount * 100.0);
        record.day = ServerDay(nowMs / 1000, tzOffset_);
        balance = tx.ChangeSpecCoin(uid, record);
    });
    ServerLog::Info("money: uid={} message=admin grant change={:.2f} balance={:.2f}", uid, amount,
                    balance / 100.0);
    return fmt::format("{} balance {:.2f}\n", uid, balance / 100.0);
}

} // namespace Server

namespace Server {

std::string Admin::SetOperator(const std::string& name, const std::string& password) {
    if (name.empty() || name.size() > 64) throw std::runtime_error("operator names are 1 to 64 characters");
    // unsigned char keeps bytes above 127 from reaching isalnum as negative values, which is
    // undefined.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-')
            throw std::runtime_error("operator names are letters, digits, '.', '_' and '-'");
    if (password.size() < 10) throw std::runtime_error("a password needs at least 10 characters");
    Operator op;
    op.name = name;
    // Hashed before the transaction opens, so the hashing time is not spent inside it.
    op.passwordHash = PasswordHash::Make(password);
    op.created = clock_.NowSeconds();
    store_.Transact([&](StoreTx& tx) { tx.PutOperator(op); });
    ServerLog::Info("admin: operator {} set", name);
    return fmt::format("operator {} set\n", name);
}

// Writes the flag in the store and does no more: a session already open is not closed from here.
std::string Admin::Freeze(const std::string& uid, bool frozen) {
    store_.Transact([&](StoreTx& tx) {
        if (!tx.UidExists(uid)) throw std::runtime_error("no account " + uid);
        tx.SetFrozen(uid, frozen);
    });
    ServerLog::Info("admin: uid={} frozen={}", uid, frozen);
    return fmt::format("{} {}\n", uid, frozen ? "frozen" : "not frozen");
}

} // namespace Server
