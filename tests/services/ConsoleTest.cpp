// The console's login in a real browser: wrong passwords wait longer each time and lock the
// operator after five; the lock ends on its own; logging out ends the session.
#include "ConsoleBrowser.h"

namespace ServicesTest {
namespace {

class ConsoleTest : public ServicesFixture {};

TEST_F(ConsoleTest, FiveWrongPasswordsLockUntilTheLockEnds) {
    StartServer(WithConsole(Packaged()));
    Server::Admin(server_->GetStore(), *serverClock_, 0).SetOperator(kOperator, kOperatorPassword);
    TestSupport::Browser browser;
    browser.Go(ConsoleUrl(*server_, "/login"));

    const int64_t pausesMs[] = {1000, 2000, 4000, 8000};
    for (int attempt = 1; attempt <= 5; ++attempt) {
        TypeLogin(browser, kOperator, "wrong password " + std::to_string(attempt));
        const std::string message = browser.Text(".flash");
        EXPECT_NE(message.find("Wrong name or password."), std::string::npos) << attempt << ": " << message;
        if (attempt == 1) {
            // At once again: refused before the password is looked at.
            TypeLogin(browser, kOperator, kOperatorPassword);
            EXPECT_NE(browser.Text(".flash").find("wait 1 s"), std::string::npos) << browser.Text(".flash");
        }
        if (attempt < 5) serverClock_->Advance(pausesMs[attempt - 1]);
    }
    EXPECT_NE(browser.Text(".flash").find("locked for 15 min"), std::string::npos);
    Shot(browser, "login-locked");

    // The right password does not open a locked operator, nor does an unknown name say more.
    serverClock_->Advance(60'000);
    TypeLogin(browser, kOperator, kOperatorPassword);
    EXPECT_NE(browser.Text(".flash").find("locked"), std::string::npos);
    TypeLogin(browser, "nobody", kOperatorPassword);
    EXPECT_EQ(browser.Text(".flash"), "Wrong name or password.");

    serverClock_->Advance(15 * 60'000);
    TypeLogin(browser, kOperator, kOperatorPassword);
    ASSERT_TRUE(browser.Exists("#logout")) << browser.Text("body");

    browser.Go(ConsoleUrl(*server_, "/audit"));
    const std::string audit = browser.Text("#audit");
    EXPECT_NE(audit.find("locked"), std::string::npos);
    EXPECT_NE(audit.find("login refused"), std::string::npos);

    browser.Click("#logout");
    EXPECT_TRUE(browser.Exists("#login"));
    browser.Go(ConsoleUrl(*server_, "/redemptions"));
    EXPECT_TRUE(browser.Exists("#login")) << "the session outlived the logout";
}

} // namespace
} // namespace ServicesTest
