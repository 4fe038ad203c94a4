/*
 * Changes and reports an account's coin balance: card rewards add to it, redemptions take from it,
 * and the history lists the redemptions. Both changing methods judge the account and write inside
 * one store transaction, so that the checks and the change see the same balance. A refusal is
 * carried out of the lambda in a string, and an empty string means the change was made. Amounts
 * are compared and stored in whole cents; dollars appear only in messages, tables and logs.
 */
#include "MoneyService.h"

#include "AccountView.h"
#include "Replies.h"
#include "ServerLog.h"

#include <cmath>
#include <regex>

namespace Server {

namespace P = ProjectApp::Protocol;

namespace {

// Half a cent. A bound of 0.1 held as a float is slightly above 0.1, so without this slack an
// honest change of 0.1 could fall below the minimum.
constexpr double kTolerance = 0.005;
// The game names a card by its table position ("table_12_confPos"); the text is stored with the
// balance record and sent back in every list of them.
constexpr size_t kMaxCardFrom = 64;

// Rounds to the nearest cent, as 0.29 * 100 is 28.999999999999996 in a double and truncation would
// lose a cent. The argument must be finite; the callers check a client's value before converting
// it.
int64_t ToCents(double dollars) {
    return std::llround(dollars * 100.0);
}

// [table, index, field] naming a row of the card table in force; null when it does not.
const CardRow* CardRowOf(const ServiceContext& ctx, const std::optional<std::vector<P::Json>>& confPos) {
    // The position comes from the client, so each element's type is tested before get, which
    // throws on a mismatch. An index of 3.0 or "3" is refused; only a JSON integer within the
    // table passes.
    if (!confPos || confPos->size() != 3) return nullptr;
    const auto& pos = *confPos;
    if (!pos[0].is_string() || pos[0].get<std::string>() != ctx.tables.CardTableName()) return nullptr;
    if (!pos[2].is_string() || pos[2].get<std::string>() != "confPos") return nullptr;
    if (!pos[1].is_number_integer()) return nullptr;
    const auto* rows = ctx.tables.CardTable(ctx.tables.CardTableName());
    int64_t index = pos[1].get<int64_t>();
    if (index < 0 || index >= static_cast<int64_t>(rows->size())) return nullptr;
    return &(*rows)[static_cast<size_t>(index)];
}

} // namespace

bool MoneyService::EmailValid(const std::string& email) {
    // Bounded before the pattern runs: a long address is not a real one, and it keeps the regex
    // engine's backtracking short.
    if (email.empty() || email.size() > 254) return false;
    // Compiled once, on the first call. The whole text has to match, and the host part needs at
    // least one dot.
    static const std::regex pattern(R"(^\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$)",
                                    std::regex::ECMAScript | std::regex::icase);
    return std::regex_match(email, pattern);
}

HandleResult MoneyService::UpdateSpecCoin(SessionState& session, const P::C2S_update_spec_coin& request) {
    // A message without data is read as an empty request, which then fails the type check and is
    // answered like any other refusal.
    const P::C2S_update_spec_coin_data empty;
    const auto& req = request.data ? *request.data : empty;
    const int64_t nowMs = ctx_.clock.NowMs();
    const int64_t today = ctx_.Day(nowMs / 1000);
    const double change = req.change;
    const std::string from = req.from.value_or("");

    std::string reason;
    bool switchOpen = false;
    int64_t balance = 0;
    ctx_.store.Transact([&](StoreTx& tx) {
        // Cleared inside the lambda, so that each run of it starts without the reason of an
        // earlier one.
        reason.clear();
        tx.RequireSession(session.uid, session.id);
        auto account = tx.FindAccount(session.uid);
        if (!account) throw std::runtime_error("account vanished: " + session.uid);
        switchOpen = ctx_.GiftsSwitch(*account);
        balance = account->specCoinCents;
        const CardRow* row = CardRowOf(ctx_, req.conf_pos);
        // The first failing check names the reason, and the order matters: `row` is tested for
        // null before its fields are read, and `change` for being finite before it is turned into
        // cents. A row from 10 to 20 takes a balance of 19.99 (1999 < 2000) but not 20.00. The
        // last check catches a resend: same card, same cents, less than 1000 ms after the previous
        // record.
        if (req.type.value_or("") != "PP")
            reason = "bad type";
        else if (from.size() > kMaxCardFrom)
            reason = "from too long";
        else if (account->frozen)
            reason = "account frozen";
        else if (!switchOpen)
            reason = "gift switch off";
        else if (!row)
            reason = "conf_pos names no row of " + ctx_.tables.CardTableName();
        // In cents: the table's float bounds would otherwise move a balance across a row edge.
        else if (!(balance >= ToCents(row->gpCardMin) && balance < ToCents(row->gpCardMax)))
            reason = "balance outside the row";
        else if (!std::isfinite(change) || change < row->rewardMin - kTolerance ||
                 change > row->rewardMax + kTolerance)
            reason = "change out of range";
        else if (tx.CountSpecCoinRecords(session.uid, "card", today) >= ctx_.tables.CardDailyLimit())
            reason = "daily limit";
        else if (auto last = tx.LastSpecCoinRecord(session.uid, "card");
                 last && nowMs - last->timeMs < 1000 && last->from == from &&
                 last->changeCents == ToCents(change))
            reason = "duplicate";
        // Nothing is written, but `balance` and `switchOpen` are already set, so the refusal still
        // tells the client its true balance with a change of 0.
        if (!reason.empty()) return;
        SpecCoinRecord record;
        record.timeMs = nowMs;
        record.from = from;
        // The daily limit and the duplicate check look records up by this word; redemptions use
        // another kind and do not count against the card limit.
        record.kind = "card";
        record.changeCents = ToCents(change);
        record.day = today;
        balance = tx.ChangeSpecCoin(session.uid, record);
    });

    P::S2C_update_spec_coin reply;
    auto& data = reply.data.emplace();
    data.type = std::string("PP");
    // The change as applied, in whole cents, so that the client's sum matches the balance.
    data.change = reason.empty() ? AccountView::Dollars(ToCents(change)) : 0.0f;
    data.spec_coin = AccountView::Dollars(balance);
    data.switch_open = switchOpen;
    if (reason.empty()) {
        ServerLog::Info("money: uid={} message=C2S_update_spec_coin change={:.2f} balance={:.2f}",
                        session.uid, change, balance / 100.0);
    } else {
        ++ctx_.metrics.rejectedChanges;
        ServerLog::Refused("money rejected: uid={} message=C2S_update_spec_coin change={} reason={}",
                           session.uid, change, reason);
    }
    return {{Out(reply)}, 0};
}

HandleResult MoneyService::Redeem(SessionState& session, const P::C2S_redeem_spec_coin& request) {
    const P::C2S_redeem_spec_coin_data empty;
    const auto& req = request.data ? *request.data : empty;
    const std::string email = req.redeem_email.value_or("");
    const int64_t now = ctx_.clock.NowSeconds();
    const int64_t today = ctx_.Day(now);

    std::string err;
    // Set by the last check below, so it is non-null whenever `err` is empty; the transaction and
    // the success log rely on that.
    const RedeemRow* row = nullptr;
    if (req.type.value_or("") != "PP")
        err = "BAD TYPE";
    else if (!EmailValid(email))
        err = "EMAIL NOT RIGHT";
    else if (!(row = ctx_.tables.RedeemRowByReward(req.amount)))
        err = "BAD AMOUNT";
    // What the request alone can show is settled before the store is touched; the rest depends on
    // the account and is judged in the transaction.
    if (err.empty()) {
        ctx_.store.Transact([&](StoreTx& tx) {
            err.clear();
            tx.RequireSession(session.uid, session.id);
            auto account = tx.FindAccount(session.uid);
            if (!account) throw std::runtime_error("account vanished: " + session.uid);
            const int64_t cost = int64_t{row->reward} * 100;
            std::string counterCountry;
            // Also fills `counterCountry`, so it has to run before the counter's name is built.
            const int limit = RedeemDailyLimit(*row, account->country, account->verName, counterCountry);
            // The name holds the row and the country but no uid, so the limit is shared by the
            // accounts that draw on the same counter. With the day in the period, a new day starts
            // from a fresh counter and nothing needs resetting.
            const std::string counter = "redeem_limit_" + std::to_string(row->id) + "_" + counterCountry;
            const std::string period = "day:" + std::to_string(today);
            // A frozen account hears a word the client already shows; the log names the freeze.
            if (account->frozen)
                err = "CONDITION NOT MET";
            else if (tx.HasRedeemedRow(session.uid, row->id))
                err = "ALREADY REDEEMED";
            else if (account->specCoinCents < cost)
                err = "NOT ENOUGH";
            else if (account->loginDays < row->activeDays ||
                     AccountView::MakePreferences(*account).usePropTimes < row->usePropTimes)
                err = "CONDITION NOT MET";
            else if (tx.Counter(counter, period) >= limit)
                err = "DAILY LIMIT";
            if (!err.empty()) return;
            // Debit, counter and redemption belong to one transaction, so no coins leave without a
            // redemption to show for them. A reward of 10 is booked as -1000 cents, which the NOT
            // ENOUGH check has already covered.
            SpecCoinRecord record;
            record.timeMs = now * 1000;
            record.from = "redeem_" + std::to_string(row->id);
            record.kind = "redeem";
            record.changeCents = -cost;
            record.day = today;
            tx.ChangeSpecCoin(session.uid, record);
            tx.AddCounter(counter, period, 1);
            Redemption redemption;
            redemption.uid = session.uid;
            redemption.rowId = row->id;
            redemption.time = now;
            redemption.status = 0;
            redemption.coinsCents = cost;
            redemption.country = account->country;
            redemption.currency = "USD";
            redemption.email = email;
            tx.AddRedemption(redemption);
        });
    }
    P::S2C_redeem_spec_coin reply;
    reply.err = err;
    reply.data.emplace();
    if (err.empty()) {
        ++ctx_.metrics.redemptions;
        ServerLog::Info("money: uid={} message=C2S_redeem_spec_coin amount={} email={}", session.uid,
                        row->reward, MaskEmail(email));
    } else {
        // Logs the requested amount, not the row's, because `row` may be null here.
        ++ctx_.metrics.rejectedChanges;
        ServerLog::Refused("money rejected: uid={} message=C2S_redeem_spec_coin amount={} reason={}",
                           session.uid, req.amount, err);
    }
    return {{Out(reply)}, 0};
}

HandleResult MoneyService::History(SessionState& session, const P::C2S_redeem_history& request) {
    P::S2C_redeem_history reply;
    auto& data = reply.data.emplace();
    // The type is only echoed back; the list is selected by account alone.
    data.type = request.data && request.data->type ? *request.data->type : std::string("PP");
    auto list = ctx_.store.Transact([&](StoreTx& tx) { return tx.Redemptions(session.uid); });
    // Created before the loop, so an account without redemptions gets an empty list, not a missing
    // one.
    data.records.emplace();
    for (const auto& r : list) {
        P::SpecCoinRecordData record;
        record.time = static_cast<int32_t>(r.time);
        record.status = r.status;
        record.coins = AccountView::Dollars(r.coinsCents);
        record.amount = static_cast<double>(r.coinsCents) / 100.0;
        record.country = r.country;
        record.currency = r.currency;
        data.records->push_back(record);
    }
    return {{Out(reply)}, 0};
}

} // namespace Server
