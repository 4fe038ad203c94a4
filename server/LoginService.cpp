/*
 * Turns a login message into a bound account, a claimed session and one large answer. Handle
 * refuses unusable requests first, then asks the burst limit, then runs one store transaction in
 * which ResolveAccount finds or creates the account, the login is counted and the session claimed.
 * Only after that transaction do the session object, the registry and the metrics change. The two
 * in-memory limiters belong to the service, so their counts span the sessions it handles.
 */
#include "LoginService.h"

#include "ClientAddress.h"

#include "AccountView.h"
#include "Replies.h"
#include "ServerLog.h"

#include "net/protocol/SerializeUtil.h"

#include <boost/asio/ip/address.hpp>
#include <openssl/rand.h>
#include <stdexcept>

namespace Server {

namespace P = ProjectApp::Protocol;

namespace {

// Draws one random byte per letter and maps it to the alphabet by remainder, so the alphabet must
// not be empty. A failing generator throws, since returning would hand out a predictable text of
// blanks.
std::string RandomText(size_t length, std::string_view alphabet) {
    std::string out(length, ' ');
    std::vector<unsigned char> bytes(length);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("RAND_bytes failed");
    // The alphabets used here have 16 and 32 letters, which divide 256, so each letter is equally
    // likely. With 10 letters the first six would come up more often, as 256 = 25 * 10 + 6.
    for (size_t i = 0; i < length; ++i)
        out[i] = alphabet[bytes[i] % alphabet.size()];
    return out;
}

// Written once: every new account starts from the same record.
const std::string& DefaultPreferencesJson() {
    static const std::string json = P::SerializeUtil::SerializeObject(P::Preferences{});
    return json;
}

constexpr size_t kMaxDeviceId = 128;
constexpr size_t kMaxVersionText = 32;

HandleResult LoginError(const std::string& err, double mustDelay = 0) {
    P::S2C_reg_login reply;
    reply.err = err;
    // Only the wait carries data; on the other errors `data` stays null, so that no client can
    // take a refusal for a login.
    if (mustDelay > 0) reply.data.emplace().must_delay = mustDelay;
    return {{Out(reply)}, 0};
}

} // namespace

LoginService::LoginService(ServiceContext& context)
    : ctx_(context), limiter_(context.settings.loginBurst, context.settings.loginWindow),
      newAccounts_(context.settings.newAccountsPerAddress, context.settings.newAccountDelay,
                   context.settings.newAccountWindow) {}

std::string LoginService::CountryOf(const std::string& address) const {
    boost::system::error_code ec;
    auto parsed = boost::asio::ip::make_address(address, ec);
    // With `ec` passed, make_address reports a malformed address instead of throwing, and the
    // login goes on with the default country.
    if (ec || parsed.is_loopback()) return ctx_.settings.defaultCountry;
    // A dual-stack socket reports an IPv4 peer as ::ffff:a.b.c.d; unwrapped, it can be compared
    // with IPv4 prefixes.
    if (parsed.is_v6() && parsed.to_v6().is_v4_mapped())
        parsed = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, parsed.to_v6());
    // The first matching rule wins, so a narrow prefix must stand in the settings before a wider
    // one that contains it.
    for (const auto& rule : ctx_.settings.countryByAddress)
        if (AddressInPrefix(parsed, rule.prefix)) return rule.country;
    return ctx_.settings.defaultCountry;
}

// Draws until the store knows no such uid. The check uses the caller's transaction, the same one
// that then creates the account.
std::string LoginService::NewUid(StoreTx& tx) {
    for (;;) {
        std::string uid = RandomText(16, "0123456789abcdef");
        if (!tx.UidExists(uid)) return uid;
    }
}

std::string LoginService::NewInviteCode(StoreTx& tx) {
    for (;;) {
        // The alphabet leaves out I, O, 0 and 1, which are easily confused when a code is read
        // aloud or typed.
        std::string code = RandomText(8, "ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
        if (!tx.AccountByInviteCode(code)) return code;
    }
}

std::optional<double> LoginService::LoginBurstWait(const std::string& device, int64_t nowMs) {
    if (!ctx_.store.KeepsLoginLimits()) return limiter_.Attempt(device, nowMs);
    // Several processes share the database: the burst of a device is counted there.
    auto waitMs = ctx_.store.Transact([&](StoreTx& tx) {
        return tx.LoginAttempt(device, nowMs, ctx_.settings.loginBurst,
                               int64_t{ctx_.settings.loginWindow} * 1000);
    });
    if (!waitMs) return std::nullopt;
    // The store answers in milliseconds, the client is told seconds: 1500 becomes 1.5.
    return static_cast<double>(*waitMs) / 1000.0;
}

// Only the binding of (aid, umid) decides the account. The uid the client claims is compared for
// the log and never used to look anything up, so knowing another player's uid opens nothing.
std::optional<Account> LoginService::ResolveAccount(StoreTx& tx, const std::string& aid,
                                                    const std::string& umid, const std::string& claimedUid,
                                                    int64_t nowMs, const SessionState& session,
                                                    std::optional<double>& wait) {
    auto bound = tx.DeviceAccount(aid, umid);
    if (!claimedUid.empty() && bound != claimedUid)
        ServerLog::Refused("login: uid={} presented by a device not bound to it; ignored",
                           Clip(claimedUid, 64));
    // A binding whose account is not found falls through and is handled like an unknown device,
    // including the address limit.
    if (bound) {
        if (auto account = tx.FindAccount(*bound)) return *account;
    }
    // Devices are made up by the client, so new accounts are limited by the address as well.
    if ((wait = newAccounts_.Attempt(session.remoteAddress, nowMs))) return std::nullopt;
    const int64_t now = nowMs / 1000;
    const std::string country = CountryOf(session.remoteAddress);
    Account account;
    account.uid = NewUid(tx);
    account.inviteCode = NewInviteCode(tx);
    account.country = country;
    account.regTime = now;
    account.preferencesJson = DefaultPreferencesJson();
    // The account goes in before the binding, because devices.uid references accounts(uid).
    tx.CreateAccount(account);
    tx.BindDevice(aid, umid, account.uid, now);
    ServerLog::Info("login: new account uid={}", account.uid);
    return account;
}

HandleResult LoginService::Handle(SessionState& session, const P::C2S_reg_login& request) {
    if (!request.data) return LoginError("BAD REQUEST");
    const auto& req = *request.data;
    if (req.pg.value_or("") != ctx_.settings.packageId) {
        ServerLog::Refused("login rejected: peer={} reason=BAD PACKAGE", session.remoteAddress);
        return LoginError("BAD PACKAGE");
    }
    if (req.ver_code < ctx_.settings.minVerCode) {
        ServerLog::Info("login rejected: peer={} reason=MUST UPDATE ver_code={}", session.remoteAddress,
                        req.ver_code);
        return LoginError("MUST UPDATE");
    }
    std::string aid = req.crypt_info ? req.crypt_info->aid.value_or("") : "";
    std::string umid = req.crypt_info ? req.crypt_info->umid.value_or("") : "";
    std::string claimedUid = req.crypt_info ? req.crypt_info->uid.value_or("") : "";
    // One of the two ids may be empty, but not both, or all such clients would share one account.
    // An id of exactly 128 bytes still passes.
    if ((aid.empty() && umid.empty()) || aid.size() > kMaxDeviceId || umid.size() > kMaxDeviceId) {
        ServerLog::Refused("login rejected: peer={} reason=BAD DEVICE", session.remoteAddress);
        return LoginError("BAD DEVICE");
    }
    const int64_t nowMs = ctx_.clock.NowMs();
    // The line break keeps the pairs "ab", "c" and "a", "bc" from sharing one key. The attempt is
    // counted here, so a login later refused by the address limit has still used up one of the
    // burst.
    if (auto wait = LoginBurstWait(aid + '\n' + umid, nowMs)) {
        ServerLog::Refused("login rejected: peer={} reason=RELOGIN MUST DELAY must_delay={}",
                           session.remoteAddress, *wait);
        return LoginError("RELOGIN MUST DELAY", *wait);
    }
    const int64_t now = nowMs / 1000;
    const int64_t today = ctx_.Day(now);
    const std::string ipCountry = CountryOf(session.remoteAddress);
    const std::string verName = req.info ? req.info->ver.value_or("").substr(0, kMaxVersionText) : "";
    std::vector<std::string> extra = req.extra_fields.value_or(std::vector<std::string>{});

    P::S2C_reg_login reply;
    auto& data = reply.data.emplace();
    std::optional<double> accountWait;
    int64_t claim = 0;
    // Account, counters and session claim are written in one transaction. On a refusal the lambda
    // returns an empty Account and `accountWait` is set; that must be tested before `account` is
    // used.
    Account account = ctx_.store.Transact([&](StoreTx& tx) {
        auto resolved = ResolveAccount(tx, aid, umid, claimedUid, nowMs, session, accountWait);
        if (!resolved) return Account{};
        Account a = std::move(*resolved);
        a.loginCnt += 1;
        // Two logins on one day raise login_cnt by 2 but login_days by at most 1. The comparison
        // needs the old lastLoginDay, so it comes before the assignment.
        if (a.lastLoginDay != today) a.loginDays += 1;
        a.lastLoginDay = today;
        a.country = ipCountry;
        a.verName = verName;
        tx.UpdateLogin(a);
        claim = tx.ClaimSession(a.uid, session.id, now);
        if (!extra.empty()) data.extra_fields = AccountView::MakeInfo(ctx_, tx, a, extra);
        return a;
    });
    if (accountWait) {
        ServerLog::Refused("login rejected: peer={} reason=new_accounts_per_address must_delay={}",
                           session.remoteAddress, *accountWait);
        return LoginError("RELOGIN MUST DELAY", *accountWait);
    }

    // Reached only when the transaction has returned with an account; a refusal or an exception
    // leaves the session as it was.
    session.loggedIn = true;
    session.uid = account.uid;
    ctx_.registry.ClaimAccount(account.uid, session.id, claim);
    ++ctx_.metrics.logins;

    data.uid = account.uid;
    data.login_cnt = account.loginCnt;
    data.login_days = account.loginDays;
    data.ip_country = ipCountry;
    data.country = account.country;
    data.invite_code = account.inviteCode;
    data.now = static_cast<int32_t>(now);
    data.reg_time = static_cast<int32_t>(account.regTime);
    data.basic = AccountView::MakeBasic(ctx_, account);
    data.personal = AccountView::MakePersonal(account);
    data.preferences = AccountView::MakePreferences(account);
    // Dividing by 3600.0 keeps half-hour zones: 19800 seconds give 5.5.
    data.tz = ctx_.settings.timezoneOffsetSeconds / 3600.0;
    data.conf_hash = ctx_.operationConfigHash;
    if (req.conf_hash.value_or("") != ctx_.operationConfigHash) data.conf = ctx_.operationConfig;
    // Over TLS the tables travel inside the answer, with an empty zip when the client's hash
    // already matches. Other sessions get a URL to fetch them from.
    if (session.tls) {
        P::GameSettingsInfo info;
        info.hash = ctx_.tables.Hash();
        info.cur_ver = ctx_.settings.tablesRevision;
        info.latest_ver = ctx_.settings.tablesRevision;
        bool clientHasIt =
            req.game_settings_info && req.game_settings_info->hash.value_or("") == ctx_.tables.Hash();
        info.zip = clientHasIt ? std::string() : ctx_.tablesZip;
        data.game_settings_info = std::move(info);
    } else {
        data.game_settings_url = "http://" + ctx_.settings.publicHost + ":" +
                                 std::to_string(ctx_.downloadPort.load()) + "/game_settings/" +
                                 ctx_.settings.tablesVersion + ".json";
    }
    ServerLog::Info("login: uid={} login_cnt={} login_days={} tls={}", account.uid, account.loginCnt,
                    account.loginDays, session.tls);
    return {{Out(reply)}, 0};
}

} // namespace Server
