#pragma once
// Reads the packaged app-info asset. A missing asset, malformed JSON, or a missing key or one of
// the wrong type raises an error: the launch has no defaults for these fields.
#include <string>

namespace QuillonPlugin {

class AppInfoParser {
public:
    static constexpr const char* AssetPath = "Preset/VersionMgr/AppInfo";

    static void InitAppInfoConst();
    // Fills AppInfoConst from the asset's text.
    static void Parse(const std::string& text);
    static void Init() { InitAppInfoConst(); }
    static void InitDefine() { InitAppInfoConst(); }
    static void AfterInitDefine() {}
};

} // namespace QuillonPlugin
