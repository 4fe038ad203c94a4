// Reward cards and redemption against the reference server: the HUD's card side and the
// redemption windows driven as a player would, the server's ledger checked after each step.
#include "ConsoleBrowser.h"
#include "ServicesFixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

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
#include "engine/ui/WindowStack.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/launch/App.h"
#include "framework/module/ModuleMgr.h"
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
#include "services/PreferencesMgr.h"

namespace ServicesTest {
namespace {

using ProjectApp::GpCardCtrl;
using ProjectApp::GpCardHud;
using ProjectApp::PreferencesMgr;
using ProjectApp::RewardAds;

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
        // The player is on level 10 (0-based 9): the level condition of the first row holds.
        ProjectApp::RedeemWindow::CurrentLevel = [] { return 9; };
    }
    void TearDown() override {
        media.reset();
        if (runtime_) Shutdown();
        RewardAds::Reset();
        ProjectApp::RedeemWindow::CurrentLevel = &ProjectApp::RedeemWindow::GameLevel;
        GpCardHud::IsGameStart = false;
        using ProjectApp::Translator;
        Translator::CurrentStrings = nullptr;
        Translator::DictionariesCore.clear();
        Translator::ImagesCore.clear();
        Translator::CurrentLanguage.clear();
        Translator::CurrentLanguageCountry.clear();
    }

    void Start(bool onScreen = false, const ServerOptions& options = Packaged()) {
        StartServer(options);
        WatchCtrl(9);
        Launch();
        if (onScreen)
            media = std::make_unique<Engine::Media>(
                *runtime_, Engine::MediaOptions{Engine::MediaOptions::Output::OffScreen});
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

    float Balance() const { return PreferencesMgr::Instance().GpCardCurrentReward(); }
    float ServerBalance() { return static_cast<float>(ServerAccount().specCoinCents) / 100.0f; }
    int SpecCoinAnswers() const {
        const auto lines = Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("S2C_update_spec_coin: ", 0) == 0;
        }));
    }
    bool Toasted(const std::string& text) const {
        const auto lines = Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0;
        });
    }

    // Opens the card window as the floating pickup does, collects, and waits for the server.
    void CollectCard() {
        const int answers = SpecCoinAnswers();
        hud->OpenGpCardRewardWindow(true);
        ASSERT_TRUE(hud->IsRewardWindowOpen());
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
        PreferencesMgr::Instance().UsePropTimes(5);
        Advance(6.0f); // the preference batch reaches the server
        hud->OpenGpCardCashOutWindow();
        ASSERT_TRUE(hud->redeemPanel->IsOpen());
        ASSERT_TRUE(hud->redeemPanel->cards.contains(1));
        hud->redeemPanel->OnCardClick(*ProjectApp::redeemConditionVOModel::Instance().GetVO(1));
        Advance(0.25f);
        ASSERT_TRUE(hud->redeemWindow->IsOpen());
        ASSERT_EQ(hud->redeemWindow->cashOutImg->sprite, hud->redeemWindow->NormalRedeemSprite);
    }

    void TypeEmails(const std::string& first, const std::string& second) {
        hud->redeemWindow->FirstEmailInputField->SetText(first);
        hud->redeemWindow->SecondEmailInputField->SetText(second);
    }

    Server::Admin Admin() { return Server::Admin(server_->GetStore(), *serverClock_, 0); }

    GpCardHud* hud = nullptr;
    GpCardCtrl* ctrl = nullptr;
    int videos = 0;
    int rateUs = 0;
    bool videoReady = true;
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
        ASSERT_LT(cards, 35) << "the daily limit came before the first amount";
        const int videosBefore = videos;
        ASSERT_NO_FATAL_FAILURE(CollectCard());
        ++cards;
        EXPECT_EQ(videos - videosBefore, cards >= 4 ? 1 : 0) << "card " << cards;
        ASSERT_NEAR(Balance(), ServerBalance(), 0.001f) << "card " << cards;
        EXPECT_EQ(hud->GpCardLabel->Text(), Dollars(Balance())) << "card " << cards;
    }
    EXPECT_EQ(PreferencesMgr::Instance().GpCardTotalGetTimes(), cards);
    EXPECT_EQ(rateUs, 1);
    EXPECT_NE(LastSent("C2S_update_spec_coin").find("\"conf_pos\":[\"gpCard2\","), std::string::npos);

    // Without a ready video the card stays in its window and nothing is credited.
    videoReady = false;
    hud->OpenGpCardRewardWindow(true);
    hud->OnCollectGpCardClick();
    Advance(1.5f);
    EXPECT_TRUE(hud->IsRewardWindowOpen());
    EXPECT_EQ(PreferencesMgr::Instance().GpCardTotalGetTimes(), cards);
    hud->OnGiveUpGpCardReward();
    videoReady = true;

    // A changed client claims far more than the row allows: the server keeps its balance and
    // the label follows it back.
    const float honest = ServerBalance();
    ctrl->mNextReward = 2.5f;
    ASSERT_NO_FATAL_FAILURE(CollectCard());
    EXPECT_NEAR(ServerBalance(), honest, 0.001f);
    EXPECT_NEAR(Balance(), honest, 0.001f);
    EXPECT_EQ(hud->GpCardLabel->Text(), Dollars(honest));

    ASSERT_NO_FATAL_FAILURE(OpenFirstRow());
    auto& window = *hud->redeemWindow;
    window.OnCashOutClick();
    ASSERT_TRUE(PumpUntil([&] { return window.RedeemGo->ActiveSelf(); }));
    EXPECT_FALSE(window.CashOutGo->ActiveSelf());
    EXPECT_NE(LastSent("C2S_get_counter").find(R"({"name":"redeem_limit_1_US","type":"daily"})"),
              std::string::npos);

    TypeEmails("player@example.com", "player@example.com");
    window.OnRedeemClick();
    ASSERT_TRUE(PumpUntil([&] { return hud->redeemSuccessWindow->IsOpen(); }));
    EXPECT_FALSE(window.IsOpen());
    EXPECT_FALSE(hud->redeemPanel->cards.contains(1));
    EXPECT_EQ(PreferencesMgr::Instance().RedeemCardIds(), std::vector<std::int32_t>{1});
    EXPECT_NEAR(Balance(), honest - 5.0f, 0.001f);
    ASSERT_TRUE(PumpUntil([&] { return std::abs(ServerBalance() - (honest - 5.0f)) < 0.001f; }));

    // The same amount again is refused by the server and changes nothing here.
    window.OnRedeemClick();
    ASSERT_TRUE(PumpUntil([&] { return HasLine("[RedeemWindow]ALREADY REDEEMED"); }));
    EXPECT_NEAR(Balance(), honest - 5.0f, 0.001f);
    hud->redeemSuccessWindow->Close();

    auto& history = *hud->balanceWindow;
    history.Open();
    ASSERT_TRUE(PumpUntil([&] { return history.recordList.size() == 1; }));
    ProjectApp::BalanceItem& row = *history.itemList.at(0);
    EXPECT_EQ(row.StatusLabel->Text(), ProjectApp::TranslatorTools::GetTranslate("processing"));
    EXPECT_EQ(row.GiftLabel->Text(), "$5");
    history.Close();

    const auto redemptions =
        server_->GetStore().Transact([](Server::StoreTx& tx) { return tx.AllRedemptions(std::nullopt); });
    ASSERT_EQ(redemptions.size(), 1u);
    Admin().SetStatus(redemptions[0].id, 1);
    history.Open();
    ASSERT_TRUE(PumpUntil([&] { return !history.recordList.empty() && history.recordList[0].status == 1; }));
    EXPECT_EQ(row.StatusLabel->Text(), ProjectApp::TranslatorTools::GetTranslate("succeed"));
    EXPECT_EQ(row.StatusLabel->color, ProjectApp::RewardUi::kMint);
}

// The operator's console in a real browser: the player's redemption approved there shows as
// succeeded in the game's history; another one rejected with a reason goes back to its balance; a
// form without its CSRF token changes nothing; markup in an e-mail stays text.
TEST_F(RewardsTest, ConsoleApprovalReachesTheHistoryAndARejectionRefunds) {
    ASSERT_NO_FATAL_FAILURE(Start(false, WithConsole(Packaged())));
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
        return server_->GetStore().Transact([](Server::StoreTx& tx) { return tx.AllRedemptions(std::nullopt); });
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
    EXPECT_EQ(history.itemList.at(0)->StatusLabel->Text(), ProjectApp::TranslatorTools::GetTranslate("succeed"));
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
    EXPECT_EQ(server_->GetStore().Transact([&](Server::StoreTx& tx) { return tx.FindAccount(otherUid); })->specCoinCents,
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
        return !server_->GetStore().Transact([](Server::StoreTx& tx) { return tx.LiveSamplesSince(0); }).empty();
    }));
    serverClock_->Advance(10'000);
    ASSERT_TRUE(browser.WaitFor([&] {
        return server_->GetStore().Transact([](Server::StoreTx& tx) { return tx.LiveSamplesSince(0); }).size() >= 2;
    }));
    browser.Go(ConsoleUrl(*server_, "/live"));
    ASSERT_TRUE(browser.WaitFor([&] {
        return browser.Script("return [...document.querySelectorAll('.chart')].every(c => +c.dataset.points > 0);") ==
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
    EXPECT_EQ(LastSent("C2S_redeem_spec_coin"), "");
    EXPECT_TRUE(window.IsOpen());

    // Other players used up today's redemptions of this amount in this country.
    const std::string period = "day:" + std::to_string(Server::ServerDay(serverClock_->NowSeconds(), 0));
    server_->GetStore().Transact(
        [&](Server::StoreTx& tx) { tx.AddCounter("redeem_limit_1_US", period, 50); });
    window.Close();
    hud->redeemPanel->OnCardClick(*ProjectApp::redeemConditionVOModel::Instance().GetVO(1));
    Advance(0.25f);
    ASSERT_TRUE(window.IsOpen());
    EXPECT_TRUE(window.CashOutGo->ActiveSelf()); // each open starts at the conditions
    window.OnCashOutClick();
    ASSERT_TRUE(PumpUntil([&] { return hud->commonWindow->IsOpen(); }));
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(window.todayRedeemTimes, 50);
}

TEST_F(RewardsTest, UnmetConditionBlinksItsHintThenExplains) {
    ASSERT_NO_FATAL_FAILURE(Start());
    hud->OpenGpCardCashOutWindow();
    hud->redeemPanel->OnCardClick(*ProjectApp::redeemConditionVOModel::Instance().GetVO(1));
    Advance(0.25f);
    auto& window = *hud->redeemWindow;
    ASSERT_TRUE(window.IsOpen());
    // No props used yet: the third condition is unmet and the button is greyed.
    EXPECT_TRUE(window.conditions[0]->IsFinish);
    EXPECT_TRUE(window.conditions[1]->IsFinish);
    EXPECT_FALSE(window.conditions[2]->IsFinish);
    EXPECT_EQ(window.conditions[2]->ProgressLabel->Text(), "(0/5)");
    EXPECT_EQ(window.cashOutImg->sprite, window.DisableRedeemSprite);

    window.OnCashOutClick();
    EXPECT_FALSE(window.CashOutBtn->interactable);
    std::vector<bool> shown;
    for (int i = 0; i < 10; ++i) {
        Advance(0.2f, 0.2f);
        shown.push_back(window.conditions[2]->HintImg->GameObject().ActiveSelf());
    }
    // Ticks every 0.4 s counting 4, 3, 2, 1, 0 left: shown on the odd counts, then the tips at 2 s.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true, true, false, false, true, true, false}));
    EXPECT_TRUE(window.CashOutBtn->interactable);
    EXPECT_TRUE(hud->tipsWindow->IsOpen());
    EXPECT_EQ(LastSent("C2S_get_counter"), "");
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
}

// Pictures of every window for a look at them (written next to the build).
TEST_F(RewardsTest, WindowsOffScreen) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const std::string uid = Quillon::App::UserInfo.userId;
    auto shot = [&](const std::string& name) {
        Advance(0.7f, 1.0f / 30);
        const std::string path = std::string(PINVALE_BINARY_DIR) + "/rewards_" + name + ".png";
        media->SaveScreenshot(path);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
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

} // namespace
} // namespace ServicesTest
