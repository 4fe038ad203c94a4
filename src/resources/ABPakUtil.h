#pragma once
#include <string>

namespace Quillon {

struct ABPakUtil {
    // The pack file holding an asset ("Atlas/common/x" -> "Atlas/common.bytes"), or an empty text
    // when the asset's top folder belongs to no pack. Needs ABPakConst::Init().
    static std::string GetABPak(const std::string& assetPath);
    // The text after the last "/".
    static std::string GetAssetName(const std::string& assetPath);
};

} // namespace Quillon
