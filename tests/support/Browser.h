#pragma once
// A real browser for the tests: Debian's chromium, headless, driven through chromedriver's
// WebDriver protocol. Started fresh (its own profile folder) per instance and ended with it. When
// the browser cannot start, the constructor throws saying why: a test never skips for lack of it.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

namespace TestSupport {

class Browser {
public:
    // A window of `width` x `height` CSS pixels.
    explicit Browser(int width = 1280, int height = 800);
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    void Go(const std::string& url);
    std::string Url();
    std::string Title();
    // The WebDriver id of the first element matching `css`; throws when there is none.
    std::string Find(const std::string& css);
    bool Exists(const std::string& css);
    std::string Text(const std::string& css);
    // Clicks (a link or a form's button) and waits for the page that loads; throws when none does.
    void Click(const std::string& css);
    void Type(const std::string& css, const std::string& text);
    // Runs `script` (a function body; `arguments` as given) in the page; its return value.
    nlohmann::json Script(const std::string& script,
                          const nlohmann::json& arguments = nlohmann::json::array());
    // A PNG of the page as shown.
    void Screenshot(const std::filesystem::path& file);
    // Asks `done` every 50 ms until it holds or `timeout` passes; its last answer.
    bool WaitFor(const std::function<bool()>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    void Close();
    nlohmann::json Call(const std::string& method, const std::string& path,
                        const nlohmann::json& body = nullptr);

    pid_t driver_ = -1;
    uint16_t port_ = 0;
    std::filesystem::path profile_;
    std::string session_;
};

} // namespace TestSupport
