// Reward cards and redemption against the reference server: the HUD's card side and the
// redemption windows driven as a player would, the server's ledger checked after each step.
#include "ConsoleBrowser.h"
#include "ServicesFixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "config/GpCardConstVOStatic.h"
#include "config/localisation/Translator.h"
#include "config/localisation/TranslatorTools.h"
#include "config/redeemConditionVOModel.h"
#include "engine/FileIO.h"
#include "engine/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WindowStack.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/launch/App.h"
#include "framework/module/ModuleMgr.h"
#include "game/art/GameArt.h"
#include "game/dev/DevCommands.h"
#include "game/dev/ScriptRunner.h"
#include "game/scene/GameScene.h"
#include "net/WSNetDispatcher.h"
#include "net/WSNetMgr.h"
#include "net/protocol/BalanceProto.h"
#include "rewards/BalanceItem.h"
#include "rewards/BalanceWindow.h"
#include "rewards/CommonWindow.h"
#include "rewards/GpCardCtrl.h"
#include "rewards/GpCardHud.h"
#include "rewards/RedeemCondition.h"
#include "rewards/RedeemPanel.h"
#include "rewards/RedeemSuccessWindow.h"
#include "rewards/RedeemWindow.h"
#include "rewards/RewardAds.h"
#include "rewards/RewardUi.h"
#include "rewards/TipsWindow.h"
#include "server/Admin.h"
#include "services/InfoModel.h"
#include "services/LoginModel.h"
#include "services/PreferencesMgr.h"
#include "storage/OnAppQuit.h"
#include "storage/StorageKeys.h"
#include "support/AdsPlatform.h"
#include "support/LayoutProbe.h"
#include "ui/Interface.h"
#include "ui/ads/AdsController.h"

namespace ServicesTest {
namespace {

using ProjectApp::GpCardCtrl;
using ProjectApp::GpCardHud;
using ProjectApp::PreferencesMgr;
using ProjectApp::RewardAds;

// Formats an amount with two decimals, as the card labels show it, so 5 becomes "5.00".
std::string Dollars(float v) {
    return fmt::format("{:.2f}", v);
}

class RewardsTest : public ServicesFixture {
protected:
    void SetUp() override {
        RewardAds::ShowRewardVideo = [this](std::function<void()> onRewarded) {
            ++videos;
            if (videoReady) onRewarded();
            return videoReady;
        };
        RewardAds::ShowRateUs = [this] { ++rateUs; };
        // The card windows' pictures, as the game scene hands them in.
        ProjectApp::RewardUi::ArtSource = [](const std::string& name) {
            return ProjectApp::GameArt::Instance().Get(name);
        };
        // The player is on level 10 (0-based 9): the level condition of the first row holds.
        ProjectApp::RedeemWindow::CurrentLevel = [] { return 9; };
    }
    void TearDown() override {
        media.reset();
        if (runtime_) Shutdown();
        if (wholeGame) {
            TestSupport::AdsPlatform::ResetAds();
            Tolvix::Saves::OnAppQuit::Clear();
            ProjectApp::Translator::Instance = nullptr;
        }
        RewardAds::Reset();
        ProjectApp::RewardUi::ArtSource = nullptr;
        ProjectApp::RedeemWindow::CurrentLevel = &ProjectApp::RedeemWindow::GameLevel;
        GpCardHud::IsGameStart = false;
        using ProjectApp::Translator;
        Translator::CurrentStrings = nullptr;
        Translator::DictionariesCore.clear();
        Translator::ImagesCore.clear();
        Translator::CurrentLanguage.clear();
        Translator::CurrentLanguageCountry.clear();
    }

    // A developer script run as `--script` runs one: `frame` steps a frame (and the clocks with
    // it) until the script is done or has failed (its `sync` waits on the wall clock, so frames
    // are not counted: a bounded wall-clock time is); its `state` lines and its failure.
    struct ScriptRun {
        std::string out, failure;
        bool finished = false;
    };
    ScriptRun RunScript(const std::string& script, const std::function<void()>& frame) {
        std::istringstream in(script);
        auto& runner = runtime_->GetScene().CreateObject("[Script]").AddComponent<ProjectApp::ScriptRunner>();
        runner.commands = ProjectApp::ScriptRunner::Parse(in);
        std::ostringstream out;
        runner.out = &out;
        ScriptRun run;
        runner.onFailure = [&run](const std::string& message) { run.failure = message; };
        Quillon::CtrlDispatcher::Instance().Dispatch(9); // the game start the runner waits for
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!runner.Finished() && run.failure.empty() && std::chrono::steady_clock::now() < deadline)
            frame();
        run.finished = runner.Finished();
        runner.GameObject().SetActive(false); // nothing more runs before it goes
        runner.out = nullptr;
        runner.onFailure = nullptr;
        Engine::Destroy(runner.GameObject());
        run.out = out.str();
        return run;
    }

    // `pointer` gives the game a pointer (no picture) so that Press can reach its buttons.
    void Start(bool onScreen = false, bool pointer = false, const ServerOptions& options = Packaged()) {
        StartServer(options);
        WatchCtrl(9);
        Launch();
        if (onScreen || pointer)
            media = std::make_unique<Engine::Media>(
                *runtime_, Engine::MediaOptions{onScreen ? Engine::MediaOptions::Output::OffScreen
                                                         : Engine::MediaOptions::Output::None});
        // The game scene's language table, which the windows' texts come from.
        ProjectApp::TranslatorSettings language;
        language.LangData =
            Engine::FileIO::ReadAll(assetsPath_ / "Resources/Localisation/LangData.json").value_or("[]");
        language.Locale = {"en", "en_US"};
        runtime_->GetScene()
            .CreateObject("Translator")
            .AddComponent<ProjectApp::Translator>(std::move(language));
        hud = &GpCardHud::Create(runtime_->GetScene());
        ASSERT_TRUE(PumpUntil([&] { return GameStarted() && hud->isInitGpCard; }));
        ctrl = GpCardCtrl::instance;
        ASSERT_NE(ctrl, nullptr);
        ctrl->random.seed(11);
    }

    // The whole game scene (HUD, lanes, ads controller with one-second videos) on the logged-in
    // client, up to the game start.
    ProjectApp::GameSceneParts StartGame() {
        wholeGame = true;
        StartServer(Packaged());
        WatchCtrl(9);
        Launch();
        RewardAds::Reset(); // the real ad path
        TestSupport::AdsPlatform::ResetAds();
        media = std::make_unique<Engine::Media>(*runtime_,
                                                Engine::MediaOptions{Engine::MediaOptions::Output::None});
        // The tutorial's speeches seen: they would stop game time.
        for (int hint = 0; hint < 5; ++hint)
            runtime_->Store().SetInt(Tolvix::Saves::StorageKeys::FullscreenTutorialShowed(hint), 1);
        const ProjectApp::GameSceneParts parts = ProjectApp::GameScene::Create(runtime_->GetScene());
        EXPECT_TRUE(PumpUntil(
            [&] { return GameStarted() && GpCardHud::Instance && GpCardHud::Instance->isInitGpCard; }));
        hud = GpCardHud::Instance;
        ctrl = GpCardCtrl::instance;
        if (ctrl) ctrl->random.seed(11);
        return parts;
    }
    // A tap as a pointer gives it: down and up at the button's middle, then `after` seconds.
    void Tap(const Engine::Component& button, float after) {
        ProjectApp::DevCommands::Press(button.GameObject(), button.GameObject().Name());
        Advance(after, 1.0f / 60);
    }

    float Balance() const { return PreferencesMgr::Instance().GpCardCurrentReward(); }
    // The server keeps whole cents: 1234 there is compared as 12.34 here.
    float ServerBalance() { return static_cast<float>(ServerAccount().specCoinCents) / 100.0f; }
    int SpecCoinAnswers() const {
        const auto lines = Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("S2C_update_spec_coin: ", 0) == 0;
        }));
    }
    // Compares the end of each log line, so whatever prefix the log puts before the toast does not
    // matter. The length test comes first because the unsigned subtraction would wrap around on a
    // shorter line. Earlier toasts match too, so a text is worth checking once per test.
    bool Toasted(const std::string& text) const {
        const auto lines = Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0;
        });
    }

    // Opens the card window as the floating pickup does, collects, and waits for the server.
    void CollectCard() {
        // Answers to earlier cards stay in the log, so the count is taken before the click and the
        // wait is for it to grow.
        const int answers = SpecCoinAnswers();
        hud->OpenGpCardRewardWindow(true);
        ASSERT_TRUE(hud->IsRewardWindowOpen());
        // The label is checked before collecting, while NextReward still refers to the card on
        // show.
        ASSERT_EQ(hud->GpCardRewardLabel->Text(), Dollars(ctrl->NextReward()));
        hud->OnCollectGpCardClick();
        Advance(1.5f);
        ASSERT_TRUE(PumpUntil([&] { return SpecCoinAnswers() > answers; }));
        Advance(0.5f); // the balance label counts up
        // No two cards inside the server's one-second duplicate window.
        serverClock_->Advance(2000);
    }

    // Meets the conditions of the first row and opens its redemption window from the panel.
    void OpenFirstRow() {
        // The first row asks for five used props, as its "(0/5)" progress text shows, so 5 just
        // meets it.
        PreferencesMgr::Instance().UsePropTimes(5);
        // Six seconds is longer than the five-second batch window, so the change has been sent by
        // the end.
        Advance(6.0f); // the preference batch reaches the server
        hud->OpenGpCardCashOutWindow();
        ASSERT_TRUE(hud->redeemPanel->IsOpen());
        ASSERT_TRUE(hud->redeemPanel->cards.contains(1));
        hud->redeemPanel->OnCardClick(*ProjectApp::redeemConditionVOModel::Instance().GetVO(1));
        Advance(0.25f);
        ASSERT_TRUE(hud->redeemWindow->IsOpen());
        // The normal sprite stands for all conditions met; with one unmet the window shows
        // DisableRedeemSprite instead.
        ASSERT_EQ(hud->redeemWindow->cashOutImg->sprite, hud->redeemWindow->NormalRedeemSprite);
    }

    // Down and up at the button's middle, a frame each, through the game's pointer events.
    void Press(Engine::Button& button) {
        const Engine::ScreenRect r = button.GetComponent<Engine::UIRect>()->Rect();
        const Engine::Vector2 middle{r.x + r.width / 2, r.y + r.height / 2};
        media->GetInput().PointerDown(middle);
        Advance(1.0f / 60, 1.0f / 60);
        media->GetInput().PointerUp(middle);
        Advance(1.0f / 60, 1.0f / 60);
    }

    void TypeEmails(const std::string& first, const std::string& second) {
        hud->redeemWindow->FirstEmailInputField->SetText(first);
        hud->redeemWindow->SecondEmailInputField->SetText(second);
    }

    // Works on the running server's own store and clock, so changes made through it apply to the
    // live accounts without a restart.
    Server::Admin Admin() { return Server::Admin(server_->GetStore(), *serverClock_, 0); }

    GpCardHud* hud = nullptr;
    GpCardCtrl* ctrl = nullptr;
    int videos = 0;
    int rateUs = 0;
    bool videoReady = true;
    bool wholeGame = false;
    std::unique_ptr<Engine::Media> media;
};

TEST_F(RewardsTest, CardsUpToTheFirstAmountThenRedeemOnceAndFollowTheHistory) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(hud->GpCardGo->ActiveSelf());
    EXPECT_EQ(ctrl->mGpCardTableName, "gpCard2");
    EXPECT_EQ(ctrl->mGpCardDailyLimit, 35);
    EXPECT_FLOAT_EQ(Balance(), 0.0f);

    int cards = 0;
    while (Balance() < 5.0f) {
        // Stops before a 36th card: beyond the limit of 35 the balance could no longer grow and
        // the loop would not end by itself.
        ASSERT_LT(cards, 35) << "the daily limit came before the first amount";
        const int videosBefore = videos;
        ASSERT_NO_FATAL_FAILURE(CollectCard());
        ++cards;
        // The counter was raised just above, so it names the card just collected: cards 1 to 3
        // need no video, and from the fourth on each one shows exactly one.
        EXPECT_EQ(videos - videosBefore, cards >= 4 ? 1 : 0) << "card " << cards;
        // The client adds up floats while the server counts cents, so the two are compared with a
        // tolerance.
        ASSERT_NEAR(Balance(), ServerBalance(), 0.001f) << "card " << cards;
        EXPECT_EQ(hud->GpCardLabel->Text(), Dollars(Balance())) << "card " << cards;
    }
    EXPECT_EQ(PreferencesMgr::Instance().GpCardTotalGetTimes(), cards);
    // The rating request appears once in the whole run, however many cards were collected.
    EXPECT_EQ(rateUs, 1);
    EXPECT_NE(LastSent("C2S_update_spec_coin").find("\"conf_pos\":[\"gpCard2\","), std::string::npos);

    // Without a ready video the card stays in its window and nothing is credited.
    videoReady = false;
    hud->OpenGpCardRewardWindow(true);
    hud->OnCollectGpCardClick();
    Advance(1.5f);
    EXPECT_TRUE(hud->IsRewardWindowOpen());
    EXPECT_EQ(PreferencesMgr::Instance().GpCardTotalGetTimes(), cards);
    // Giving up closes the refused card, and the video is made ready again because the next
    // collection is past the third card and needs one.
    hud->OnGiveUpGpCardReward();
    videoReady = true;

    // A changed client claims far more than the row allows: the server keeps its balance and
    // the label follows it back.
    const float honest = ServerBalance();
    // Overwrites the amount the controller has chosen, so CollectCard shows, credits and reports
    // 2.50.
    ctrl->mNextReward = 2.5f;
    ASSERT_NO_FATAL_FAILURE(CollectCard());
    EXPECT_NEAR(ServerBalance(), honest, 0.001f);
    // CollectCard has already waited for the server's answer, so by now the local balance must
    // have been set back.
    EXPECT_NEAR(Balance(), honest, 0.001f);
    EXPECT_EQ(hud->GpCardLabel->Text(), Dollars(honest));

    ASSERT_NO_FATAL_FAILURE(OpenFirstRow());
    auto& window = *hud->redeemWindow;
    window.OnCashOutClick();
    // The redeem page appears only after the counter's answer arrives from the server, so frames
    // are pumped until then.
    ASSERT_TRUE(PumpUntil([&] { return window.RedeemGo->ActiveSelf(); }));
    EXPECT_FALSE(window.CashOutGo->ActiveSelf());
    EXPECT_NE(LastSent("C2S_get_counter").find(R"({"name":"redeem_limit_1_US","type":"daily"})"),
              std::string::npos);

    TypeEmails("player@example.com", "player@example.com");
    window.OnRedeemClick();
    ASSERT_TRUE(PumpUntil([&] { return hud->redeemSuccessWindow->IsOpen(); }));
    EXPECT_FALSE(window.IsOpen());
    // Redeeming takes the row off the panel and stores its id, which is what keeps the amount from
    // being offered twice.
    EXPECT_FALSE(hud->redeemPanel->cards.contains(1));
    EXPECT_EQ(PreferencesMgr::Instance().RedeemCardIds(), std::vector<std::int32_t>{1});
    // The row costs 5 dollars: a balance of 5.12 would leave 0.12. The client's own balance is
    // checked at once, the server's is waited for.
    EXPECT_NEAR(Balance(), honest - 5.0f, 0.001f);
    ASSERT_TRUE(PumpUntil([&] { return std::abs(ServerBalance() - (honest - 5.0f)) < 0.001f; }));

    // The same amount again is refused by the server and changes nothing here.
    window.OnRedeemClick();
    // The handler is called directly although its window has closed, so the refusal has to come
    // from the server and not from a hidden button.
    ASSERT_TRUE(PumpUntil([&] { return HasLine("[RedeemWindow]ALREADY REDEEMED"); }));
    EXPECT_NEAR(Balance(), honest - 5.0f, 0.001f);
    hud->redeemSuccessWindow->Close();

    auto& history = *hud->balanceWindow;
    history.Open();
    ASSERT_TRUE(PumpUntil([&] { return history.recordList.size() == 1; }));
    // This reference is used again after the history is closed and reopened, so the first item
    // object has to be reused and not rebuilt.
    ProjectApp::BalanceItem& row = *history.itemList.at(0);
    EXPECT_EQ(row.StatusLabel->Text(), ProjectApp::TranslatorTools::GetTranslate("processing"));
    EXPECT_EQ(row.GiftLabel->Text(), "$5");
    history.Close();

    const auto redemptions =
        server_->GetStore().Transact([](Server::StoreTx& tx) { return tx.AllRedemptions(std::nullopt); });
    ASSERT_EQ(redemptions.size(), 1u);
    // Changes the status on the server alone; the client learns of it by opening the history
    // again.
    Admin().SetStatus(redemptions[0].id, 1);
    history.Open();
    // The list may still be empty while the records load, so the size is tested before the first
    // entry is read.
    ASSERT_TRUE(PumpUntil([&] { return !history.recordList.empty() && history.recordList[0].status == 1; }));
    EXPECT_EQ(row.StatusLabel->Text(), ProjectApp::TranslatorTools::GetTranslate("succeed"));
    EXPECT_EQ(row.StatusLabel->color, ProjectApp::RewardUi::kMint);
}

// The operator's console in a real browser: the player's redemption approved there shows as
// succeeded in the game's history; another one rejected with a reason goes back to its balance; a
// form without its CSRF token changes nothing; markup in an e-mail stays text.
TEST_F(RewardsTest, ConsoleApprovalReachesTheHistoryAndARejectionRefunds) {
    ASSERT_NO_FATAL_FAILURE(Start(false, false, WithConsole(Packaged())));
    Admin().SetOperator(kOperator, kOperatorPassword);
    const std::string player = Quillon::App::UserInfo.userId;
    Admin().Grant(player, 20);
    ASSERT_NO_FATAL_FAILURE(OpenFirstRow());
    auto& window = *hud->redeemWindow;
    window.OnCashOutClick();
    ASSERT_TRUE(PumpUntil([&] { return window.RedeemGo->ActiveSelf(); }));
    TypeEmails("player@example.com", "player@example.com");
    window.OnRedeemClick();
    ASSERT_TRUE(PumpUntil([&] { return hud->redeemSuccessWindow->IsOpen(); }));
    hud->redeemSuccessWindow->Close();

    // Another player's request, whose e-mail is markup.
    const std::string hostile = "<script>document.title='owned'</script>@example.com";
    const std::string otherUid = "0123456789abcdef";
    server_->GetStore().Transact([&](Server::StoreTx& tx) {
        Server::Account other;
        other.uid = otherUid;
        other.inviteCode = "OTHER001";
        other.country = "US";
        other.regTime = serverClock_->NowSeconds();
        other.verName = "0.1.0";
        tx.CreateAccount(other);
        Server::Redemption r;
        r.uid = otherUid;
        r.rowId = 2;
        r.time = serverClock_->NowSeconds() + 1;
        r.coinsCents = 1000;
        r.country = "US";
        r.currency = "USD";
        r.email = hostile;
        tx.AddRedemption(r);
    });
    auto redemptions = [&] {
        return server_->GetStore().Transact(
            [](Server::StoreTx& tx) { return tx.AllRedemptions(std::nullopt); });
    };
    ASSERT_EQ(redemptions().size(), 2u);
    const std::string mine = "#redemption-" + std::to_string(redemptions()[0].id);
    const std::string theirs = std::to_string(redemptions()[1].id);

    TestSupport::Browser browser;
    browser.Go(ConsoleUrl(*server_, "/redemptions"));
    ASSERT_TRUE(browser.Exists("#login")) << "not sent to the login page";
    Shot(browser, "login");
    TypeLogin(browser, kOperator, kOperatorPassword);
    ASSERT_TRUE(browser.Exists(mine)) << browser.Url();
    ASSERT_TRUE(browser.Exists("#redemption-" + theirs));
    EXPECT_EQ(browser.Text("#redemption-" + theirs + " .email"), hostile);
    EXPECT_EQ(browser.Script("return document.querySelectorAll('main script').length;"), 0);
    EXPECT_NE(browser.Title(), "owned");
    Shot(browser, "redemptions");

    // The approval form without its token: refused, nothing changes.
    browser.Script("document.querySelector(arguments[0] + ' input[name=csrf]').remove();", {mine});
    browser.Click(mine + " button[value=approve]");
    EXPECT_NE(browser.Text("body").find("CSRF"), std::string::npos);
    EXPECT_EQ(redemptions()[0].status, 0);

    browser.Go(ConsoleUrl(*server_, "/redemptions"));
    browser.Click(mine + " button[value=approve]");
    EXPECT_NE(browser.Text(".flash").find("approved"), std::string::npos) << browser.Text("main");
    EXPECT_FALSE(browser.Exists(mine)) << "a paid redemption left the queue";
    EXPECT_EQ(redemptions()[0].status, 1);

    auto& history = *hud->balanceWindow;
    history.Open();
    ASSERT_TRUE(PumpUntil([&] { return !history.recordList.empty() && history.recordList[0].status == 1; }));
    EXPECT_EQ(history.itemList.at(0)->StatusLabel->Text(),
              ProjectApp::TranslatorTools::GetTranslate("succeed"));
    history.Close();

    // A rejection needs the reason the player sees; with one, the amount goes back.
    browser.Click("#reject-" + theirs);
    EXPECT_NE(browser.Text(".flash.error").find("reason"), std::string::npos);
    EXPECT_EQ(redemptions()[1].status, 0);
    browser.Type("#reason-" + theirs, "The PayPal address does not exist");
    browser.Click("#reject-" + theirs);
    EXPECT_NE(browser.Text(".flash").find("rejected"), std::string::npos);
    EXPECT_EQ(redemptions()[1].status, -2);
    EXPECT_EQ(redemptions()[1].reason, "The PayPal address does not exist");
    EXPECT_EQ(server_->GetStore()
                  .Transact([&](Server::StoreTx& tx) { return tx.FindAccount(otherUid); })
                  ->specCoinCents,
              1000);
    EXPECT_TRUE(browser.Exists("p.empty"));

    // Accounts: by invite code, by e-mail; the hostile one's page keeps its markup as text.
    browser.Go(ConsoleUrl(*server_, "/accounts"));
    browser.Type("#q", ServerAccount().inviteCode);
    browser.Click("#search");
    EXPECT_EQ(browser.Text("#balance"), "$15.00");
    EXPECT_NE(browser.Text("#account").find("paid"), std::string::npos);
    Shot(browser, "accounts");
    browser.Type("#q", "player@example.com");
    browser.Click("#search");
    EXPECT_NE(browser.Text("#account .head").find(player), std::string::npos);
    browser.Type("#q", hostile);
    browser.Click("#search");
    EXPECT_NE(browser.Text("#account").find(hostile), std::string::npos);
    EXPECT_EQ(browser.Script("return document.querySelectorAll('main script').length;"), 0);

    // Live: two samples of this process after the player's traffic draw every chart.
    serverClock_->Advance(10'000);
    ASSERT_TRUE(browser.WaitFor([&] {
        return !server_->GetStore()
                    .Transact([](Server::StoreTx& tx) { return tx.LiveSamplesSince(0); })
                    .empty();
    }));
    serverClock_->Advance(10'000);
    ASSERT_TRUE(browser.WaitFor([&] {
        return server_->GetStore()
                   .Transact([](Server::StoreTx& tx) { return tx.LiveSamplesSince(0); })
                   .size() >= 2;
    }));
    browser.Go(ConsoleUrl(*server_, "/live"));
    ASSERT_TRUE(browser.WaitFor([&] {
        return browser.Script(
                   "return [...document.querySelectorAll('.chart')].every(c => +c.dataset.points > 0);") ==
               true;
    })) << browser.Text("main");
    Shot(browser, "live");

    browser.Go(ConsoleUrl(*server_, "/audit"));
    const std::string audit = browser.Text("#audit");
    for (const char* action : {"login", "refused", "approve", "reject"})
        EXPECT_NE(audit.find(std::string(kOperator) + " 127.0.0.1 " + action), std::string::npos) << action;
    Shot(browser, "audit");
}

TEST_F(RewardsTest, FullCounterOpensTheLimitWindowAndBadAddressesAreToasted) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Admin().Grant(Quillon::App::UserInfo.userId, 20);
    ASSERT_NO_FATAL_FAILURE(OpenFirstRow());
    auto& window = *hud->redeemWindow;
    window.OnCashOutClick();
    ASSERT_TRUE(PumpUntil([&] { return window.RedeemGo->ActiveSelf(); }));

    // Each pair breaks a rule and names the toast it must give. The first two pairs also differ
    // from each other yet are not reported as a mismatch, which fixes the order of checks: blank,
    // then form, then equality.
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"", "player@example.com"}, "EMAIL IS BLANK"},
        {{"player", "example.com"}, "EMAIL NOT RIGHT"},
        {{"player@example.com", "player@exampel.com"}, "EMAIL NOT MATCH"},
    };
    for (const auto& [emails, toast] : cases) {
        TypeEmails(emails.first, emails.second);
        window.OnRedeemClick();
        EXPECT_TRUE(Toasted(toast)) << toast;
    }
    // LastSent is empty when no such request was logged, so all three inputs were stopped on the
    // client.
    EXPECT_EQ(LastSent("C2S_redeem_spec_coin"), "");
    EXPECT_TRUE(window.IsOpen());

    // Other players used up today's redemptions of this amount in this country.
    const std::string period = "day:" + std::to_string(Server::ServerDay(serverClock_->NowSeconds(), 0));
    // The period text has to equal the key the server builds for its current day, otherwise the 50
    // would be stored under a counter nobody reads.
    server_->GetStore().Transact(
        [&](Server::StoreTx& tx) { tx.AddCounter("redeem_limit_1_US", period, 50); });
    // The window already received a counter answer before the 50 were added, so it is reopened and
    // must ask again instead of reusing the old number.
    window.Close();
    hud->redeemPanel->OnCardClick(*ProjectApp::redeemConditionVOModel::Instance().GetVO(1));
    Advance(0.25f);
    ASSERT_TRUE(window.IsOpen());
    EXPECT_TRUE(window.CashOutGo->ActiveSelf()); // each open starts at the conditions
    window.OnCashOutClick();
    // With the day's count used up, the same click leads to the limit window instead of the redeem
    // page.
    ASSERT_TRUE(PumpUntil([&] { return hud->commonWindow->IsOpen(); }));
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(window.todayRedeemTimes, 50);
}

// Each condition of the first row on its own keeps the request home: the button is grey, a tap
// (and a second one while the hint runs) blinks that condition's hint and then explains in the
// tips window. With all three met the tap asks for today's count once, however often it lands.
TEST_F(RewardsTest, CashOutAsksTheServerOnlyWithEveryConditionMet) {
    struct Case {
        const char* name;
        int loginDays, level, props; // level 0-based
        int unmet;                   // the condition row that blinks, -1 for none
    };
    const Case cases[] = {
        {"all met", 1, 9, 5, -1},
        {"no day logged in", 0, 9, 5, 0},
        {"level 9 of 10", 1, 8, 5, 1},
        {"four boosts of five", 1, 9, 4, 2},
    };
    ASSERT_NO_FATAL_FAILURE(Start(false, true));
    auto* login = Quillon::ModuleMgr::Instance().GetModel<ProjectApp::LoginModel>("LoginModel");
    ASSERT_NE(login, nullptr);
    auto& window = *hud->redeemWindow;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        login->loginData.login_days = c.loginDays;
        ProjectApp::RedeemWindow::CurrentLevel = [level = c.level] { return level; };
        PreferencesMgr::Instance().UsePropTimes(c.props);
        const int asked = SentCount("C2S_get_counter");
        hud->OpenGpCardCashOutWindow();
        Press(*hud->redeemPanel->cards.at(1)->GetComponentsInChildren<Engine::Button>().front());
        Advance(0.25f, 1.0f / 60);
        ASSERT_TRUE(window.IsOpen());
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(window.conditions[static_cast<std::size_t>(row)]->IsFinish, row != c.unmet)
                << "row " << row;
        // Still so after the button has redrawn itself for a few frames.
        Advance(0.1f, 1.0f / 60);
        EXPECT_EQ(window.cashOutImg->sprite,
                  c.unmet < 0 ? window.NormalRedeemSprite : window.DisableRedeemSprite);

        Press(*window.CashOutBtn);
        Press(*window.CashOutBtn);
        if (c.unmet < 0) {
            ASSERT_TRUE(PumpUntil([&] { return window.RedeemGo->ActiveSelf(); }));
            EXPECT_EQ(SentCount("C2S_get_counter"), asked + 1);
            EXPECT_NE(LastSent("C2S_get_counter").find(R"({"name":"redeem_limit_1_US","type":"daily"})"),
                      std::string::npos);
        } else {
            EXPECT_FALSE(window.CashOutBtn->interactable);
            EXPECT_FALSE(window.HelpBtn->interactable);
            Engine::SceneObject& hint =
                window.conditions[static_cast<std::size_t>(c.unmet)]->HintImg->GameObject();
            // Ticks every 0.4 s counting 4, 3, 2, 1, 0 left: the hint shows on the odd counts and
            // the tips open with the last tick, 2 s after the press.
            std::vector<int> changes; // frames at which the hint appeared or went
            bool shown = false;
            int tipsAt = -1;
            for (int frame = 1; frame <= 150 && tipsAt < 0; ++frame) {
                Advance(1.0f / 60, 1.0f / 60);
                if (hint.ActiveSelf() != shown) changes.push_back(frame);
                shown = hint.ActiveSelf();
                if (hud->tipsWindow->IsOpen()) tipsAt = frame;
            }
            ASSERT_EQ(changes.size(), 4u);
            for (std::size_t i = 1; i < changes.size(); ++i)
                EXPECT_NEAR(changes[i] - changes[i - 1], 24, 1);
            EXPECT_EQ(tipsAt, changes.back());
            EXPECT_NEAR(tipsAt, 2 * 60 - 2, 2); // the second press took two of those frames
            EXPECT_TRUE(window.CashOutBtn->interactable);
            EXPECT_TRUE(hud->tipsWindow->IsOpen());
            EXPECT_TRUE(window.CashOutGo->ActiveSelf());
            EXPECT_FALSE(window.RedeemGo->ActiveSelf());
            EXPECT_EQ(SentCount("C2S_get_counter"), asked);
            hud->tipsWindow->Close();
        }
        window.Close();
        hud->redeemPanel->Close();
        Advance(0.3f, 1.0f / 60);
    }
}

// A redemption answer pays out only the request this client sent and is waiting for.
TEST_F(RewardsTest, ARedemptionAnswerIsTakenOnlyForThePendingRequestAndItsOwnRow) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Admin().Grant(Quillon::App::UserInfo.userId, 20);
    ASSERT_NO_FATAL_FAILURE(OpenFirstRow());
    auto& window = *hud->redeemWindow;
    const auto receive = [&](const nlohmann::json& message) {
        Quillon::WSNetMgr::Instance().ReceiveProtoMsg(message.dump());
        runtime_->Step(0.0f);
    };
    const nlohmann::json success = {
        {"type", "S2C_redeem_spec_coin"}, {"err", ""}, {"data", nlohmann::json::object()}};
    const float balance = Balance();

    // Nothing was asked: nothing is paid out, marked or counted.
    receive(success);
    EXPECT_TRUE(HasLine("[RedeemWindow]Redemption answer without a request ignored"));
    EXPECT_FALSE(hud->redeemSuccessWindow->IsOpen());
    EXPECT_TRUE(window.IsOpen());
    EXPECT_TRUE(PreferencesMgr::Instance().RedeemCardIds().empty());
    EXPECT_TRUE(hud->redeemPanel->cards.contains(1));
    EXPECT_EQ(LastSent("C2S_add_counter"), "");
    EXPECT_FLOAT_EQ(Balance(), balance);

    // Pressed twice: one request; its answer marks its own row even after another row was opened.
    window.OnCashOutClick();
    ASSERT_TRUE(PumpUntil([&] { return window.RedeemGo->ActiveSelf(); }));
    TypeEmails("player@example.com", "player@example.com");
    window.OnRedeemClick();
    window.OnRedeemClick();
    int requests = 0;
    for (const std::string& line : Lines())
        requests += line.rfind("[WSNetMgr]SendRequest: C2S_redeem_spec_coin\n", 0) == 0;
    EXPECT_EQ(requests, 1);
    window.Open(*ProjectApp::redeemConditionVOModel::Instance().GetVO(2));
    ASSERT_TRUE(PumpUntil([&] { return hud->redeemSuccessWindow->IsOpen(); }));
    EXPECT_EQ(PreferencesMgr::Instance().RedeemCardIds(), std::vector<std::int32_t>{1});
    ASSERT_TRUE(window.curVo.has_value());
    EXPECT_EQ(window.curVo->id, 2); // the row on screen when the answer came is not the one paid
    // A second success for the same request finds none pending.
    receive(success);
    EXPECT_EQ(PreferencesMgr::Instance().RedeemCardIds(), std::vector<std::int32_t>{1});

    // A negative or non-number balance from a server is not shown as money.
    for (const char* amount : {"-18", "-1e30"}) {
        receive(nlohmann::json::parse(
            std::string(R"({"type":"S2C_update_spec_coin","err":"","data":{"type":"PP","spec_coin":)") +
            amount + "}}"));
        Advance(0.5f);
        EXPECT_FLOAT_EQ(Balance(), 0.0f) << amount;
        EXPECT_EQ(hud->GpCardLabel->Text(), "0.00") << amount;
    }
}

// Rows are built only for the open window and only as many as it shows.
TEST_F(RewardsTest, AHistoryAnswerBuildsRowsOnlyForTheOpenWindowAndBoundedInNumber) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto& history = *hud->balanceWindow;
    nlohmann::json records = nlohmann::json::array();
    for (int i = 0; i < 5000; ++i)
        records.push_back({{"time", 1'700'000'000 + i}, {"amount", 5}, {"status", 0}});
    const nlohmann::json answer = {
        {"type", "S2C_redeem_history"}, {"err", ""}, {"data", {{"type", "PP"}, {"records", records}}}};
    Quillon::WSNetMgr::Instance().ReceiveProtoMsg(answer.dump());
    runtime_->Step(0.0f);
    EXPECT_TRUE(history.recordList.empty());
    EXPECT_TRUE(history.itemList.empty());

    int answers = 0;
    const Quillon::Subscription counting = Quillon::WSNetDispatcher::Instance()->Subscribe(
        "S2C_redeem_history",
        Quillon::OnProtoMsgEvent::From([&](ProjectApp::Protocol::BaseS2CJsonProto&) { ++answers; }));
    history.Open();
    ASSERT_TRUE(PumpUntil([&] { return answers == 1; })); // the server's own, empty
    Quillon::WSNetMgr::Instance().ReceiveProtoMsg(answer.dump());
    runtime_->Step(0.0f);
    EXPECT_EQ(history.recordList.size(), ProjectApp::BalanceWindow::MaxRows);
    EXPECT_EQ(history.itemList.size(), ProjectApp::BalanceWindow::MaxRows);
    EXPECT_EQ(history.recordList.front().time, 1'700'000'000);
    history.Close();
}

// The redemption window, the tips over it and the history under them follow a language switch
// while they are open, each count in its form.
TEST_F(RewardsTest, OpenRedemptionTextsFollowALanguageSwitch) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* login = Quillon::ModuleMgr::Instance().GetModel<ProjectApp::LoginModel>("LoginModel");
    login->loginData.login_days = 0;
    hud->OpenGpCardCashOutWindow();
    hud->redeemPanel->OnCardClick(*ProjectApp::redeemConditionVOModel::Instance().GetVO(1));
    Advance(0.25f);
    auto& window = *hud->redeemWindow;
    ASSERT_TRUE(window.IsOpen());
    hud->tipsWindow->Open(*window.curVo);
    struct Case {
        const char* language;
        const char* days;  // the first condition: one day
        const char* props; // the third: five boosts
        const char* redeem;
        const char* des;
        const char* tipsDays;
        const char* tipsLevel;
        const char* title;
        const char* cashOut;
    };
    const Case cases[] = {
        {"zh", "累计登录<color=yellow>1</color>天", "使用道具<color=yellow>5</color>次", "兑换",
         "72小时内到账", "累计游戏<b><color=yellow>1</color></b>天；",
         "达到<b><color=yellow>10</color></b>级；", "PayPal现金", "提现"},
        {"en", "Log in on <color=yellow>1</color> day", "Use boosts <color=yellow>5</color> times", "Redeem",
         "Delivered within 72 hours", "Play in game for <b><color=yellow>1</color></b> day;",
         "Reach <b><color=yellow>10</color></b> levels;", "PayPal Cash", "Cash Out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(ProjectApp::Translator::Instance->SetLanguage(c.language));
        EXPECT_EQ(window.conditions[0]->DesLabel->Text(), c.days);
        EXPECT_EQ(window.conditions[0]->ProgressLabel->Text(), "(0/1)");
        EXPECT_EQ(window.conditions[2]->DesLabel->Text(), c.props);
        EXPECT_EQ(ProjectApp::RewardUi::CaptionOf(*window.RedeemBtn).Text(), c.redeem);
        EXPECT_EQ(window.DesLabel->Text(), c.des);
        EXPECT_EQ(hud->tipsWindow->ActiveDaysLab->Text(), c.tipsDays);
        EXPECT_EQ(hud->tipsWindow->LevelLab->Text(), c.tipsLevel);
        // The windows' fixed texts too.
        EXPECT_EQ(window.GetTransform().Find("Title")->Object().GetComponent<Engine::Label>()->Text(),
                  c.title);
        EXPECT_EQ(ProjectApp::RewardUi::CaptionOf(*window.CashOutBtn).Text(), c.cashOut);
    }
}

TEST_F(RewardsTest, CardRulesAtTheEdges) {
    ASSERT_NO_FATAL_FAILURE(Start());
    PreferencesMgr& prefs = PreferencesMgr::Instance();
    // The upper end of a row belongs to the next one.
    prefs.GpCardCurrentReward(1.0f);
    ASSERT_NE(ctrl->GetCurrentVo(), nullptr);
    EXPECT_EQ(ctrl->GetCurrentVo()->index, 1);

    // Decades of the balance are reported once each.
    prefs.GpCardCurrentReward(19.99f);
    prefs.PaypalRange(1);
    ctrl->mNextReward = 0.06f;
    ctrl->FetchGpCardReward();
    EXPECT_EQ(prefs.PaypalRange(), 2);
    ctrl->mNextReward = 9.94f;
    ctrl->FetchGpCardReward();
    EXPECT_EQ(prefs.PaypalRange(), 2);

    // Above the last row a card is worth nothing and never pops by chance.
    prefs.GpCardCurrentReward(1000.0f);
    ctrl->RefreshNextReward();
    EXPECT_FLOAT_EQ(ctrl->NextReward(), 0.0f);
    EXPECT_FALSE(ctrl->IsRewardRate());
    EXPECT_FALSE(ctrl->IsReachMaxReward());
    EXPECT_TRUE(ctrl->CanGetReward());

    // The old table stops at its cap.
    prefs.GpCardTableName("gpCard1");
    prefs.GpCardCurrentReward(999.0f);
    EXPECT_TRUE(ctrl->IsReachMaxReward());
    hud->OpenGpCardRewardWindow(true);
    EXPECT_FALSE(hud->IsRewardWindowOpen());
    prefs.GpCardTableName("gpCard2");

    // A new server day clears today's cards; a second game start only re-reads the server's
    // balance.
    prefs.GpCardTodayGetTimes(35);
    EXPECT_FALSE(ctrl->CanGetReward());
    Quillon::CtrlDispatcher::Instance().Dispatch(10);
    EXPECT_EQ(prefs.GpCardTodayGetTimes(), 0);
    const std::size_t rows = ctrl->mVoList.size();
    auto* info = Quillon::ModuleMgr::Instance().GetModel<ProjectApp::InfoModel>("InfoModel");
    info->infoData.basic->SPEC_COIN->PP = 3.5f;
    Quillon::CtrlDispatcher::Instance().Dispatch(9);
    EXPECT_FLOAT_EQ(prefs.GpCardCurrentReward(), 3.5f);
    EXPECT_EQ(ctrl->mVoList.size(), rows);
    EXPECT_EQ(TimesOf("Gpcard Interface init").size(), 1u);

    // The server's word on the balance counts with "gpCard2" only; the old table keeps its own.
    for (const char* table : {"gpCard1", "gpCard2"}) {
        SCOPED_TRACE(table);
        prefs.GpCardTableName(table);
        prefs.GpCardCurrentReward(1.25f);
        hud->UpdateGpCardLabel();
        Advance(0.5f);
        auto update = std::make_unique<ProjectApp::Protocol::S2C_update_spec_coin>();
        update->data.emplace();
        update->data->type = "PP";
        update->data->spec_coin = 3.75f;
        Quillon::WSNetDispatcher::Instance()->Dispatch(std::move(update));
        Advance(0.5f);
        const float expected = std::string(table) == "gpCard2" ? 3.75f : 1.25f;
        EXPECT_FLOAT_EQ(prefs.GpCardCurrentReward(), expected);
        EXPECT_EQ(hud->GpCardLabel->Text(), Dollars(expected));
        EXPECT_EQ(hud->redeemPanel->GpCardText->Text(), "$ " + Dollars(expected));
        // The account's copy followed: a game start, which re-reads it with "gpCard2", keeps it.
        Quillon::CtrlDispatcher::Instance().Dispatch(9);
        EXPECT_FLOAT_EQ(ctrl->Balance(), expected);
    }
    // So does a collected card's credit.
    ctrl->mNextReward = 0.5f;
    ctrl->FetchGpCardReward();
    Quillon::CtrlDispatcher::Instance().Dispatch(9);
    EXPECT_FLOAT_EQ(ctrl->Balance(), 4.25f);
}

// Pictures of every window for a look at them (written next to the build); in each, nothing
// covers a control of the window on top, at the default window and at the design size.
TEST_F(RewardsTest, WindowsOffScreen) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const std::string uid = Quillon::App::UserInfo.userId;
    auto shot = [&](const std::string& name) {
        Advance(0.7f, 1.0f / 30);
        const std::string path = std::string(PINVALE_BINARY_DIR) + "/rewards_" + name + ".png";
        media->SaveScreenshot(path);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        for (Engine::Vector2 size : {Engine::Vector2{540, 960}, Engine::Vector2{1080, 1920}}) {
            GameTest::LayoutProbe probe(*media, size);
            const auto findings = probe.Findings();
            EXPECT_TRUE(findings.empty()) << name << " at " << size.x << " x " << size.y << ":\n"
                                          << GameTest::LayoutProbe::Describe(findings);
        }
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(CollectCard());
    hud->OpenGpCardRewardWindow(true);
    shot("card");
    hud->OnGiveUpGpCardReward();

    Admin().Grant(uid, 12);
    PreferencesMgr::Instance().GpCardCurrentReward(ServerBalance());
    hud->UpdateGpCardLabel();
    hud->OpenGpCardCashOutWindow();
    shot("panel");
    hud->redeemPanel->OnCardClick(*ProjectApp::redeemConditionVOModel::Instance().GetVO(2));
    shot("conditions");
    // A tap on the grey button: the unmet condition's hint at its first blink.
    hud->redeemWindow->OnCashOutClick();
    Advance(0.2f, 1.0f / 30);
    shot("hint");
    hud->tipsWindow->Open(*hud->redeemWindow->curVo);
    shot("tips");
    hud->tipsWindow->Close();
    hud->redeemWindow->Close();

    ASSERT_NO_FATAL_FAILURE(OpenFirstRow());
    hud->redeemWindow->OnCashOutClick();
    ASSERT_TRUE(PumpUntil([&] { return hud->redeemWindow->RedeemGo->ActiveSelf(); }));
    TypeEmails("player@example.com", "player@exampl");
    shot("email");
    TypeEmails("player@example.com", "player@example.com");
    hud->redeemWindow->OnRedeemClick();
    ASSERT_TRUE(PumpUntil([&] { return hud->redeemSuccessWindow->IsOpen(); }));
    shot("success");
    hud->redeemSuccessWindow->Close();

    hud->balanceWindow->Open();
    ASSERT_TRUE(PumpUntil([&] { return hud->balanceWindow->recordList.size() == 1; }));
    shot("history");
    hud->balanceWindow->Close();
    hud->redeemPanel->Close();
    hud->commonWindow->Open();
    shot("limit");
}

// A second tap on Collect while the card's coins fly (the window goes 0.75 s after the first,
// the credit comes at 1.25 s) pays nothing more, here or on the server.
TEST_F(RewardsTest, ADoubleTapOnCollectPaysTheShownCardOnce) {
    StartGame();
    ASSERT_NE(hud, nullptr);
    hud->OpenGpCardRewardWindow(true);
    ASSERT_TRUE(hud->IsRewardWindowOpen());
    Advance(0.5f, 1.0f / 60); // the window has popped in
    const float card = ctrl->NextReward();
    ASSERT_GT(card, 0.0f);
    Tap(*hud->CollectBtn, 0.25f);
    Tap(*hud->CollectBtn, 1.5f);
    ASSERT_TRUE(PumpUntil([&] { return SpecCoinAnswers() >= 1; }));
    Advance(1.0f);
    PreferencesMgr& prefs = PreferencesMgr::Instance();
    EXPECT_EQ(prefs.GpCardTotalGetTimes(), 1);
    EXPECT_EQ(prefs.GpCardTodayGetTimes(), 1);
    EXPECT_NEAR(Balance(), card, 0.001f);
    EXPECT_NEAR(ServerBalance(), card, 0.001f);
    EXPECT_FALSE(hud->IsRewardWindowOpen());
}

// A script plays a fresh player's first cards through the buttons' paths, as a tester would: the
// floating pickup and the card window's Collect (three cards without a video, the fourth after a
// completed one), the rate-us prompt after the first, then the cash-out with its e-mail once the
// balance allows. Its `state` lines show what the server last said, and it says the same.
TEST_F(RewardsTest, AScriptCollectsTheFirstCardsAndRedeemsWithTheServerAgreeing) {
    StartGame();
    ASSERT_NE(hud, nullptr);
    // The pickup every 5 s in place of 150 s: the same path, fewer frames.
    const float propCd = ProjectApp::GpCardConstVOStatic::GpCardPropCd;
    ProjectApp::GpCardConstVOStatic::GpCardPropCd = 5.0f;
    hud->StartGpCardPropTimer();
    // The boosts' condition of the first amount; picking boosts is not what this script plays.
    PreferencesMgr::Instance().UsePropTimes(5);

    const std::string window = "[GpCardWindows]/GpCardRewardWindow/";
    const std::string redeem = "[GpCardWindows]/RedeemWindow/";
    std::string script = "ads complete\n";
    constexpr int Cards = 22;
    for (int card = 1; card <= Cards; ++card) {
        script += "wait 6\ntap [GpCardHud]/GpCardPropGo\nwait 0.5\nstate\ntap " + window +
                  "CollectBtn\nstate\nwait 3\nsync\nstate\n";
        if (card == 1) script += "tap [RateUsDialog]/Card/Later\nwait 0.5\n";
    }
    script += "add-levels 9\nadd-coins 200\nbuy 1\nwait 0.5\ntap " + window + "GiveUp\nwait 0.5\n";
    script += "tap [GpCardHud]/GpCardGo\nwait 0.5\n"
              "tap [GpCardWindows]/RedeemPanel/RedeemCardLayout/Card1/Button\nwait 0.5\n"
              "tap " +
              redeem +
              "CashOutGo/CashOutBtn\nsync\nwait 0.5\n"
              "tap " +
              redeem +
              "RedeemGo/FirstEmailInputField\ntype player@example.com\n"
              "tap " +
              redeem +
              "RedeemGo/SecondEmailInputField\ntype player@example.com\n"
              "tap " +
              redeem + "RedeemGo/RedeemBtn\nsync\nwait 1\nstate\n";

    // Frames of 1/60 s of game time, each a millisecond of the wall clock for the connection's
    // timers (the server answers on the real one), the server's day moving with the game's.
    const ScriptRun run = RunScript(script, [this] {
        runtime_->Step(1.0f / 60);
        clock_.AdvanceMilliseconds(1);
        serverClock_->Advance(17);
    });
    ProjectApp::GpCardConstVOStatic::GpCardPropCd = propCd;
    ASSERT_EQ(run.failure, "");
    ASSERT_TRUE(run.finished);

    std::vector<nlohmann::json> states;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        states.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(states.size(), 3u * Cards + 1);
    for (int card = 1; card <= Cards; ++card) {
        SCOPED_TRACE("card " + std::to_string(card));
        const nlohmann::json& shown = states[3 * (card - 1)];
        const nlohmann::json& tapped = states[3 * (card - 1) + 1];
        const nlohmann::json& after = states[3 * (card - 1) + 2];
        EXPECT_TRUE(shown["cash"]["cardWindow"]);
        EXPECT_EQ(shown["cash"]["nextNeedsVideo"], card >= 4);
        EXPECT_EQ(tapped["ad"], card >= 4 ? nlohmann::json("rewarded video") : nlohmann::json(nullptr));
        EXPECT_EQ(after["cash"]["cardsTotal"], card);
        EXPECT_FALSE(after["cash"]["cardWindow"]);
        EXPECT_EQ(after["cash"]["balance"], after["cash"]["serverBalance"]);
    }
    const nlohmann::json& last = states.back()["cash"];
    ASSERT_GE(states[states.size() - 2]["cash"]["balance"].get<double>(), 5.0) << "cards enough for $5";
    EXPECT_TRUE(last["redeemRows"][0]["redeemed"]) << last.dump();
    EXPECT_EQ(last["balance"], last["serverBalance"]);
    EXPECT_NEAR(last["balance"].get<double>(), ServerBalance(), 0.001);
    EXPECT_EQ(ServerAccount().specCoinCents,
              std::llround(states[states.size() - 2]["cash"]["balance"].get<double>() * 100) - 500);
    EXPECT_TRUE(hud->redeemSuccessWindow->IsOpen());
    const auto redemptions =
        server_->GetStore().Transact([](Server::StoreTx& tx) { return tx.AllRedemptions(std::nullopt); });
    EXPECT_EQ(redemptions.size(), 1u);
}

// An hour of play stepped a hundred times faster than the wall clock, cards and the preferences
// they change included, looks to the server like a device that played fast: one login, no rate
// limit, and at the end the server keeps the client's balance, preferences version and counts.
// (Before the connection's timers ran on the wall clock, the server rate-limited such a client and
// cards were lost: $3.23 at the client, $2.50 on the server.)
TEST_F(RewardsTest, AnHourOfAcceleratedPlayLosesNothingBetweenClientAndServer) {
    StartGame();
    ASSERT_NE(hud, nullptr);
    const std::string window = "[GpCardWindows]/GpCardRewardWindow/";
    std::string script = "ads complete\n";
    for (int card = 1; card <= 24; ++card) {
        // The pickup comes back 150 s after the last one was taken.
        script += std::string(card == 1 ? "wait 151" : "wait 147") +
                  "\ntap [GpCardHud]/GpCardPropGo\nwait 0.5\ntap " + window + "CollectBtn\nwait 3\n";
        if (card == 1) script += "tap [RateUsDialog]/Card/Later\n";
    }
    script += "sync\nstate\n";
    // Frames of 0.1 s of game time, each a millisecond of the wall clock on both sides.
    const auto wallMillisecond = [this] {
        clock_.AdvanceMilliseconds(1);
        serverClock_->Advance(1);
    };
    const ScriptRun run = RunScript(script, [&] {
        runtime_->Step(0.1f);
        wallMillisecond();
    });
    ASSERT_EQ(run.failure, "") << run.out;
    ASSERT_TRUE(run.finished) << ProjectApp::DevCommands::State();
    // The last preferences batch goes out on its own interval of the wall clock: one interval for
    // the changes still waiting, then until the server has that version.
    PreferencesMgr& prefs = PreferencesMgr::Instance();
    for (int ms = 0; ms < 15000 && (ms < 6000 || ServerAccount().dataVer != prefs.Data_ver()); ms += 10) {
        for (int i = 0; i < 10; ++i)
            wallMillisecond();
        runtime_->Step(0.01f);
        std::this_thread::yield();
    }

    const nlohmann::json state = nlohmann::json::parse(run.out);
    EXPECT_EQ(state["net"]["logins"], 1) << "logged in once, never again";
    EXPECT_EQ(state["cash"]["cardsTotal"], 24);
    EXPECT_EQ(state["cash"]["balance"], state["cash"]["serverBalance"]);
    EXPECT_EQ(ServerAccount().specCoinCents, std::llround(state["cash"]["balance"].get<double>() * 100));
    EXPECT_GT(prefs.Data_ver(), 0);
    EXPECT_EQ(ServerAccount().dataVer, prefs.Data_ver());
    const nlohmann::json stored = nlohmann::json::parse(ServerAccount().preferencesJson);
    EXPECT_EQ(stored["gpCardTotalGetTimes"], prefs.GpCardTotalGetTimes());
    EXPECT_EQ(stored["gpCardTodayGetTimes"], prefs.GpCardTodayGetTimes());
    EXPECT_EQ(stored["videoTimes"], prefs.VideoTimes());
    for (const std::string& line : Lines()) {
        EXPECT_EQ(line.find("RATE LIMITED"), std::string::npos) << line;
        EXPECT_EQ(line.find("logged in elsewhere"), std::string::npos) << line;
    }
}

// The game start shows the account's invite code and keeps it; a rewarded view from then on is
// counted and reaches the server.
TEST_F(RewardsTest, FromTheGameStartTheInviteCodeShowsAndRewardedViewsCount) {
    const ProjectApp::GameSceneParts parts = StartGame();
    const std::string code = ServerAccount().inviteCode;
    ASSERT_FALSE(code.empty());
    EXPECT_TRUE(parts.hud->InviteCodeMaskLabel->GameObject().ActiveSelf());
    EXPECT_EQ(parts.hud->InviteCodeMaskLabel->Text(), code);
    EXPECT_EQ(runtime_->Store().GetString(ProjectApp::Interface::INVITE_KEY), code);

    ProjectApp::AdsController* ads = ProjectApp::AdsController::Instance();
    ASSERT_NE(ads, nullptr);
    Advance(0.1f, 1.0f / 60);
    ads->ShowRewardedVideo(nullptr);
    Advance(TestSupport::AdsPlatform::VideoSeconds + 1.0f, 1.0f / 60);
    EXPECT_TRUE(ProjectApp::AdsController::AdClosed);
    EXPECT_EQ(PreferencesMgr::Instance().VideoTimes(), 1);
    Advance(6.0f); // the preference batch goes out
    ASSERT_TRUE(PumpUntil([&] { return ServerAccount().dataVer == PreferencesMgr::Instance().Data_ver(); }));
    EXPECT_EQ(nlohmann::json::parse(ServerAccount().preferencesJson)["videoTimes"], 1)
        << ServerAccount().preferencesJson;
}

} // namespace
} // namespace ServicesTest
