#include "platform/DeviceFacts.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <sstream>

#include "engine/FileIO.h"

namespace Platform {

namespace {

constexpr std::string_view kFallbackLang = "en_US";

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// A missing or unreadable fact file reads as empty.
std::string ReadSmallFile(const std::filesystem::path& path) {
    return Engine::FileIO::ReadAll(path).value_or("");
}

std::string Unquote(std::string_view value) {
    // Single-quoted values are taken literally; only the double-quoted form goes through the
    // escape loop below. A value with an unmatched quote is returned unchanged, quote included.
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return std::string(value.substr(1, value.size() - 2));
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // A backslash is dropped and the character after it kept, so "a\"b" in double quotes gives
        // a"b. The i + 2 bound stops the skip from landing on the closing quote, so a backslash
        // just before it stays as text.
        if (value[i] == '\\' && i + 2 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

} // namespace

KernelInfo KernelInfo::FromUname() {
    utsname name{};
    // On failure all three strings stay empty, which Read treats as an unknown kernel.
    if (uname(&name) != 0) return {};
    return {name.sysname, name.release, name.machine};
}

FactSources FactSources::Host() {
    FactSources sources;
    sources.getEnv = [](const char* key) { return std::getenv(key); };
    sources.kernel = KernelInfo::FromUname();
    return sources;
}

std::string LangTagFromLocale(std::string_view locale) {
    const auto end = locale.find_first_of(".@");
    std::string tag = Trim(locale.substr(0, end));
    if (tag == "C" || tag == "POSIX") return {};
    return tag;
}

std::string LangFromEnvironment(const std::function<const char*(const char*)>& getEnv) {
    for (const char* key : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getEnv ? getEnv(key) : nullptr;
        if (value == nullptr || *value == '\0') continue;
        // The first variable that is set decides, even when it names the C locale.
        const std::string tag = LangTagFromLocale(value);
        return tag.empty() ? std::string(kFallbackLang) : tag;
    }
    return std::string(kFallbackLang);
}

std::map<std::string, std::string> ParseOsRelease(std::string_view text) {
    std::map<std::string, std::string> fields;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        const auto eq = trimmed.find('=');
        // A line with no "=" or with nothing before it has no key and is skipped. If a key appears
        // twice, the later line wins.
        if (eq == std::string::npos || eq == 0) continue;
        fields[trimmed.substr(0, eq)] = Unquote(std::string_view(trimmed).substr(eq + 1));
    }
    return fields;
}

std::int32_t KernelApiLevel(std::string_view release) {
    int major = 0;
    int minor = 0;
    std::size_t i = 0;
    const auto number = [&](int& out) {
        const std::size_t start = i;
        // Six digits at most keeps major * 100 + minor inside an int. A longer major number leaves
        // a digit where the "." must be, so the result is 0.
        while (i < release.size() && release[i] >= '0' && release[i] <= '9' && i - start < 6)
            out = out * 10 + (release[i++] - '0');
        return i > start;
    };
    // The checks run left to right and share i: for "5.15.0", number reads 5, i++ steps over the
    // dot, and number then reads 15, giving 515.
    if (!number(major) || i >= release.size() || release[i++] != '.' || !number(minor)) return 0;
    return major * 100 + minor;
}

DeviceFacts DeviceFacts::Read(const FactSources& sources) {
    DeviceFacts facts;
    facts.lang = LangFromEnvironment(sources.getEnv);

    std::string osText = ReadSmallFile(sources.root / "etc/os-release");
    // The copy under usr/lib is read only when the one under etc is missing or empty; the two are
    // not merged.
    if (osText.empty()) osText = ReadSmallFile(sources.root / "usr/lib/os-release");
    const auto os = ParseOsRelease(osText);
    const auto field = [&os](const char* key) {
        auto it = os.find(key);
        return it == os.end() ? std::string() : it->second;
    };

    const auto dmi = sources.root / "sys/class/dmi/id";
    facts.manufacturer = Trim(ReadSmallFile(dmi / "sys_vendor"));
    if (facts.manufacturer.empty()) facts.manufacturer = field("ID");
    if (facts.manufacturer.empty()) facts.manufacturer = "linux";
    facts.model = Trim(ReadSmallFile(dmi / "product_name"));
    if (facts.model.empty()) facts.model = sources.kernel.machine;

    std::string distro = field("PRETTY_NAME");
    // Trim removes the joining space when either field is absent, so two missing fields give an
    // empty text.
    if (distro.empty()) distro = Trim(field("NAME") + " " + field("VERSION_ID"));
    std::string kernel = Trim(sources.kernel.sysname + " " + sources.kernel.release);
    facts.osVersion = distro.empty() ? kernel : kernel.empty() ? distro : distro + "; " + kernel;
    facts.apiLevel = KernelApiLevel(sources.kernel.release);
    return facts;
}

} // namespace Platform
