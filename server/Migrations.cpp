/*
 * Holds the schema as a list of SQL texts and hands each one out in the dialect of the asking
 * store. The texts are written once, in SQLite's type names with a placeholder for auto-numbered
 * keys, and Sql rewrites a copy by plain text replacement. Count gives the version a fully
 * migrated database has, so a store runs the entries from its own version up to Count() - 1, in
 * rising order, because later entries alter and index tables that earlier ones create.
 */
#include "Migrations.h"

#include <iterator>

namespace Server {

namespace {

// Entry i brings the schema from version i to i + 1. Never edit an entry that has shipped: append
// a new one. "{{ID}}" is an auto-numbered 64-bit key; INTEGER is 64-bit in both dialects (the
// PostgreSQL text reads BIGINT).
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE accounts (
    uid TEXT PRIMARY KEY,
    invite_code TEXT NOT NULL UNIQUE,
    country TEXT NOT NULL,
    reg_time INTEGER NOT NULL,
    login_cnt INTEGER NOT NULL,
    login_days INTEGER NOT NULL,
    last_login_day INTEGER NOT NULL,
    ver_name TEXT NOT NULL,
    spec_coin_cents INTEGER NOT NULL DEFAULT 0 CHECK (spec_coin_cents >= 0),
    credit INTEGER NOT NULL DEFAULT 0,
    invite_count INTEGER NOT NULL DEFAULT 0,
    invite_credit INTEGER NOT NULL DEFAULT 0,
    gifts_switch INTEGER,
    personal TEXT NOT NULL
);
CREATE TABLE devices (
    aid TEXT NOT NULL,
    umid TEXT NOT NULL,
    uid TEXT NOT NULL REFERENCES accounts(uid),
    bound_time INTEGER NOT NULL,
    PRIMARY KEY (aid, umid)
);
CREATE TABLE preferences (
    uid TEXT PRIMARY KEY REFERENCES accounts(uid),
    json TEXT NOT NULL,
    data_ver INTEGER NOT NULL
);
CREATE TABLE spec_coin_records (
    id {{ID}},
    uid TEXT NOT NULL REFERENCES accounts(uid),
    time_ms INTEGER NOT NULL,
    source TEXT NOT NULL,
    kind TEXT NOT NULL,
    change_cents INTEGER NOT NULL,
    amount_cents INTEGER NOT NULL,
    day INTEGER NOT NULL
);
CREATE INDEX spec_coin_records_by_account ON spec_coin_records (uid, kind, day);
CREATE TABLE redemptions (
    id {{ID}},
    uid TEXT NOT NULL REFERENCES accounts(uid),
    row_id INTEGER NOT NULL,
    time INTEGER NOT NULL,
    status INTEGER NOT NULL,
    coins_cents INTEGER NOT NULL,
    country TEXT NOT NULL,
    currency TEXT NOT NULL,
    email TEXT NOT NULL
);
CREATE INDEX redemptions_by_account ON redemptions (uid, row_id);
CREATE TABLE counters (
    name TEXT NOT NULL,
    period TEXT NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (name, period)
);
CREATE TABLE user_events (
    uid TEXT NOT NULL REFERENCES accounts(uid),
    day INTEGER NOT NULL,
    name TEXT NOT NULL,
    times INTEGER NOT NULL,
    PRIMARY KEY (uid, day, name)
);
CREATE TABLE user_status (
    uid TEXT NOT NULL REFERENCES accounts(uid),
    name TEXT NOT NULL,
    value TEXT NOT NULL,
    time INTEGER NOT NULL,
    PRIMARY KEY (uid, name)
);
CREATE TABLE ad_events (
    id {{ID}},
    uid TEXT NOT NULL REFERENCES accounts(uid),
    kind TEXT NOT NULL,
    json TEXT NOT NULL,
    time INTEGER NOT NULL
);
CREATE TABLE pushes (
    id {{ID}},
    uid TEXT NOT NULL REFERENCES accounts(uid),
    type TEXT NOT NULL,
    json TEXT NOT NULL,
    time INTEGER NOT NULL
);
CREATE INDEX pushes_by_account ON pushes (uid, type);
CREATE TABLE invites (
    invitee_uid TEXT PRIMARY KEY REFERENCES accounts(uid),
    inviter_uid TEXT NOT NULL REFERENCES accounts(uid),
    time INTEGER NOT NULL
);
)sql",
    R"sql(
CREATE TABLE counter_names (
    uid TEXT NOT NULL REFERENCES accounts(uid),
    name TEXT NOT NULL,
    PRIMARY KEY (uid, name)
);
CREATE INDEX invites_by_inviter ON invites (inviter_uid, time);
CREATE INDEX ad_events_by_time ON ad_events (time);
CREATE INDEX pushes_by_time ON pushes (time);
CREATE INDEX user_events_by_day ON user_events (day);
)sql",
    R"sql(
CREATE TABLE login_attempts (
    device TEXT NOT NULL,
    time_ms INTEGER NOT NULL
);
CREATE INDEX login_attempts_by_device ON login_attempts (device, time_ms);
)sql",
    R"sql(
CREATE TABLE session_owner (
    account TEXT PRIMARY KEY REFERENCES accounts(uid),
    process_id TEXT NOT NULL,
    session_token TEXT NOT NULL,
    since INTEGER NOT NULL,
    claim INTEGER NOT NULL
);
)sql",
    // The operator's console: operators with a slow salted password hash and their lockout, the
    // audit of what they did, frozen accounts, the reason a player sees on a rejected redemption,
    // and the live figures each server process writes.
    R"sql(
CREATE TABLE operators (
    name TEXT PRIMARY KEY,
    password_hash TEXT NOT NULL,
    created INTEGER NOT NULL,
    failures INTEGER NOT NULL DEFAULT 0,
    next_try_ms INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE audit (
    id {{ID}},
    time_ms INTEGER NOT NULL,
    operator TEXT NOT NULL,
    address TEXT NOT NULL,
    action TEXT NOT NULL,
    detail TEXT NOT NULL
);
ALTER TABLE accounts ADD COLUMN frozen INTEGER NOT NULL DEFAULT 0;
ALTER TABLE redemptions ADD COLUMN reason TEXT NOT NULL DEFAULT '';
CREATE INDEX redemptions_by_status ON redemptions (status, id);
CREATE INDEX devices_by_account ON devices (uid);
CREATE TABLE live_samples (
    process_id TEXT NOT NULL,
    time INTEGER NOT NULL,
    sessions INTEGER NOT NULL,
    logins INTEGER NOT NULL,
    heartbeats INTEGER NOT NULL,
    money INTEGER NOT NULL,
    db_p50_us INTEGER NOT NULL,
    db_p99_us INTEGER NOT NULL,
    PRIMARY KEY (process_id, time)
);
CREATE INDEX live_samples_by_time ON live_samples (time);
)sql",
};

// Replaces each occurrence in place and resumes the search behind the inserted text, so a
// replacement that contains the searched word is not expanded again. `from` must not be empty:
// find would match at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

// Taken from the array itself, so appending an entry raises the target version with no second
// number to keep in step. With the five entries here, a database at version 3 still needs the
// entries 3 and 4.
int Migrations::Count() {
    return static_cast<int>(std::size(kMigrations));
}

// `index` must lie in 0 to Count() - 1; it is used as it comes. The result may hold several
// statements separated by semicolons, as the first entry does, so the caller has to run it with a
// call that accepts more than one.
std::string Migrations::Sql(int index, SqlDialect dialect) {
    std::string text = kMigrations[index];
    if (dialect == SqlDialect::Sqlite) {
        // SQLite treats a column declared exactly as INTEGER PRIMARY KEY as the row's own number
        // and fills it in when an insert leaves it out. Its other INTEGER columns already hold
        // 64-bit values, so nothing else changes.
        ReplaceAll(text, "{{ID}}", "INTEGER PRIMARY KEY");
    } else {
        // PostgreSQL's INTEGER has only 32 bits, too few for the time_ms columns. The replacement
        // is case-sensitive and knows no SQL: a type written in lower case would stay 32-bit, and
        // the upper-case word inside a name or a string would be changed too.
        ReplaceAll(text, "INTEGER", "BIGINT");
        // BY DEFAULT numbers the rows but still accepts an id given in an insert, as SQLite does.
        ReplaceAll(text, "{{ID}}", "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    }
    return text;
}

} // namespace Server
