// Every message, with every field filled, must read and write back to the same JSON: this checks
// keys letter for letter, field types (int64 past 2^31, single-precision numbers written short)
// and nesting for the whole catalogue.
#include "net/protocol/AccountProto.h"
#include "net/protocol/BalanceProto.h"
#include "net/protocol/LoginProto.h"
#include "net/protocol/PreferencesProto.h"
#include "net/protocol/ProtoCatalogue.h"
#include "net/protocol/ProtoEnvelope.h"
#include "net/protocol/RaffleProto.h"
#include "net/protocol/ReportProto.h"
#include "net/protocol/SerializeUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <set>
#include <sstream>

using namespace ProjectApp::Protocol;

namespace {
// Reads a fixture file whole; it holds an array of messages. A file that cannot be opened yields
// empty text, which the parser rejects, so a wrong name does not pass as an empty list.
Json LoadFixture(const std::string& family) {
    std::ifstream in(std::string(PINVALE_TEST_DATA) + "/" + family + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

// Filled on first use and then shared by all tests in this program, so the catalogue is registered
// once.
ProtoRegistry& Registry() {
    static ProtoRegistry registry = [] {
        ProtoRegistry r;
        ProtoCatalogue::RegisterAll(r);
        return r;
    }();
    return registry;
}

// Chooses the direction by looking for a string that starts with C2S_ anywhere in the text. A
// fixture for an S2C message must therefore not carry such a string in its payload. The name that
// the envelope reports is dropped.
std::unique_ptr<BaseJsonProto> Read(const std::string& text) {
    std::string name;
    if (text.find("\"C2S_") != std::string::npos) return ProtoEnvelope::ReadC2S(Registry(), text, name);
    return ProtoEnvelope::ReadS2C(Registry(), text, name);
}

// Reads straight into a known type without the registry, so the texts in the tests below may leave
// out "type".
template <class T> T ReadAs(const std::string& text) {
    T msg;
    msg.FromJson(text);
    return msg;
}
} // namespace

// The parameter is the base name of a fixture file.
class MessageFamily : public ::testing::TestWithParam<const char*> {};

// Checks both ways of writing: into a JSON tree and as text that is parsed again. Trees are
// compared, so key order does not matter, but a lost, renamed or extra key does.
TEST_P(MessageFamily, FixtureRoundTrips) {
    for (const Json& message : LoadFixture(GetParam())) {
        const std::string text = SerializeUtil::Serialize(message);
        // Names the message in any failure below, since one test run covers a whole file.
        SCOPED_TRACE(message["type"].get<std::string>());
        auto msg = Read(text);
        // A name the registry does not know would give null here, and the lines after it use the
        // pointer.
        ASSERT_NE(msg, nullptr);
        Json back;
        msg->WriteJson(back);
        EXPECT_EQ(back, message);
        EXPECT_EQ(SerializeUtil::Parse(msg->ToJson()), message);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, MessageFamily,
                         ::testing::Values("LoginProto", "PreferencesProto", "AccountProto", "BalanceProto",
                                           "ReportProto", "RaffleProto"));

// Walks the catalogue in both directions and asks for at least one fixture per message, so a
// message added without one fails by name. The family list repeats the one given to the suite
// above; a new fixture file has to go into both.
TEST(MessageRecords, FixturesCoverTheWholeCatalogue) {
    std::set<std::string> names;
    for (const char* family :
         {"LoginProto", "PreferencesProto", "AccountProto", "BalanceProto", "ReportProto", "RaffleProto"})
        for (const Json& m : LoadFixture(family))
            names.insert(m["type"].get<std::string>());
    for (const auto& e : ProtoCatalogue::C2S())
        EXPECT_TRUE(names.count(e.name)) << e.name;
    for (const auto& e : ProtoCatalogue::S2C())
        EXPECT_TRUE(names.count(e.name)) << e.name;
}

TEST(MessageRecords, UnsetPayloadsAndMembersAreWrittenAsNull) {
    // A payload that was not set is written as null, not left out.
    EXPECT_EQ(C2S_heartbeat().ToJson(), R"({"data":null,"type":"C2S_heartbeat"})");
    C2S_adwords adwords;
    // Creates the payload but leaves its member unset, so the null moves one level down.
    adwords.data.emplace();
    EXPECT_EQ(adwords.ToJson(), R"({"data":{"referrer":null},"type":"C2S_adwords"})");
}

TEST(MessageRecords, ConstructorsCreateTheirPayloadsAndDefaults) {
    // Whether a new message already has its payload differs by type: this one does, while
    // C2S_adwords starts without and has to be given one before its fields are set.
    EXPECT_EQ(SerializeUtil::Parse(C2S_redeem_history().ToJson())["data"], Json({{"type", "PP"}}));
    C2S_update_spec_coin coin;
    EXPECT_EQ(coin.data->type, "PP");
    EXPECT_EQ(C2S_clear_push().data->types, std::vector<std::string>{});
    EXPECT_TRUE(C2S_user_event().data.has_value());
    EXPECT_TRUE(S2C_redeem_history().data.has_value());
    EXPECT_FALSE(C2S_adwords().data.has_value());
    EXPECT_EQ(C2S_add_counter_data().cnt, 1);
    EXPECT_EQ(C2S_info_data().fields, std::vector<std::string>{});
    EXPECT_TRUE(C2S_reg_login_data().d);

    C2S_ranking_v2 ranking;
    ranking.InitData(true);
    EXPECT_EQ(ranking.data->name, "max_score");
    EXPECT_TRUE(ranking.data->personal_only);

    Personal personal;
    personal.nick = "Ann";
    personal.firebase_token = "tok";
    // Set so that the check on email below would notice if SetData took the address from this
    // field.
    personal.redeem_email = "not copied";
    C2S_set_personal set;
    set.SetData(personal);
    EXPECT_EQ(set.data->nick, "Ann");
    EXPECT_EQ(set.data->firebase_token, "tok");
    EXPECT_EQ(set.data->email, std::nullopt);
}

TEST(MessageRecords, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    // "zzz" and "brand_new" are not known fields and are skipped. A missing key leaves the
    // member's own default, which differs by field: ip_country stays an empty string while rc
    // stays null.
    const auto login = ReadAs<S2C_reg_login>(
        R"({"type":"S2C_reg_login","data":{"uid":"u1","preferences":{"coin":7.5,"brand_new":1},"zzz":{}}})");
    EXPECT_EQ(login.err, "");
    EXPECT_EQ(login.data->uid, "u1");
    EXPECT_EQ(login.data->ip_country, "");
    EXPECT_EQ(login.data->country, "");
    EXPECT_EQ(login.data->rc, std::nullopt);
    const Preferences& prefs = *login.data->preferences;
    EXPECT_EQ(prefs.coin, 7.5);
    EXPECT_EQ(prefs.level, 1);
    EXPECT_TRUE(prefs.configFlag);
    EXPECT_EQ(prefs._coin, "0");
    EXPECT_EQ(prefs.gpCardTableName, std::nullopt);

    // An explicit null is a null, even where the default is not.
    EXPECT_EQ(ReadAs<S2C_reg_login>(R"({"data":{"ip_country":null}})").data->ip_country, std::nullopt);
}

TEST(MessageRecords, InfoWithOnlyBasicLeavesOtherSectionsNull) {
    const auto info = ReadAs<S2C_info>(R"({"type":"S2C_info","data":{"basic":{"credit":3,"USD":1.5}}})");
    ASSERT_TRUE(info.data->basic);
    EXPECT_EQ(info.data->basic->credit, 3);
    // The sections are optional members, so a single one that was created without being in the
    // text makes this fail.
    EXPECT_FALSE(info.data->invite || info.data->personal || info.data->gifts || info.data->SPEC_COINs ||
                 info.data->SPEC_COIN_records || info.data->credits || info.data->paypal_trial);
}

TEST(MessageRecords, FriendItemTypeTwoIsPreFriend) {
    // The number is kept as read and turned into the enum by ItemType().
    const auto item = SerializeUtil::DeserializeObject<FriendItem>(R"({"uid":"f","type":2})");
    EXPECT_EQ(item.ItemType(), SpecCoinRedeenItemType::preFriend);
}

TEST(MessageRecords, AnyFieldsKeepTheirTree) {
    // The payload has no fixed shape here: booleans and lists come back as the same tree, and a
    // null payload, as in the heartbeat below, reads as no value.
    const auto push = ReadAs<S2C_push>(R"({"type":"S2C_push","data":{"ok":true,"n":[1,2]}})");
    EXPECT_EQ(push.data, Json::parse(R"({"ok":true,"n":[1,2]})"));
    const auto heartbeat = ReadAs<S2C_heartbeat>(R"({"type":"S2C_heartbeat","data":null})");
    EXPECT_FALSE(heartbeat.data.has_value());
}

TEST(MessageRecords, WrongValueTypesAreUnreadable) {
    // Each text has one thing wrong, and all must end in the same exception type, so that a caller
    // needs to catch just that one.
    for (const char* text : {
             R"({"data":{"now":"soon"}})",     // string for an integer
             R"({"data":{"now":1.5}})",        // fraction for an integer
             R"({"data":{"now":4294967296}})", // out of int32 range
             R"({"data":{"now":null}})",       // integers are never null
             // beyond single precision
             R"({"data":{"basic":{"SPEC_COIN":{"PP":1e39}}}})",
             R"({"data":{"basic":{"SPEC_COIN":{"PP":-7.7e68}}}})",
             R"({"data":{"b":1}})",                // number for a flag
             R"({"data":{"uid":5}})",              // number for a string
             R"({"data":{"basic":[1]}})",          // list for a record
             R"({"data":{"conf":{"reward":{}}}})", // object for a list
             R"({"type":7})",                      // name not a string
             R"([])",                              // not an object
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ReadAs<S2C_reg_login>(text), ProtoReadException);
    }
    // A whole number written with a fraction part is that integer.
    EXPECT_EQ(ReadAs<S2C_reg_login>(R"({"data":{"now":12.0}})").data->now, 12);
    // 2^63 written with a fraction part is beyond a 64-bit field; the largest value below it fits.
    EXPECT_THROW(ReadAs<S2C_reg_login>(R"({"data":{"preferences":{"data_ver":9223372036854775808.0}}})"),
                 ProtoReadException);
    // Just below 2^63 doubles lie 1024 apart, so 2^63 - 1024 = 9223372036854774784 is the largest
    // one that fits a signed 64-bit field.
    EXPECT_EQ(ReadAs<S2C_reg_login>(R"({"data":{"preferences":{"data_ver":9223372036854774784.0}}})")
                  .data->preferences->data_ver,
              9223372036854774784);
    // The largest single-precision value reads back from its own short text.
    EXPECT_EQ(ReadAs<S2C_reg_login>(R"({"data":{"basic":{"SPEC_COIN":{"PP":3.4028235e38}}}})")
                  .data->basic->SPEC_COIN->PP,
              std::numeric_limits<float>::max());
}

TEST(MessageRecords, PreferencesPayloadIsAMapOfTrees) {
    // The payload is a map from field name to JSON tree, so it carries just the changed fields.
    // Keys are written in sorted order, not in the order they were set: data_ver is added last but
    // comes second.
    C2S_preferences prefs;
    auto& changes = prefs.data.emplace();
    changes["coin"] = 10.5;
    changes["redeemCardIds"] = Json::array({1, 2});
    changes["data_ver"] = 3;
    EXPECT_EQ(prefs.ToJson(),
              R"({"data":{"coin":10.5,"data_ver":3,"redeemCardIds":[1,2]},"type":"C2S_preferences"})");
}

TEST(SerializeUtil, DatesUseTheFixedLayout) {
    using namespace std::chrono;
    // Every part of the time differs, and the single-digit minute and second show the zero
    // padding.
    const sys_seconds t = sys_days{2026y / December / 22} + hours{21} + minutes{5} + seconds{9};
    EXPECT_EQ(SerializeUtil::FormatDate(t), "2026/12/22 21:05:09");
    EXPECT_EQ(SerializeUtil::ParseDate("2026/12/22 21:05:09"), t);
    // In turn: wrong separators, month 13, hour 24 and a missing time of day. Out-of-range parts
    // are refused, not carried over into the next month or day.
    for (const char* bad :
         {"2026-12-22 21:05:09", "2026/13/01 00:00:00", "2026/12/22 24:00:00", "2026/12/22"})
        EXPECT_THROW(SerializeUtil::ParseDate(bad), ProtoReadException) << bad;
}

TEST(SerializeUtil, SinglePrecisionNumbersAreWrittenShort) {
    SPEC_COINs_PP pp;
    // Widened to double, 0.1f would print as 0.10000000149011612. The writer has to use the
    // shortest text that still reads back as the same float.
    pp.change = 0.1f;
    pp.amount = 3.3f;
    EXPECT_EQ(SerializeUtil::SerializeObject(pp), R"({"amount":3.3,"change":0.1,"from":null,"time":0})");
}
