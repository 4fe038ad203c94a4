/*
 * Checks how language, system name, API level, maker and model are worked out from plain inputs.
 * The first three tests call the parsing functions directly with an environment lookup, os-release
 * text or a kernel release string. The FakeMachine tests build a small directory tree and pass it
 * through DeviceFacts::Read, with root, environment and kernel names all set by the fixture, so
 * that the expected values do not depend on the host.
 */
#include "platform/DeviceFacts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using Platform::DeviceFacts;
using Platform::FactSources;

// The map sits behind a shared_ptr because the returned lambda may be copied: the c_str() pointers
// it hands out stay valid while one copy lives. An unset name gives nullptr, as getenv does, but a
// name set to "" gives a non-null empty string.
auto EnvOf(std::map<std::string, std::string> values) {
    auto shared = std::make_shared<std::map<std::string, std::string>>(std::move(values));
    return [shared](const char* key) -> const char* {
        auto it = shared->find(key);
        return it == shared->end() ? nullptr : it->second.c_str();
    };
}

TEST(DeviceFactsTest, LanguageFollowsTheLocaleVariablesInTheirPrecedence) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string lang;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG. An empty LC_ALL counts as unset, so the second
    // row falls through to LANG, and pt_BR.UTF-8@latin is cut to pt_BR. POSIX in LC_ALL gives
    // en_US without trying the de_DE in LANG.
    const Case cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, "de_DE"},
        {{{"LANG", "pt_BR.UTF-8@latin"}, {"LC_ALL", ""}}, "pt_BR"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, "fr_FR"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ja_JP.eucJP"}}, "ja_JP"},
        {{{"LANG", "es"}}, "es"},
        {{{"LANG", "C.UTF-8"}}, "en_US"},
        {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}}, "en_US"},
        {{}, "en_US"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::LangFromEnvironment(EnvOf(c.env)), c.lang);
}

TEST(DeviceFactsTest, OsReleaseValuesMayBeQuoted) {
    const auto fields = Platform::ParseOsRelease("# comment\n"
                                                 "NAME=\"Debian GNU/Linux\"\n"
                                                 "ID=debian\n"
                                                 "VERSION='12 (bookworm)'\n"
                                                 "PRETTY_NAME=\"Say \\\"hi\\\"\"\n"
                                                 "broken line\n");
    EXPECT_EQ(fields.at("NAME"), "Debian GNU/Linux");
    EXPECT_EQ(fields.at("ID"), "debian");
    EXPECT_EQ(fields.at("VERSION"), "12 (bookworm)");
    EXPECT_EQ(fields.at("PRETTY_NAME"), "Say \"hi\"");
    // Six lines give four fields: the comment and the line without an equals sign are skipped
    // without an error.
    EXPECT_EQ(fields.size(), 4u);
}

TEST(DeviceFactsTest, KernelApiLevelReadsMajorAndMinor) {
    // The level is major * 100 + minor, so 6.1 gives 601 and 6.18 gives 618. A release without a
    // minor number gives 0, not 500.
    EXPECT_EQ(Platform::KernelApiLevel("6.1.0-18-amd64"), 601);
    EXPECT_EQ(Platform::KernelApiLevel("6.18.44-fc"), 618);
    EXPECT_EQ(Platform::KernelApiLevel("5"), 0);
    EXPECT_EQ(Platform::KernelApiLevel(""), 0);
}

class FakeMachine : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("pinvale-facts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same seed and test name may have left behind.
        std::filesystem::remove_all(root);
        Write("etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n");
        sources.root = root;
        sources.getEnv = EnvOf({{"LANG", "en_GB.UTF-8"}});
        sources.kernel = {"Linux", "6.1.0-18-amd64", "x86_64"};
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }

    std::filesystem::path root;
    FactSources sources;
};

TEST_F(FakeMachine, FirmwareNamesTheMakerAndModelWhenPresent) {
    Write("sys/class/dmi/id/sys_vendor", "Framework\n");
    Write("sys/class/dmi/id/product_name", "Laptop 13\n");
    const auto facts = DeviceFacts::Read(sources);
    EXPECT_EQ(facts.lang, "en_GB");
    EXPECT_EQ(facts.manufacturer, "Framework");
    EXPECT_EQ(facts.model, "Laptop 13");
    EXPECT_EQ(facts.osVersion, "Debian GNU/Linux 12 (bookworm); Linux 6.1.0-18-amd64");
    EXPECT_EQ(facts.apiLevel, 601);
}

TEST_F(FakeMachine, WithoutFirmwareTablesTheDistributionAndArchitectureStandIn) {
    // With no os-release under etc, the one under usr/lib is read. It has no PRETTY_NAME, so NAME
    // and VERSION_ID are joined into "Fedora 40". No DMI files are written here, so ID stands in
    // for the maker and the kernel's third string for the model.
    std::filesystem::remove(root / "etc/os-release");
    Write("usr/lib/os-release", "NAME=Fedora\nVERSION_ID=40\nID=fedora\n");
    const auto facts = DeviceFacts::Read(sources);
    EXPECT_EQ(facts.manufacturer, "fedora");
    EXPECT_EQ(facts.model, "x86_64");
    EXPECT_EQ(facts.osVersion, "Fedora 40; Linux 6.1.0-18-amd64");
}

} // namespace
