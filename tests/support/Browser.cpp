/*
 * Runs a headless Chromium through a chromedriver child process, talking to it in JSON over HTTP
 * on a loopback port. The constructor forks the driver, waits until it reports ready, opens a
 * session and sizes the viewport; after that the page methods turn into requests under that
 * session's id, sent by Call. Call turns error answers into exceptions, which the polling code
 * catches where a failure only means "not yet". Close undoes the start in reverse and serves both
 * the destructor and a failed start.
 */
#include "support/Browser.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace TestSupport {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Json = nlohmann::json;

namespace {

constexpr const char* kChromium = "/usr/bin/chromium";
constexpr const char* kDriver = "/usr/bin/chromedriver";
// The key under which WebDriver wraps an element's id in its answers; Find reads the id from it.
constexpr const char* kElement = "element-6066-11e4-a52e-4f735466cecf";

// Binding port 0 lets the kernel pick an unused port. The acceptor closes on return, which leaves
// the number for chromedriver to bind.
uint16_t FreePort() {
    net::io_context ioc;
    tcp::acceptor a(ioc, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0));
    return a.local_endpoint().port();
}

void Pause(int ms) {
    pollfd none{-1, 0, 0};
    poll(&none, 0, ms); // waiting on another process, not for game time
}

// Gathers 6 bits per character and emits a byte whenever 8 are there; bits counts from -8, so it
// is the shift for the next byte once it reaches 0. For "TWFu", T (19) and W (22) make 1238 with
// bits at 4, and 1238 >> 4 is 77, 'M'. Characters outside the alphabet, such as '=' padding and
// line breaks, are skipped.
std::string Base64Decode(const std::string& in) {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int value = 0, bits = -8;
    for (char c : in) {
        auto at = chars.find(c);
        if (at == std::string::npos) continue;
        value = (value << 6) + static_cast<int>(at);
        bits += 6;
        if (bits >= 0) {
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return out;
}

} // namespace

Browser::Browser(int width, int height) {
    // Checked before anything is created, so a missing program gives an install hint at once and
    // leaves nothing to clean up.
    for (const char* file : {kChromium, kDriver})
        if (access(file, X_OK) != 0)
            throw std::runtime_error(
                std::string("the browser test needs ") + file +
                " (Debian packages chromium and chromium-driver; scripts/install-deps.sh "
                "installs them)");
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // literal's pointer.
    char folder[] = "/tmp/pinvale-browser-XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("no folder for the browser profile");
    profile_ = folder;
    port_ = FreePort();
    driver_ = fork();
    if (driver_ == 0) {
        int log = open((profile_ / "chromedriver.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        // Keeps the driver from holding on to files and sockets the test process has open; its
        // output is already on descriptors 1 and 2.
        closefrom(3);
        std::string port = "--port=" + std::to_string(port_);
        execl(kDriver, kDriver, port.c_str(), nullptr);
        // Reached only when execl fails. _exit ends the child without running the test process's
        // exit handlers or flushing its copied buffers.
        _exit(127);
    }
    // Reads the log before Close, which deletes the folder it lies in. Close is called here
    // because a constructor that throws never gets its destructor run.
    auto fail = [&](const std::string& why) {
        std::ifstream in(profile_ / "chromedriver.log");
        std::string log((std::istreambuf_iterator<char>(in)), {});
        Close();
        throw std::runtime_error("the browser could not start: " + why + "\nchromedriver log:\n" + log);
    };
    bool ready = false;
    // Connections are refused until the driver listens, so exceptions here just mean another try:
    // 200 of them with 50 ms between, about 10 seconds of pauses.
    for (int i = 0; i < 200 && !ready; ++i) {
        try {
            ready = Call("GET", "/status")["value"]["ready"] == true;
        } catch (const std::exception&) {
        }
        if (!ready) Pause(50);
    }
    if (!ready) fail("chromedriver did not answer on port " + std::to_string(port_));

    Json args = {"--headless",
                 "--disable-gpu",
                 "--disable-quic",
                 "--no-first-run",
                 "--disable-background-networking",
                 "--disable-component-update",
                 "--disable-sync",
                 "--disable-dev-shm-usage",
                 "--user-data-dir=" + (profile_ / "profile").string(),
                 "--window-size=" + std::to_string(width) + "," + std::to_string(height)};
    // Chromium refuses to run as root with its sandbox; as any other user it keeps it.
    if (geteuid() == 0) args.push_back("--no-sandbox");
    Json caps = {
        {"capabilities",
         {{"alwaysMatch",
           {{"browserName", "chrome"}, {"goog:chromeOptions", {{"binary", kChromium}, {"args", args}}}}}}}};
    Json answer;
    try {
        answer = Call("POST", "/session", caps);
    } catch (const std::exception& e) {
        fail(e.what());
    }
    if (!answer["value"].contains("sessionId")) fail(answer.dump());
    session_ = answer["value"]["sessionId"];
    // The viewport itself 1280 x 800, whatever the window's borders take.
    Json size = Script("return [window.innerWidth, window.innerHeight];");
    // Adds what the viewport lacks to the outer size. If a window 800 high shows 660 of page and
    // 800 is wanted, the new height is 800 + 800 - 660 = 940.
    Json rect = Call("GET", "/session/" + session_ + "/window/rect")["value"];
    int w = rect["width"].get<int>() + width - size[0].get<int>();
    int h = rect["height"].get<int>() + height - size[1].get<int>();
    Call("POST", "/session/" + session_ + "/window/rect", {{"width", w}, {"height", h}});
}

Browser::~Browser() {
    Close();
}

// The session goes first, while the driver can still answer, and the folder last, once the driver
// has ended. Each part resets its field, so a second call or a half-finished start does only what
// is left.
void Browser::Close() {
    if (!session_.empty()) {
        try {
            Call("DELETE", "/session/" + session_);
        } catch (const std::exception&) {
        }
        session_.clear();
    }
    // Without a child driver_ is -1, and kill(-1, ...) would signal every process this user may
    // signal.
    if (driver_ > 0) {
        kill(driver_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && waitpid(driver_, &status, WNOHANG) == 0; ++i)
            Pause(50);
        // Still 0 only if the driver outlived the 5 seconds of pauses; had the loop reaped it,
        // waitpid would now give -1 and no SIGKILL follows.
        if (waitpid(driver_, &status, WNOHANG) == 0) {
            kill(driver_, SIGKILL);
            waitpid(driver_, &status, 0);
        }
        driver_ = -1;
    }
    if (!profile_.empty()) {
        std::error_code ec;
        // The error_code overload reports failures instead of throwing, as this also runs in the
        // destructor.
        std::filesystem::remove_all(profile_, ec);
        profile_.clear();
    }
}

Json Browser::Call(const std::string& method, const std::string& path, const Json& body) {
    net::io_context ioc;
    beast::tcp_stream stream(ioc);
    stream.expires_after(std::chrono::seconds(30));
    stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port_));
    http::request<http::string_body> req{http::string_to_verb(method), path, 11};
    req.set(http::field::host, "127.0.0.1");
    // A null body sends none at all, so commands without parameters pass Json::object() to send
    // "{}".
    if (!body.is_null()) {
        req.set(http::field::content_type, "application/json");
        req.body() = body.dump();
    }
    req.prepare_payload();
    http::write(stream, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(stream, buffer, res);
    Json answer = Json::parse(res.body());
    if (res.result_int() >= 400)
        throw std::runtime_error("WebDriver " + method + " " + path + ": " + answer["value"].dump());
    return answer;
}

void Browser::Go(const std::string& url) {
    Call("POST", "/session/" + session_ + "/url", {{"url", url}});
}
std::string Browser::Url() {
    return Call("GET", "/session/" + session_ + "/url")["value"];
}
std::string Browser::Title() {
    return Call("GET", "/session/" + session_ + "/title")["value"];
}
std::string Browser::Find(const std::string& css) {
    return Call("POST", "/session/" + session_ + "/element",
                {{"using", "css selector"}, {"value", css}})["value"][kElement];
}
bool Browser::Exists(const std::string& css) {
    // Asks for the plural "elements", which answers an empty list when nothing matches, where
    // Find's request is an error.
    return !Call("POST", "/session/" + session_ + "/elements",
                 {{"using", "css selector"}, {"value", css}})["value"]
                .empty();
}
std::string Browser::Text(const std::string& css) {
    return Call("GET", "/session/" + session_ + "/element/" + Find(css) + "/text")["value"];
}
void Browser::Click(const std::string& css) {
    // A mark on the page that the next document does not have.
    Script("window.pinvaleOldPage = true;");
    // The old page may still be "complete" just after the click, so the wait also needs the mark
    // to be gone. A click that loads no new document keeps the mark and ends in the exception
    // after WaitFor's default 10 seconds.
    Call("POST", "/session/" + session_ + "/element/" + Find(css) + "/click", Json::object());
    if (!WaitFor([&] {
            try {
                return Script("return !window.pinvaleOldPage && document.readyState === 'complete';") == true;
            } catch (const std::runtime_error&) {
                return false; // between two pages
            }
        }))
        throw std::runtime_error("clicking " + css + " loaded no page");
}
void Browser::Type(const std::string& css, const std::string& text) {
    // Looked up once, so that clearing and typing reach the same element.
    const std::string id = Find(css);
    Call("POST", "/session/" + session_ + "/element/" + id + "/clear", Json::object());
    Call("POST", "/session/" + session_ + "/element/" + id + "/value", {{"text", text}});
}
Json Browser::Script(const std::string& script, const Json& arguments) {
    return Call("POST", "/session/" + session_ + "/execute/sync",
                {{"script", script}, {"args", arguments}})["value"];
}
void Browser::Screenshot(const std::filesystem::path& file) {
    std::string png = Base64Decode(Call("GET", "/session/" + session_ + "/screenshot")["value"]);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << png;
}
bool Browser::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Asked before the clock is checked, so done runs at least once even with a zero timeout;
        // whatever it throws goes to the caller.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        Pause(50);
    }
}

} // namespace TestSupport
