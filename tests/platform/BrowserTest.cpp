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
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "", "HTTPS//x", "/usr/bin/xterm"})
        EXPECT_FALSE(Platform::Browser::Open(refused)) << refused;
    Platform::Browser::SetOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.example.com/", "http://127.0.0.1:8080/x"}));
}

} // namespace
