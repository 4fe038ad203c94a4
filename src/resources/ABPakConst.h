#pragma once
// How the asset folders are grouped into packs for the bundle mode.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace Quillon {

enum class ABBuildPakType : std::int32_t {
    OneShared = 0,           // every asset of the folder in one named shared pack
    Single_Group = 1,        // one pack per top folder
    Multi_Group = 2,         // one pack per first sub-folder
    Alone_ObjPath = 3,       // one pack per asset
    Alone_SecFolderPath = 4, // one pack per asset
};

struct ABPakConst {
    static constexpr const char* Shader = "Shader/";
    static constexpr const char* Material = "Material/";
    static constexpr const char* StaticFont = "StaticFont/";
    static constexpr const char* EffectLib = "EffectLib/";
    static constexpr const char* DynamicFont = "DynamicFont/";
    static constexpr const char* Anim = "Anim/";
    static constexpr const char* Atlas = "Atlas/";
    static constexpr const char* Data = "Data/";
    static constexpr const char* Module = "Module/";
    static constexpr const char* Prefab = "Prefab/";
    static constexpr const char* Audio = "Audio/";
    static constexpr const char* Sprite = "Sprite/";
    static constexpr const char* Texture = "Texture/";
    static constexpr const char* Video = "Video/";
    static constexpr const char* Effect = "Effect/";
    static constexpr const char* Frames = "Frames/";
    static constexpr const char* Skeleton = "Skeleton/";

    static constexpr const char* StaticSharedPak = "shared/staticshared";
    static constexpr const char* EffectLibSharedPak = "shared/effectlibshared";

    // Builds the two tables below (start-up); calling it again rebuilds them.
    static void Init();

    static inline std::unordered_map<std::string, ABBuildPakType> pakTypeDict;
    // The pack of each OneShared folder.
    static inline std::unordered_map<std::string, std::string> sharedPakNameDict;
};

} // namespace Quillon
