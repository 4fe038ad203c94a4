#include "resources/ABPakConst.h"

namespace Quillon {

// Clearing first lets a second call rebuild the tables without leftovers. Each OneShared folder
// needs an entry in both: ABPakUtil::GetABPak reads the pack name with at(), which throws when it
// is missing.
void ABPakConst::Init() {
    pakTypeDict.clear();
    sharedPakNameDict.clear();
    for (const char* f : {Shader, Material, StaticFont}) {
        pakTypeDict[f] = ABBuildPakType::OneShared;
        sharedPakNameDict[f] = StaticSharedPak;
    }
    pakTypeDict[EffectLib] = ABBuildPakType::OneShared;
    sharedPakNameDict[EffectLib] = EffectLibSharedPak;
    pakTypeDict[DynamicFont] = ABBuildPakType::Single_Group;
    for (const char* f : {Anim, Atlas, Data, Module, Prefab})
        pakTypeDict[f] = ABBuildPakType::Multi_Group;
    // These folders need no name entry, because GetABPak derives their pack from the asset path.
    for (const char* f : {Audio, Sprite, Texture, Video})
        pakTypeDict[f] = ABBuildPakType::Alone_ObjPath;
    for (const char* f : {Effect, Frames, Skeleton})
        pakTypeDict[f] = ABBuildPakType::Alone_SecFolderPath;
}

} // namespace Quillon
