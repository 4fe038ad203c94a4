/*
 * Runs the config tool in-process through its command-line entry point, with real files in a
 * scratch folder, and judges it by exit code, captured streams and files left behind. A fixture
 * makes the folder with two settings files that differ in their key, and its `Run` helper stands
 * in for the shell. One test encrypts and decrypts the packaged tables and has the openssl program
 * read the same document. The others cover output without a target file and a list of failing
 * inputs, which must leave an existing target as it was.
 */
#include "tools/config/ConfigTool.h"
#include "support/Hex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

using TestSupport::Hex;

class ConfigToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test processes that run at the same time out of each other's
        // folder, which `TearDown` deletes whole.
        dir = fs::temp_directory_path() / ("pinvale-config-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        settings = dir / "settings.toml";
        Write(settings, "[project]\naes_key = \"0123456789abcdef\"\naes_iv = \"fedcba9876543210\"\n");
        // Differs from the good settings only in the last character of the key, so the file parses
        // and the failure has to come from decrypting.
        Write(dir / "wrong.toml",
              "[project]\naes_key = \"0123456789abcdeX\"\naes_iv = \"fedcba9876543210\"\n");
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(std::vector<std::string> args) {
        // The first element takes the place of the program name, as in a real `argv`. The pointers
        // borrow from `args`, which lives until the call returns.
        std::vector<const char*> argv{"pinvale-config"};
        for (auto& a : args)
            argv.push_back(a.c_str());
        return Tools::RunConfigTool(static_cast<int>(argv.size()), argv.data(), out, err);
    }

    fs::path dir, settings;
    std::ostringstream out, err;
};

TEST_F(ConfigToolTest, PackagedTablesRoundTripAndAgreeWithOpenssl) {
    const fs::path source = fs::path(PINVALE_SOURCE_ASSETS) / "config" / "config.json";
    const fs::path doc = dir / "doc.bytes", back = dir / "back.json";
    ASSERT_EQ(Run({"--settings", settings.string(), "encrypt", source.string(), doc.string()}), 0)
        << err.str();
    ASSERT_EQ(Run({"decrypt", doc.string(), back.string(), "--settings", settings.string()}), 0) << err.str();
    EXPECT_EQ(Read(back), Read(source));

    // An independent AES implementation must read the document the same way.
    const fs::path plain = dir / "openssl.out";
    // With `-nopad` openssl leaves the padding in its output instead of checking and removing it,
    // and `-a -A` reads Base64 written as one line.
    const std::string cmd = "openssl enc -d -aes-128-cbc -nopad -a -A -K " + Hex("0123456789abcdef") +
                            " -iv " + Hex("fedcba9876543210") + " -in '" + doc.string() + "' -out '" +
                            plain.string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "openssl command line not available";
    std::string fromOpenssl = Read(plain);
    // If the text had no other character, `find_last_not_of` would give `npos`, and adding 1 wraps
    // to 0, so the whole string would be erased.
    fromOpenssl.erase(fromOpenssl.find_last_not_of('\0') + 1); // zero padding
    EXPECT_EQ(fromOpenssl, Read(source));
}

TEST_F(ConfigToolTest, DecryptWithoutOutputWritesToStdout) {
    Write(dir / "t.json", R"({"propLimit":[{"id":1,"propCount":0,"propLimit":3}]})");
    ASSERT_EQ(
        Run({"--settings", settings.string(), "encrypt", (dir / "t.json").string(), (dir / "d").string()}),
        0);
    ASSERT_EQ(Run({"--settings", settings.string(), "decrypt", (dir / "d").string()}), 0);
    // The document comes back in its compact form, followed by a newline.
    EXPECT_EQ(out.str(), "{\"propLimit\":[{\"id\":1,\"propCount\":0,\"propLimit\":3}]}\n");
}

TEST_F(ConfigToolTest, BadInputIsAnErrorAndLeavesNoOutput) {
    Write(dir / "good.json", R"({"gpCard2":[{"id":1}]})");
    ASSERT_EQ(Run({"--settings", settings.string(), "encrypt", (dir / "good.json").string(),
                   (dir / "good").string()}),
              0);
    const std::string good = Read(dir / "good");
    // Four Base64 characters carry at most three bytes, so what remains cannot be a multiple of
    // the 16-byte AES block.
    Write(dir / "truncated", good.substr(0, good.size() - 4)); // still Base64, no longer whole blocks
    Write(dir / "notbase64", "@@@@" + good.substr(4));
    Write(dir / "malformed.json", R"({"gpCard2":[{"id":1})");
    Write(dir / "notables.json", R"({"gpCard2":{"id":1}})");

    struct Case {
        const char* name;
        std::string settingsFile, verb, input;
    };
    const std::vector<Case> cases = {
        {"wrong key", (dir / "wrong.toml").string(), "decrypt", (dir / "good").string()},
        {"damaged document", settings.string(), "decrypt", (dir / "truncated").string()},
        {"bad Base64", settings.string(), "decrypt", (dir / "notbase64").string()},
        {"malformed JSON", settings.string(), "encrypt", (dir / "malformed.json").string()},
        {"table not an array", settings.string(), "encrypt", (dir / "notables.json").string()},
        {"missing input", settings.string(), "decrypt", (dir / "absent").string()},
        {"missing settings", (dir / "absent.toml").string(), "decrypt", (dir / "good").string()},
    };
    for (const auto& c : cases) {
        const fs::path target = dir / "target";
        // Refilled for each case, so a run that emptied or replaced its target before failing
        // shows up in the comparison below.
        Write(target, "previous");
        // The stream is shared by all runs of a test. Without clearing it, the message of an
        // earlier case would satisfy the check for this one.
        err.str("");
        EXPECT_EQ(Run({"--settings", c.settingsFile, c.verb, c.input, target.string()}), 1) << c.name;
        EXPECT_FALSE(err.str().empty()) << c.name;
        EXPECT_EQ(Read(target), "previous") << c.name;
        // A failed run must also clear up after itself: no file with `.tmp-` in its path may
        // remain beside the target.
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << c.name;
    }
}

} // namespace
