/*
 * Turns an asset path into a pack file name by looking up its top folder in ABPakConst's tables.
 */
#include "resources/ABPakUtil.h"

#include "framework/launch/AppConst.h"
#include "resources/ABPakConst.h"

namespace Quillon {

std::string ABPakUtil::GetABPak(const std::string& assetPath) {
    auto slash = assetPath.find('/');
    if (slash == std::string::npos) return {};
    // The slash stays on, since the table keys end with one.
    const std::string top = assetPath.substr(0, slash + 1);
    auto type = ABPakConst::pakTypeDict.find(top);
    if (type == ABPakConst::pakTypeDict.end()) return {};
    std::string pak;
    switch (type->second) {
    case ABBuildPakType::OneShared:
        pak = ABPakConst::sharedPakNameDict.at(top);
        break;
    case ABBuildPakType::Single_Group:
        // For "DynamicFont/x" this gives "DynamicFont/DynamicFont", the folder's name without its
        // slash repeated inside the folder.
        pak = top + top.substr(0, top.size() - 1);
        break;
    case ABBuildPakType::Multi_Group: {
        auto second = assetPath.find('/', slash + 1);
        // An asset lying directly in the top folder, such as "Data/x", has no second slash and
        // becomes its own pack.
        pak = second == std::string::npos ? assetPath : assetPath.substr(0, second);
        break;
    }
    case ABBuildPakType::Alone_ObjPath:
    case ABBuildPakType::Alone_SecFolderPath:
        pak = assetPath;
        break;
    }
    return pak + AppConst::ABExtName;
}

std::string ABPakUtil::GetAssetName(const std::string& assetPath) {
    auto slash = assetPath.rfind('/');
    return slash == std::string::npos ? assetPath : assetPath.substr(slash + 1);
}

} // namespace Quillon
