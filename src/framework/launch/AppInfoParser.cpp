/*
 * Turns the app-info JSON into the static AppInfoConst record in two stages: every field is
 * checked and read into a local, then all are stored. A failure at any key therefore leaves the
 * record as it was. InitAppInfoConst loads the text, hands it to Parse and logs it once it has
 * parsed.
 */
#include "framework/launch/AppInfoParser.h"

#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Runtime.h"
#include "framework/Exceptions.h"
#include "framework/launch/AppInfoConst.h"
#include "framework/log/LogUtil.h"

namespace QuillonPlugin {

namespace {

using nlohmann::json;

// The returned reference points into doc, so it is valid only while doc lives; Parse copies each
// value out at once. isType is one of the json type tests: for ChannelType, 2 passes
// is_number_integer, while 2.0 or "2" raises the error.
const json& Field(const json& doc, const char* key, bool (json::*isType)() const noexcept,
                  const char* typeName) {
    auto it = doc.find(key);
    if (it == doc.end())
        throw Quillon::FormatException(std::string("[AppInfo]missing key ") + key + " in " +
                                       AppInfoParser::AssetPath);
    if (!((*it).*isType)())
        throw Quillon::FormatException(std::string("[AppInfo]key ") + key + " is not " + typeName + " in " +
                                       AppInfoParser::AssetPath);
    return *it;
}

} // namespace

void AppInfoParser::Parse(const std::string& text) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw Quillon::FormatException(std::string("[AppInfo]malformed ") + AssetPath + ": " + e.what());
    }
    // Text such as [1] is valid JSON and passes the parse, yet has no keys to look up.
    if (!doc.is_object())
        throw Quillon::FormatException(std::string("[AppInfo]") + AssetPath + " is not an object");

    const std::string appName = Field(doc, "AppName", &json::is_string, "a string").get<std::string>();
    // The integer is narrowed to 32 bits, as the record's field is.
    const auto channelType = static_cast<std::int32_t>(
        Field(doc, "ChannelType", &json::is_number_integer, "an integer").get<std::int64_t>());
    const std::string channelName =
        Field(doc, "ChannelName", &json::is_string, "a string").get<std::string>();
    const bool isRelease = Field(doc, "IsRelease", &json::is_boolean, "a boolean").get<bool>();
    const std::string appVersion = Field(doc, "AppVersion", &json::is_string, "a string").get<std::string>();
    const std::int64_t bundleVersionCode =
        Field(doc, "BundleVersionCode", &json::is_number_integer, "an integer").get<std::int64_t>();

    AppInfoConst::AppName = appName;
    AppInfoConst::ChannelType = static_cast<ChannelType>(channelType);
    AppInfoConst::ChannelName = channelName;
    AppInfoConst::IsRelease = isRelease;
    AppInfoConst::AppVersion = appVersion;
    AppInfoConst::BundleVersionCode = bundleVersionCode;
}

void AppInfoParser::InitAppInfoConst() {
    const std::optional<std::string> text = Engine::Runtime::Current().GetResources().LoadText(AssetPath);
    // A missing asset raises InvalidOperationException, bad content FormatException, so a caller
    // can tell the two apart.
    if (!text) throw Quillon::InvalidOperationException(std::string("[AppInfo]missing asset ") + AssetPath);
    Parse(*text);
    Quillon::LogUtil::LogFormat("[AppInfo]AppInfo:\n{0}", *text);
}

} // namespace QuillonPlugin
