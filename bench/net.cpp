// Costs of the message layer: reading a login answer into its records (against a bare simdjson
// parse of the same text, to show what the record mapping costs), writing a preferences batch,
// the binary envelope round trip, and the per-frame delivery of queued server messages.
#include "net/protocol/EncryptConst.h"
#include "net/protocol/LoginProto.h"
#include "net/protocol/PreferencesProto.h"
#include "net/protocol/ProtoCatalogue.h"
#include "net/protocol/ProtoEnvelope.h"

#include "engine/Runtime.h"
#include "net/WSNetDispatcher.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdlib>
#include <filesystem>

using namespace ProjectApp::Protocol;

namespace {
// A login answer of about 3 KB: account, preferences, configuration and info sections.
std::string LoginText() {
    // Fills the records and lets ToJson write the text, so the sample follows the record
    // definitions when they change. Each emplace creates an optional section and returns a
    // reference into login; a second emplace on the same section would leave the earlier reference
    // dangling.
    S2C_reg_login login;
    auto& d = login.data.emplace();
    d.uid = "5f3a9c0e12ab44d7";
    d.login_cnt = 42;
    d.login_days = 9;
    d.ip_country = "US";
    d.country = "US";
    d.invite_code = "K7Q2M9XA";
    d.now = 1766437200;
    d.reg_time = 1765000000;
    d.conf_hash = "9f86d081884c7d659a2feaa0c55ad015";
    d.game_settings_url = "http://127.0.0.1:8080/game_settings/3.json";
    auto& basic = d.basic.emplace();
    basic.credit = 1200;
    basic.USD = 12.5;
    basic.SPEC_COIN.emplace().PP = 48.75f;
    basic.IDP = 35;
    basic.gifts_switch = true;
    basic.daily_check_in.emplace().day = 3;
    auto& personal = d.personal.emplace();
    personal.nick = "Player";
    personal.redeem_email = "player@example.org";
    auto& prefs = d.preferences.emplace();
    prefs.gpCardTableName = "gpCard1";
    prefs.redeemCardIds = std::vector<std::int32_t>{1, 2, 3, 4};
    for (int i = 0; i < 6; ++i)
        (*prefs.life)["life_" + std::to_string(i)] = i;
    for (int i = 0; i < 6; ++i)
        (*prefs.daily)["daily_" + std::to_string(i)] = i * 3;
    auto& conf = d.conf.emplace();
    auto& links = conf.share_links.emplace();
    links.facebook = "https://example.org/share/facebook";
    links.whatsapp = "https://example.org/share/whatsapp";
    conf.hacker_pgs = std::vector<std::string>{"com.example.cheat", "com.example.speed", "com.example.mod"};
    conf.reward.emplace();
    // Eight entries with varied values; i = 5 gives {5, 2, 50, 0.625}.
    for (int i = 0; i < 8; ++i)
        conf.reward->push_back({i, i % 3, i * 10, 0.125f * static_cast<float>(i)});
    auto& spec = conf.spec_coins.emplace().PP.emplace();
    spec.switch_limit = 50;
    spec.day_limit = 20;
    auto& extra = d.extra_fields.emplace();
    // The longest list of the answer: twelve entries whose times are 60 apart and whose last field
    // climbs from 40 to 51.
    auto& coins = extra.SPEC_COINs.emplace().PP.emplace();
    for (int i = 0; i < 12; ++i)
        coins.push_back({1766400000 + i * 60, std::string("card"), 0.25f, 40.0f + static_cast<float>(i)});
    return login.ToJson();
}

// The registry is filled by the lambda on the first call and shared by later ones. Callers get a
// reference to the one object, so a change made through it would be seen by all of them.
ProtoRegistry& Registry() {
    static ProtoRegistry registry = [] {
        ProtoRegistry r;
        ProtoCatalogue::RegisterAll(r);
        return r;
    }();
    return registry;
}

void BM_DecodeLogin(benchmark::State& state) {
    const std::string text = LoginText();
    std::string name;
    for (auto _ : state) {
        auto msg = ProtoEnvelope::ReadS2C(Registry(), text, name);
        benchmark::DoNotOptimize(msg);
    }
    // Counts the length of the JSON text per iteration, as the bare parse does, so the two
    // throughput figures can be compared directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_DecodeLogin);

void BM_SimdjsonParseLogin(benchmark::State& state) {
    // simdjson may read a little past the end of its input, so the text has to sit in a padded
    // buffer. The copy is made before timing, and size() leaves the padding out.
    const simdjson::padded_string text(LoginText());
    // Kept across iterations so that its buffers are reused. A parsed document lives inside the
    // parser and is valid only until the next parse, which is why doc stays within one pass.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        auto doc = parser.parse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SimdjsonParseLogin);

// Times only ToJson; the batch is built once beforehand and mixes three kinds of value: 7
// integers, 7 doubles and 6 strings. Keys 3, 4 and 5, for example, hold 3000, 2.0 and value_5.
void BM_EncodePreferences20(benchmark::State& state) {
    C2S_preferences msg;
    auto& changes = msg.data.emplace();
    for (int i = 0; i < 20; ++i) {
        const std::string key = "pref_key_" + std::to_string(i);
        if (i % 3 == 0)
            changes[key] = i * 1000;
        else if (i % 3 == 1)
            changes[key] = 0.5 * i;
        else
            changes[key] = "value_" + std::to_string(i);
    }
    for (auto _ : state) {
        auto text = msg.ToJson();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_EncodePreferences20);

void BM_BinaryEnvelopeRoundTrip1K(benchmark::State& state) {
    // The key and the iv, 16 characters each, are set before the loop because the envelope calls
    // below take neither as an argument.
    EncryptConst::Set("bench-key-000016", "bench-iv-0000016");
    // The text around the filler is 27 characters before and 2 after, so with 994 filler
    // characters the message is 1023 bytes long.
    const std::string json = "{\"type\":\"S2C_info\",\"data\":\"" + std::string(1024 - 30, 'x') + "\"}";
    for (auto _ : state) {
        auto frame = ProtoEnvelope::EncodeBinary("S2C_info", json, "com.nuvotaro.pinvale");
        auto back = ProtoEnvelope::DecodeBinary(frame);
        benchmark::DoNotOptimize(back);
    }
    // A message is counted once per round trip, although it is both encoded and decoded, so the
    // throughput is that of the two halves together.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_BinaryEnvelopeRoundTrip1K);
// 10 000 queued heartbeats (not logged, as in the game) drained ten per update to one listener.
void BM_Dispatch10000(benchmark::State& state) {
    const std::filesystem::path root = TestSupport::MakeTempDir("pinvale-bench-net");
    std::filesystem::create_directories(root / "assets" / "Resources");
    {
        // The benchmark library runs this function several times, each with a fresh runtime.
        Quillon::SingletonMono<Quillon::WSNetDispatcher>::IsAppQuit = false;
        // Lives in an inner block so that it is destroyed before the folder holding its data and
        // assets is removed at the end.
        Engine::Runtime runtime(Engine::RuntimeOptions{root / "data", root / "assets", nullptr});
        Quillon::WSNetDispatcher& dispatcher = *Quillon::WSNetDispatcher::Instance();
        const std::vector<std::string> ignore{"S2C_heartbeat"};
        dispatcher.Init(10, &ignore);
        std::int64_t sum = 0;
        // The cast is unchecked. It holds because the listener is registered under the heartbeat's
        // name and the loop below sends nothing else; data can be read because each message has it
        // filled in before it is sent.
        dispatcher.AddListener("S2C_heartbeat", Quillon::OnProtoMsgEvent::From([&](BaseS2CJsonProto& m) {
                                   sum += static_cast<S2C_heartbeat&>(m).data->time;
                               }));
        constexpr int kMessages = 10000;
        for (auto _ : state) {
            for (int i = 0; i < kMessages; ++i) {
                // Dispatch takes over the message, so each send needs a new one, and making it is
                // part of the measured time.
                auto msg = std::make_unique<S2C_heartbeat>();
                msg->data.emplace().time = i;
                dispatcher.Dispatch(std::move(msg));
            }
            // Dispatch only queues; Update delivers. At ten messages per update, 1000 updates
            // empty the queue, so each iteration starts with none left over.
            while (dispatcher.QueuedCount() > 0)
                dispatcher.Update();
        }
        benchmark::DoNotOptimize(sum);
        // Each iteration counts as 10000 items, so the reported rate is in messages and not in
        // whole batches.
        state.SetItemsProcessed(state.iterations() * kMessages);
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_Dispatch10000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
