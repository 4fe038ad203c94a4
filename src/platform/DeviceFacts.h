#pragma once
// What the desktop knows about itself, read once: the language from the locale environment, the
// maker and model from the firmware tables when the machine exposes them, the OS from os-release
// and uname. Every source is injectable so that tests can stand up a fake machine.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Platform {

struct KernelInfo {
    std::string sysname;
    std::string release;
    std::string machine;

    static KernelInfo FromUname();
};

struct FactSources {
    // Root that /etc, /usr/lib and /sys are read under.
    std::filesystem::path root = "/";
    std::function<const char*(const char*)> getEnv;
    KernelInfo kernel;

    // The running machine.
    static FactSources Host();
};

struct DeviceFacts {
    std::string lang;          // language_REGION, or just the language
    std::string manufacturer;  // firmware vendor, else the distribution's id
    std::string model;         // firmware product name, else the processor architecture
    std::string osVersion;     // distribution and kernel
    std::int32_t apiLevel = 0; // kernel major * 100 + minor: grows with the kernel interface

    static DeviceFacts Read(const FactSources& sources);
};

// "en_US.UTF-8@euro" -> "en_US"; "C", "POSIX" and empty texts name no language and give "".
std::string LangTagFromLocale(std::string_view locale);
// The message language as the C library picks it: LC_ALL, then LC_MESSAGES, then LANG. Falls back
// to "en_US" when none of them names a language.
std::string LangFromEnvironment(const std::function<const char*(const char*)>& getEnv);
// KEY=VALUE lines; values may be quoted, with backslash escapes inside double quotes.
std::map<std::string, std::string> ParseOsRelease(std::string_view text);
// "6.1.0-18-amd64" -> 601; 0 when the text does not start with major.minor.
std::int32_t KernelApiLevel(std::string_view release);

} // namespace Platform
