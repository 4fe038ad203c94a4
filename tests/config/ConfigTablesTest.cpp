/*
 * Runs the configuration path from encrypted document to typed tables and checks both the shipped
 * data and the parser's rules. A test writes a document, registers table models by name with
 * ConfigMgr and calls ParseAllConfig, then looks at the model singletons, the static constants,
 * the log and the dispatched messages. Models and ConfigMgr are shared across the process, so a
 * loop that parses more than once disposes ConfigMgr and resets the decoded tables between rounds.
 * One test works without the fixture, because it reads the built document with the key from its
 * settings file.
 */
#include "config/ConfigFixture.h"

#include <fstream>
#include <sstream>

#include "config/AppCommonVOModel.h"
#include "config/AppCommonVOStatic.h"
#include "config/GpCardConstVOModel.h"
#include "config/GpCardConstVOStatic.h"
#include "config/gpCard1VOModel.h"
#include "config/gpCard2VOModel.h"
#include "config/propLimitVOModel.h"
#include "config/redeemConditionVOModel.h"
#include "framework/config/ConfigMgr.h"
#include "framework/config/ConfigVOVersion.h"
#include "framework/config/JsonConfigParser.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/launch/AppConst.h"
#include "framework/module/BaseModel.h"
#include "framework/module/ModuleMgr.h"
#include "game/ConfigMgrRegister.h"
#include "net/WSNetMgr.h"
#include "net/protocol/EncryptConst.h"
#include "resources/ResMgr.h"
#include "resources/ResourcesLoader.h"
#include "tools/config/ConfigTool.h"

namespace ConfigTest {
namespace {

using namespace ProjectApp;
using Quillon::AppMsg;
using Quillon::ConfigMgr;

// Reads the unencrypted source tables as one string. The tests encrypt this text themselves or
// compare the built document with it.
std::string PackagedTables() {
    std::ifstream in(std::filesystem::path(PINVALE_SOURCE_ASSETS) / "config" / "config.json");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using ConfigTablesTest = ConfigFixture;

TEST_F(ConfigTablesTest, PackagedTablesParseAndMakeAGame) {
    // The order matters: the document must be on disk and the models registered before
    // ParseAllConfig, which handles the registered tables and then announces completion.
    WritePackaged(PackagedTables());
    ConfigMgrRegister::AutoRegisterConfig();
    ConfigMgr::Instance().ParseAllConfig();

    EXPECT_EQ(Dispatched(AppMsg::System_ConfigInitComplete), 1);
    EXPECT_EQ(ConfigMgr::Instance().CompleteConfigCount(), 6);
    EXPECT_TRUE(Logged("[ConfigMgr]Total Config Number:6"));
    EXPECT_TRUE(Logged("[Config]Parse Complete: propLimit - D_道具上限表_A.xlsx, Data Count: 5"));
    EXPECT_TRUE(Logged("[ConfigMgr]Parse End"));
    EXPECT_EQ(GpCardConstVOStatic::GpCardTableName, "gpCard2");
    EXPECT_EQ(GpCardConstVOStatic::gpCard2DailyLimit, 35);
    EXPECT_EQ(AppCommonVOStatic::InviteReward, 800);
    EXPECT_FALSE(AppCommonVOStatic::TosLink.empty());

    // Both card tables cover balances 0..999 without gaps, pay less as the balance grows, and draw
    // around an average inside each row's range; the first $5 takes about twenty cards.
    auto checkBands = [](const auto& list) {
        // `from` is the balance the next row must start at, and `lastAverage` begins far above
        // real rewards so that the first row passes. If a row ends at 20, the next must start at
        // exactly 20. Equal averages in neighbouring rows are allowed, a rise is not.
        float from = 0.0f, lastAverage = 1e9f;
        for (const auto& row : list) {
            EXPECT_EQ(row.gpCardMin, from) << row.VOName() << " row " << row.id;
            EXPECT_LT(row.rewardMin, row.rewardAverage);
            EXPECT_LT(row.rewardAverage, row.rewardMax);
            EXPECT_LE(row.rewardAverage, lastAverage);
            from = row.gpCardMax;
            lastAverage = row.rewardAverage;
        }
        EXPECT_EQ(from, 999.0f);
    };
    // The lambda takes `auto`, since the two card tables have unrelated row types with the same
    // member names.
    checkBands(gpCard1VOModel::Instance().GetList());
    checkBands(gpCard2VOModel::Instance().GetList());
    // Plays out the average case: find the row for the current balance, add its average reward,
    // count one card. The loop needs gap-free rows with positive averages below a balance of 5, or
    // the balance would stop growing.
    int cards = 0;
    for (float balance = 0; balance < 5.0f; ++cards)
        for (const auto& row : gpCard2VOModel::Instance().GetList())
            if (row.gpCardMin <= balance && balance < row.gpCardMax) {
                // The balance changes while the rows are being walked, so the break is needed.
                // Without it a later row could match the new balance and pay a second time for the
                // same card. Ranges are half open: a balance equal to `gpCardMax` belongs to the
                // following row.
                balance += row.rewardAverage;
                break;
            }
    EXPECT_LE(cards, 30);
    const auto& redeem = redeemConditionVOModel::Instance().GetList();
    ASSERT_EQ(redeem.size(), 4u);
    for (std::size_t i = 0; i < redeem.size(); ++i) {
        // The limits, versions and countries are parallel lists, so their lengths must agree
        // within a row, and the country list has to end with "all".
        EXPECT_EQ(redeem[i].dailyRedeemLimit.size(), redeem[i].redeemCountries.size());
        EXPECT_EQ(redeem[i].redeemVers.size(), redeem[i].redeemCountries.size());
        EXPECT_EQ(redeem[i].redeemCountries.back(), "all");
        if (i > 0) {
            // Rows must ascend strictly in the reward and in the three conditions alike, so a
            // larger reward is never easier to reach than a smaller one.
            EXPECT_GT(redeem[i].reward, redeem[i - 1].reward);
            EXPECT_GT(redeem[i].activeDays, redeem[i - 1].activeDays);
            EXPECT_GT(redeem[i].level, redeem[i - 1].level);
            EXPECT_GT(redeem[i].usePropTimes, redeem[i - 1].usePropTimes);
        }
    }
}

// The build's packaged document, in the packaged assets beside the game, with
// the deployment key.
TEST(PackagedDocument, TheClientReadsTheBuiltDocument) {
    // This test does not use ConfigFixture, so it needs its own guard for the launch constants it
    // changes below.
    TestSupport::LaunchConstantsGuard launchConstants;
    const std::filesystem::path assets = PINVALE_PACKAGED_ASSETS;
    // The key and IV come from the settings file next to the packaged document, not from the
    // fixture's Key() and Iv().
    const auto aes = Tools::ReadAesSettings(assets / "settings.toml");
    ProjectApp::Protocol::EncryptConst::Set(aes.key, aes.iv);
    Quillon::AppConst::ConfigInternalVersion = Quillon::ConfigVOVersion::InternalVersion;
    Quillon::AppConst::ConfigServerVersion.reset();
    Quillon::JsonConfigParser::ResetAllConfigDict();
    Quillon::ResourcesLoader::IsAppQuit = false;
    const auto data = std::filesystem::temp_directory_path() / "pinvale-config-packaged";
    {
        // The inner block ends the runtime's life before the data folder is deleted. ConfigMgr and
        // ResMgr are disposed inside it, while the runtime is still there.
        Engine::Runtime runtime(Engine::RuntimeOptions{data, assets, nullptr});
        ConfigMgrRegister::AutoRegisterConfig();
        ASSERT_NO_THROW(ConfigMgr::Instance().ParseAllConfig())
            << "build the pinvale_config_document target to package the tables";
        const auto expected = nlohmann::json::parse(PackagedTables());
        // Compares the number of decoded tables with the source, then the row count of one table,
        // so a packaged document built from older tables with other counts shows up here.
        EXPECT_EQ(Quillon::JsonConfigParser::AllConfigDict().size(), expected.size());
        EXPECT_EQ(gpCard2VOModel::Instance().GetCount(), static_cast<int>(expected["gpCard2"].size()));
        const auto links = AppCommonVOStatic::ReadLinks(assets / "settings.toml");
        EXPECT_FALSE(links.privacyPolicy.empty() || links.serviceAgreement.empty() || links.tos.empty());
        ConfigMgr::Instance().Dispose();
        Quillon::ResMgr::Instance().Dispose();
    }
    Quillon::JsonConfigParser::ResetAllConfigDict();
    std::filesystem::remove_all(data);
}

TEST_F(ConfigTablesTest, LaterRowWinsTheIdAndIndexIsThePosition) {
    // The rows sit at positions 0, 1 and 2 with ids 3, 4 and 3. Looking up id 3 gives the last of
    // them, with `propLimit` 2 and index 2. The 7 written in the file is replaced by the position,
    // so the first row has index 0. The earlier duplicate stays in the list, which is why the
    // count is 3.
    WritePackaged(
        R"({"propLimit": [{"id": 3, "index": 7, "propLimit": 1}, {"id": 4}, {"id": 3, "propLimit": 2}]})");
    ConfigMgr::Instance().AddConfigVOModel("propLimit", propLimitVOModel::Instance());
    ConfigMgr::Instance().ParseAllConfig();

    const auto& model = propLimitVOModel::Instance();
    EXPECT_EQ(model.GetCount(), 3);
    ASSERT_NE(model.GetVO(3), nullptr);
    EXPECT_EQ(model.GetVO(3)->propLimit, 2);
    EXPECT_EQ(model.GetVO(3)->index, 2);
    EXPECT_EQ(model.GetFirstVO().index, 0);
    EXPECT_EQ(model.GetLastVO().id, 3);
    EXPECT_EQ(model.GetVO(99), nullptr);
    // Index 3 is one past the last row; it gives null just as the unknown id 99 does.
    EXPECT_EQ(model.GetVOByIndex(3), nullptr);
    EXPECT_TRUE(model.HasIndex(2));
    EXPECT_FALSE(model.HasIndex(-1));
}

TEST_F(ConfigTablesTest, ServerVersionFileIsUsedOnlyWhenPresent) {
    WritePackaged(R"({"propLimit": [{"id": 1, "propLimit": 3}]})");
    WriteServerVersion("W42", R"({"propLimit": [{"id": 1, "propLimit": 9}]})");
    struct Case {
        const char* version;
        int limit;
    };
    // W42 has a file in the data folder and yields 9. W43 has none, so the packaged document is
    // used and yields 3.
    for (const Case& c : {Case{"W42", 9}, Case{"W43", 3}}) {
        Quillon::AppConst::ConfigServerVersion = c.version;
        // Drops the tables decoded in the previous round, so that this round reads the document
        // for its own version.
        Quillon::JsonConfigParser::ResetAllConfigDict();
        ConfigMgr::Instance().AddConfigVOModel("propLimit", propLimitVOModel::Instance());
        ConfigMgr::Instance().ParseAllConfig();
        EXPECT_EQ(propLimitVOModel::Instance().GetVO(1)->propLimit, c.limit) << c.version;
        // Clears the registration too; adding "propLimit" again in the next round would otherwise
        // throw.
        ConfigMgr::Instance().Dispose();
    }
}

TEST_F(ConfigTablesTest, ConstantsFallBackWhenMissingAndAreZeroWhenUnparsable) {
    // Covers three outcomes. `GpCardMaxReward` is present as "abc" and becomes 0,
    // `gpCard1DailyLimit` is present as "12" and becomes 12, and `gpCardMinFinal` has no row and
    // takes its default of 96.5. The AppCommon row has no `staticKey`, yet its 500 must arrive in
    // `InviteReward`.
    WritePackaged(R"({"GpCardConst": [{"id": 2, "staticKey": "GpCardMaxReward", "staticValue": "abc"},
                                      {"id": 3, "staticKey": "gpCard1DailyLimit", "staticValue": "12"}],
                      "AppCommon": [{"id": 1, "staticValue": 500}]})");
    // A leftover value from an earlier parse: a missing row must put the default back, not leave
    // the constant as it was.
    GpCardConstVOStatic::GpCardTableName = "stale";
    AppCommonVOStatic::SetDefaultLinks(
        {"https://example.test/privacy", "https://example.test/tos", "https://example.test/terms"});
    ConfigMgr::Instance().AddConfigVOModel("GpCardConst", GpCardConstVOModel::Instance());
    ConfigMgr::Instance().AddConfigVOModel("AppCommon", AppCommonVOModel::Instance());
    ConfigMgr::Instance().ParseAllConfig();

    EXPECT_EQ(GpCardConstVOStatic::GpCardTableName, "gpCard2");
    EXPECT_EQ(GpCardConstVOStatic::GpCardMaxReward, 0.0f);
    EXPECT_EQ(GpCardConstVOStatic::gpCard1DailyLimit, 12);
    EXPECT_EQ(GpCardConstVOStatic::gpCardMinFinal, 96.5f);
    EXPECT_EQ(AppCommonVOStatic::InviteReward, 500);
    EXPECT_EQ(AppCommonVOStatic::gpCardExchangeTip,
              "Play free games go get $$,\nWin $100 Goolgle Gift card!");
    EXPECT_EQ(AppCommonVOStatic::TosLink, "https://example.test/terms");
}

// A model whose single effect is to count OnReadData calls in an integer owned by the test.
struct ReadingModel : Quillon::BaseModel {
    // Must point to a live counter before OnReadData runs, since it is dereferenced without a
    // check. The test sets it after AddModel and before parsing.
    int* reads = nullptr;
    void OnInit() override {}
    void OnDispose() override {}
    void OnReset() override {}
    void OnReadData() override { ++*reads; }
    void AddListener() override {}
    void RemoveListener() override {}
};

TEST_F(ConfigTablesTest, NoTablesCompletesAtOnceAndModelsReadTheirData) {
    int reads = 0;
    auto& model = static_cast<ReadingModel&>(
        Quillon::ModuleMgr::Instance().AddModel("ReadingModel", Quillon::BaseModel::Create<ReadingModel>()));
    model.reads = &reads;
    ConfigMgr::Instance().ParseAllConfig();
    EXPECT_EQ(Dispatched(AppMsg::System_ConfigInitComplete), 1);
    // With no table registered there is nothing to wait for, yet completion is still dispatched
    // and the models are told once to read their data.
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(Logged("[ConfigMgr]Parse End"));
    // Disposes the model while `reads`, which it points to, is still in scope.
    Quillon::ModuleMgr::Instance().Dispose();
}

TEST_F(ConfigTablesTest, RegisteringANameTwiceIsAnError) {
    ConfigMgr::Instance().AddConfigVOModel("propLimit", propLimitVOModel::Instance());
    // A second registration under the same name is refused, even with the same model, and does not
    // replace the first.
    EXPECT_THROW(ConfigMgr::Instance().AddConfigVOModel("propLimit", propLimitVOModel::Instance()),
                 Quillon::ArgumentException);
}

TEST_F(ConfigTablesTest, UnreadableDocumentTakesTheFailurePath) {
    struct Case {
        const char* name;
        std::string content; // written as the packaged file as it stands
        bool encrypt;
        std::string key;
    };
    const std::string good = R"({"propLimit": [{"id": 1}]})";
    // The cases fail at successive stages: decoding with a key that differs in its last character,
    // Base64, JSON syntax, looking up the registered table, and reading a row. They must end
    // alike, with an exception, an error state and a log line that names the table.
    const std::vector<Case> cases = {
        {"wrong key", good, true, "0123456789abcdeX"},
        {"bad Base64", "not*base64!", false, Key()},
        {"malformed JSON", R"({"propLimit": [{"id": 1})", true, Key()},
        {"missing table", R"({"gpCard2": []})", true, Key()},
        {"row of the wrong type", R"({"propLimit": [{"id": "one"}]})", true, Key()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quillon::JsonConfigParser::ResetAllConfigDict();
        // Resets the state left by the previous case, so that ConfigParseError below is proof of
        // this one.
        Quillon::WSNetMgr::Instance().SetState(Quillon::WSNetState::None);
        if (c.encrypt) {
            WritePackaged(c.content, c.key);
        } else {
            // The name must equal the internal version plus ".bytes", or the parser would read the
            // document left by the case before. The folder exists because the first case went
            // through WritePackaged, so a raw case cannot come first.
            auto file = root / "assets" / "Resources" / "Data" / "Config" / "20200311155432.bytes";
            std::ofstream(file, std::ios::binary) << c.content;
        }
        const auto linesBefore = Lines().size();
        ConfigMgr::Instance().AddConfigVOModel("propLimit", propLimitVOModel::Instance());
        EXPECT_ANY_THROW(ConfigMgr::Instance().ParseAllConfig());
        EXPECT_EQ(Dispatched(AppMsg::System_ConfigInitComplete), 0);
        EXPECT_EQ(Quillon::WSNetMgr::Instance().State(), Quillon::WSNetState::ConfigParseError);
        const auto lines = Lines();
        ASSERT_GT(lines.size(), linesBefore);
        // `rfind` with position 0 matches at the start or not at all, so this is a prefix test;
        // the text after it varies with the failure.
        EXPECT_EQ(lines.back().rfind("[JsonConfigParser]propLimit Error: ", 0), 0u) << lines.back();
        ConfigMgr::Instance().Dispose();
    }
    // The fixture does not clear its recorded messages, so the count runs across the loop: five
    // cases, five error messages.
    EXPECT_EQ(Dispatched(AppMsg::System_ConfigInitError), static_cast<int>(cases.size()));
}

} // namespace
} // namespace ConfigTest
