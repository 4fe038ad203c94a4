#pragma once
// The texture-name map: the texture pack keeps its assets under hidden names.
#include <map>
#include <string>

namespace Quillon {

struct ABDecryptMap {
    std::map<std::string, std::string> abDict;
    // Asset path -> the asset's name inside the texture pack.
    std::map<std::string, std::string> pathMapDict;
};

} // namespace Quillon
