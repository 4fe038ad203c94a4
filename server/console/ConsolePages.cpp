/*
 * Turns data the caller has already fetched into finished HTML text, with no store access and no
 * state kept between calls. Small helpers produce fragments (money, dates, badges, links, tables);
 * a page function joins them into a body and hands that to Page, which adds the head, navigation,
 * flash message and logout form. The login page is the exception and writes its whole document
 * itself. Fragments are inserted as raw markup, so outside text has to be escaped at the point
 * where it enters a fragment; escaping a finished fragment again would show its tags as text.
 */
#include "ConsolePages.h"

#include "server/Admin.h"

#include <fmt/format.h>

#include <ctime>
#include <map>

namespace Server::ConsolePages {

namespace {

#include "ConsoleAssets.inc"

// The sign is written apart from the digits because integer division drops it for small amounts:
// -50 / 100 is 0, which would print without a minus. So -50 gives "-$0.50" and -1234 gives
// "-$12.34".
std::string Dollars(int64_t cents) {
    return fmt::format("{}${}.{:02}", cents < 0 ? "-" : "", std::llabs(cents) / 100, std::llabs(cents) % 100);
}

// `day` counts whole UTC days since 1970-01-01. Time formats midnight of that day and the first
// ten characters are the date, so day 1 gives "1970-01-02".
std::string Date(int64_t day) {
    return Time(day * 86400).substr(0, 10);
}

// The number picks the style class: status 0 becomes "s0" and -1 becomes "sn1", with "n" standing
// in for the minus sign. The frozen mark on the accounts page borrows "sn1".
std::string Badge(int status) {
    return fmt::format(R"(<span class="badge s{}">{}</span>)",
                       status < 0 ? "n" + std::to_string(-status) : std::to_string(status),
                       RedemptionStatusName(status));
}

// Only the value is escaped. The name goes in as it is, so pass a literal there and not text from
// a request.
std::string Hidden(const std::string& name, const std::string& value) {
    return fmt::format(R"(<input type="hidden" name="{}" value="{}">)", name, Escape(value));
}

// The uid is encoded in two ways because it lands in two places: percent-encoded in the query,
// where "&" or "#" would otherwise cut it short, and HTML-escaped as the visible label. Following
// the link runs the normal account search for that uid.
std::string AccountLink(const std::string& uid) {
    std::string query;
    // The bytes must be unsigned: isalnum is undefined for negative values, and a byte above 127
    // has to print as two hex digits. Everything not alphanumeric is encoded, so "a-b" becomes
    // "a%2Db".
    for (unsigned char c : uid)
        query += std::isalnum(c) ? std::string(1, char(c)) : fmt::format("%{:02X}", c);
    return fmt::format(R"(<a class="mono" href="/accounts?q={}">{}</a>)", query, Escape(uid));
}

// `title` is escaped here, once for both places it appears, but `body` is inserted untouched and
// must already be valid, escaped HTML. Logging out is a POST form carrying the CSRF token, like
// the other forms that change something.
std::string Page(const Frame& f, const std::string& title, const std::string& body) {
    std::string nav;
    // The key serves as both the link's path and the value compared with Frame::active. An
    // `active` that equals none of the four simply leaves no entry highlighted.
    for (auto [key, label] : {std::pair{"redemptions", "Redemptions"}, std::pair{"accounts", "Accounts"},
                              std::pair{"live", "Live"}, std::pair{"audit", "Audit"}})
        nav += fmt::format(R"(<a href="/{}"{}>{}</a>)", key, f.active == key ? R"( class="on")" : "", label);
    std::string flash;
    if (!f.flash.empty())
        flash = fmt::format(R"(<p class="flash{}" role="status">{}</p>)", f.flashError ? " error" : "",
                            Escape(f.flash));
    return fmt::format(R"(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>{0} · Pinvale console</title><link rel="stylesheet" href="/static/console.css"></head>
<body><header class="bar"><span class="brand">Pinvale console</span><nav>{1}</nav>
<span class="who">{2}</span><form method="post" action="/logout" class="inline">{3}<button id="logout">Log out</button></form></header>
<main><h1>{0}</h1>{4}{5}</main></body></html>
)",
                       Escape(title), nav, Escape(f.operatorName), Hidden("csrf", f.csrf), flash, body);
}

// Shows the first `limit` records in the order given, so the caller has to pass them newest first
// for the table to show the latest. A change of zero gets the "plus" style.
std::string RecordsTable(const std::vector<SpecCoinRecord>& records, size_t limit) {
    if (records.empty()) return R"(<p class="muted">No balance records.</p>)";
    std::string rows;
    for (size_t i = 0; i < records.size() && i < limit; ++i) {
        const auto& r = records[i];
        rows += fmt::format(
            R"(<tr><td>{}</td><td>{}</td><td class="mono">{}</td><td class="num {}">{}</td><td class="num">{}</td></tr>)",
            Time(r.timeMs / 1000), Escape(r.kind), Escape(r.from), r.changeCents < 0 ? "minus" : "plus",
            Dollars(r.changeCents), Dollars(r.amountCents));
    }
    return fmt::format(
        R"(<table class="grid small"><thead><tr><th>Time</th><th>Kind</th><th>From</th><th class="num">Change</th><th class="num">Balance</th></tr></thead><tbody>{}</tbody></table>)",
        rows);
}

// The cards behind a balance: how many each day and what they paid.
std::string CardsByDay(const std::vector<SpecCoinRecord>& records, size_t days) {
    // Sorted with the latest day first, so stopping early below drops the oldest days. Grouping
    // follows the record's own `day` field and not its timestamp.
    std::map<int64_t, std::pair<int, int64_t>, std::greater<>> byDay;
    for (const auto& r : records)
        if (r.kind == "card") {
            // A day seen for the first time starts at zero cards and zero cents, because
            // operator[] value-initialises the pair.
            auto& d = byDay[r.day];
            ++d.first;
            d.second += r.changeCents;
        }
    // Tested after the filter, since an account can have balance records without a single card
    // among them.
    if (byDay.empty()) return R"(<p class="muted">No cards.</p>)";
    std::string rows;
    size_t n = 0;
    for (const auto& [day, d] : byDay) {
        // `days` limits rows, not a calendar span: days without cards have no entry and use up
        // nothing. With 7, seven rows are written and the eighth entry ends the loop.
        if (n++ == days) break;
        rows += fmt::format(R"(<tr><td>{}</td><td class="num">{}</td><td class="num">{}</td></tr>)",
                            Date(day), d.first, Dollars(d.second));
    }
    return fmt::format(
        R"(<table class="grid small"><thead><tr><th>Day</th><th class="num">Cards</th><th class="num">Paid</th></tr></thead><tbody>{}</tbody></table>)",
        rows);
}

// Joins two independent facts: whether a session is open in this process, and which process the
// stored session row names. They can differ, for instance when another process holds the login, so
// both are shown. The holder's name is escaped here and the result goes into the page as it is.
std::string Session(const AccountDetail& d) {
    std::string text = d.liveHere ? "live in this process" : "not live in this process";
    if (d.holder)
        text += fmt::format("; last login held by process {} since {}", Escape(d.holder->first),
                            Time(d.holder->second));
    return text;
}

} // namespace

// Both kinds of quote are replaced so that the result also fits inside a quoted attribute, which
// Hidden and the search box rely on. Each input character is handled once, so the "&" of a
// replacement is not escaped again: "a<b&c" gives "a&lt;b&amp;c". Other bytes, including
// multi-byte UTF-8, pass unchanged. It does not encode for URLs; AccountLink does that separately.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Takes seconds, so callers holding milliseconds divide by 1000 first. Date relies on the date
// filling exactly the first ten characters.
std::string Time(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // gmtime_r gives UTC whatever the host's time zone, and writes to the local `tm` instead of a
    // buffer shared between threads.
    gmtime_r(&t, &tm);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Page can't be used here, as there is no operator or session to fill a Frame yet. The nonce
// travels in a field named "csrf", the same name the logged-in forms use. An empty message leaves
// out the alert paragraph.
std::string Login(const std::string& nonce, const std::string& message) {
    return fmt::format(
        R"(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>Log in · Pinvale console</title><link rel="stylesheet" href="/static/console.css"></head>
<body class="login"><main class="box"><h1>Pinvale console</h1>{}
<form method="post" action="/login">{}
<label>Operator <input id="name" name="name" autocomplete="username" required autofocus></label>
<label>Password <input id="password" name="password" type="password" autocomplete="current-password" required></label>
<button id="login" class="primary">Log in</button></form></main></body></html>
)",
        message.empty() ? "" : fmt::format(R"(<p class="flash error" role="alert">{}</p>)", Escape(message)),
        Hidden("csrf", nonce));
}

// Keeps the queue's order, so the caller must supply it oldest first for the introductory text to
// be true.
std::string Redemptions(const Frame& frame, const std::vector<QueueItem>& queue) {
    std::string body = fmt::format(
        R"(<p class="muted">{} waiting, oldest first. Approve once the payout is sent; a rejection gives the amount back to the balance and shows the player your reason.</p>)",
        queue.size());
    if (queue.empty()) body += R"(<p class="empty">No redemption waits.</p>)";
    for (const auto& item : queue) {
        const auto& r = item.redemption;
        std::string account = R"(<p class="muted">Account missing.</p>)";
        // A redemption whose account is gone still gets its section and buttons, with a note in
        // place of the account facts.
        if (item.account) {
            const auto& a = *item.account;
            account = fmt::format(
                R"(<dl class="facts"><dt>Balance</dt><dd>{}</dd><dt>Login days</dt><dd>{}</dd><dt>Registered</dt><dd>{}</dd><dt>Country</dt><dd>{}</dd>{}</dl>)",
                Dollars(a.specCoinCents), a.loginDays, Time(a.regTime), Escape(a.country),
                a.frozen ? R"(<dt>Frozen</dt><dd class="minus">yes</dd>)" : "");
        }
        // The id is part of the element ids too, which keeps them unique when several redemptions
        // share the page.
        const std::string id = std::to_string(r.id);
        // One form with several submit buttons named "action": the browser sends only the value of
        // the button pressed, along with the token, the id and the reason. "Pending" is offered
        // only while the status is 0. The raw string needs its `h` delimiter because the
        // placeholder text contains a parenthesis followed by a quote, which would end a plain
        // one.
        std::string actions = fmt::format(
            R"h(<form method="post" action="/redemptions/status" class="actions">{0}{1}
<button id="approve-{2}" name="action" value="approve" class="ok">Approve (paid)</button>
<input id="reason-{2}" name="reason" maxlength="200" placeholder="Reason the player sees (for a rejection)">
<button id="reject-{2}" name="action" value="reject" class="warn">Reject and refund</button>
<button id="violation-{2}" name="action" value="violation" class="bad">Violation</button>{3}</form>)h",
            Hidden("csrf", frame.csrf), Hidden("id", id), id,
            r.status == 0
                ? fmt::format(R"(<button id="pending-{}" name="action" value="pending">Pending</button>)", id)
                : "");
        // The history shows 8 records, but the card table is built from all of item.records, so
        // its daily sums can include records not listed beside it.
        body += fmt::format(R"(<section class="item" id="redemption-{}">
<div class="head"><span class="big">#{} · {}</span>{}<span class="mono email">{}</span><span>{}</span><span class="muted">{} · {}</span></div>
<div class="cols"><div><h3>Account</h3>{}</div><div><h3>Balance history</h3>{}</div><div><h3>Cards by day</h3>{}</div></div>
{}</section>)",
                            id, id, Dollars(r.coinsCents), Badge(r.status), Escape(r.email),
                            AccountLink(r.uid), Time(r.time), Escape(r.country), account,
                            RecordsTable(item.records, 8), CardsByDay(item.records, 7), actions);
    }
    return Page(frame, "Redemptions", body);
}

// The search form, the result list and the detail section are decided separately: the form is
// always there, the list needs more than one match, and the detail appears whenever the caller
// supplies it.
std::string Accounts(const Frame& frame, const std::string& query, const std::vector<std::string>& results,
                     const std::optional<AccountDetail>& detail) {
    std::string body = fmt::format(R"(<form method="get" action="/accounts" class="search">
<input id="q" name="q" value="{}" placeholder="uid, device id, e-mail or invite code" size="48">
<button id="search" class="primary">Search</button></form>)",
                                   Escape(query));
    // An empty query means the page was opened without searching, so it gets no "no match"
    // message.
    if (!query.empty() && results.empty()) body += R"(<p class="empty">No account matches.</p>)";
    if (results.size() > 1) {
        body += fmt::format(R"(<p>{} accounts match:</p><ul class="results">)", results.size());
        for (const auto& uid : results)
            body += "<li>" + AccountLink(uid) + "</li>";
        body += "</ul>";
    }
    if (detail) {
        const auto& a = detail->account;
        std::string devices;
        for (const auto& d : detail->devices)
            devices += fmt::format(R"(<tr><td class="mono">{}</td><td class="mono">{}</td><td>{}</td></tr>)",
                                   Escape(d.aid), Escape(d.umid), Time(d.boundTime));
        std::string redemptions;
        for (const auto& r : detail->redemptions)
            redemptions += fmt::format(
                R"(<tr><td>#{}</td><td>{}</td><td class="num">{}</td><td>{}</td><td class="mono">{}</td><td>{}</td></tr>)",
                r.id, Time(r.time), Dollars(r.coinsCents), Badge(r.status), Escape(r.email),
                Escape(r.reason));
        if (redemptions.empty()) redemptions = R"(<tr><td colspan="6" class="muted">None.</td></tr>)";
        // The placeholders are filled strictly in order, so a new field needs its argument at the
        // same position. The freeze form sends the wanted state, 0 for a frozen account and 1
        // otherwise, rather than asking for a toggle; a page gone stale therefore still requests
        // what its button says. `devices`, `redemptions` and the tables are finished markup and go
        // in unescaped.
        body += fmt::format(
            R"(<section class="item" id="account">
<div class="head"><span class="big mono">{}</span>{}</div>
<div class="cols"><div><h3>Account</h3><dl class="facts">
<dt>Balance</dt><dd id="balance">{}</dd><dt>Invite code</dt><dd class="mono">{}</dd><dt>Country</dt><dd>{}</dd>
<dt>Registered</dt><dd>{}</dd><dt>Logins</dt><dd>{} on {} days</dd><dt>Client</dt><dd>{}</dd>
<dt>Cash rewards</dt><dd>{}</dd><dt>Preferences version</dt><dd>{}</dd><dt>Session</dt><dd>{}</dd></dl>
<form method="post" action="/accounts/freeze" class="actions">{}{}{}</form></div>
<div><h3>Cards by day</h3>{}</div>
<div><h3>Devices</h3><table class="grid small"><thead><tr><th>aid</th><th>umid</th><th>Bound</th></tr></thead><tbody>{}</tbody></table></div></div>
<h3>Redemptions</h3><table class="grid"><thead><tr><th>Id</th><th>Time</th><th class="num">Amount</th><th>Status</th><th>E-mail</th><th>Reason</th></tr></thead><tbody>{}</tbody></table>
<h3>Balance history</h3>{}</section>)",
            Escape(a.uid), a.frozen ? R"(<span class="badge sn1">frozen</span>)" : "",
            Dollars(a.specCoinCents), Escape(a.inviteCode), Escape(a.country), Time(a.regTime), a.loginCnt,
            a.loginDays, Escape(a.verName), detail->giftsSwitch ? "on" : "off", a.dataVer, Session(*detail),
            Hidden("csrf", frame.csrf), Hidden("uid", a.uid),
            a.frozen
                ? R"(<input type="hidden" name="frozen" value="0"><button id="freeze">Unfreeze</button>)"
                : R"(<input type="hidden" name="frozen" value="1"><button id="freeze" class="bad">Freeze money requests</button>)",
            CardsByDay(detail->records, 14), devices, redemptions, RecordsTable(detail->records, 50));
    }
    return Page(frame, "Accounts", body);
}

// Writes whatever entries it receives, in their order. The "newest first" and "latest 500" in the
// text depend on the caller's query and have to change together with it.
std::string Audit(const Frame& frame, const std::vector<AuditEntry>& entries) {
    std::string rows;
    for (const auto& e : entries)
        rows +=
            fmt::format(R"(<tr><td>{}</td><td>{}</td><td class="mono">{}</td><td>{}</td><td>{}</td></tr>)",
                        Time(e.timeMs / 1000), Escape(e.operatorName), Escape(e.address), Escape(e.action),
                        Escape(e.detail));
    if (rows.empty()) rows = R"(<tr><td colspan="5" class="muted">Nothing yet.</td></tr>)";
    return Page(
        frame, "Audit",
        fmt::format(
            R"(<p class="muted">Every login and action, newest first (the latest 500).</p><table class="grid" id="audit"><thead><tr><th>Time (UTC)</th><th>Operator</th><th>Address</th><th>Action</th><th>Detail</th></tr></thead><tbody>{}</tbody></table>)",
            rows));
}

// Sends only empty chart boxes, each tagged with its series key in `data-series`; the figures are
// left to the script. The script tag comes after the legend and charts so that those elements
// exist when it runs.
std::string Live(const Frame& frame) {
    std::string charts;
    for (auto [key, title] :
         {std::pair{"sessions", "Sessions held"}, std::pair{"logins", "Logins per second"},
          std::pair{"heartbeats", "Heartbeats per second"}, std::pair{"money", "Money requests per second"},
          std::pair{"db_p50_us", "Database time p50 (ms)"}, std::pair{"db_p99_us", "Database time p99 (ms)"}})
        charts += fmt::format(
            R"(<figure class="chart" data-series="{}"><figcaption>{}</figcaption><div class="plot"></div></figure>)",
            key, title);
    return Page(
        frame, "Live",
        fmt::format(
            R"(<p class="muted">The last hour, one line per server process; new figures every few seconds.</p><p id="legend" class="legend"></p><div class="charts">{}</div><script src="/static/live.js"></script>)",
            charts));
}

// Returns a view of static text, not a copy, so the caller may keep it as long as the program
// runs.
std::string_view StyleSheet() {
    return k_console_css;
}
std::string_view LiveScript() {
    return k_live_js;
}

} // namespace Server::ConsolePages
