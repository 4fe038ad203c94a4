/*
 * Checks which addresses Browser passes on to the system. Each test replaces the opener with a
 * recorder, so nothing is really launched, then compares both the return values and the recorded
 * list. The default opener is put back before the recording vector goes out of scope, because the
 * recorder holds a reference to it.
 */
#include "platform/Browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BrowserTest, OnlyWebAddressesReachTheBrowser) {
    std::vector<std::string> opened;
    Platform::Browser::SetOpener([&](const std::string& url) { opened.push_back(url); });
    EXPECT_TRUE(Platform::Browser::Open("https://www.example.com/"));
    EXPECT_TRUE(Platform::Browser::Open("http://127.0.0.1:8080/x"));
    // The list holds other schemes, an empty string, a scheme without its colon and a plain path;
    // none may reach the opener.
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "", "HTTPS//x", "/usr/bin/xterm"})
        EXPECT_FALSE(Platform::Browser::Open(refused)) << refused;
    Platform::Browser::SetOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.example.com/", "http://127.0.0.1:8080/x"}));
}

TEST(BrowserTest, StoreLinksOpenTheStorePageOfAPlainAppId) {
    std::vector<std::string> opened;
    Platform::Browser::SetOpener([&](const std::string& url) { opened.push_back(url); });
    // A market link is rewritten to the store's web page with the same id, while an https link
    // passes unchanged.
    EXPECT_TRUE(Platform::Browser::OpenStoreLink("market://details?id=com.nuvotaro.pinvale"));
    EXPECT_TRUE(Platform::Browser::OpenStoreLink("https://go.pinvale.net/rate"));
    // Refused are an empty id, an extra parameter, a different market action, an id with path
    // characters and a file address.
    for (const char* refused : {"market://details?id=", "market://details?id=a&b=c", "market://search?q=x",
                                "market://details?id=x/../../etc", "file:///x"})
        EXPECT_FALSE(Platform::Browser::OpenStoreLink(refused)) << refused;
    Platform::Browser::SetOpener(nullptr);
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.nuvotaro.pinvale",
                                        "https://go.pinvale.net/rate"}));
}

} // namespace
