#pragma once
#include <cstdint>

namespace Quillon {

enum class AssetKind : std::int32_t {
    Generic = 0, // any asset, type chosen by the caller
    Object = 1,
    Template = 2,    // a scene-object template
    SceneObject = 3, // a new scene object made from a template
    Sprite = 4,
    Texture = 5,
    Audio = 6,
    Text = 7, // a text or byte asset
    Material = 8,
    Shader = 9,
    Font = 10,
    Video = 11,
    AnimationController = 12,
    DataObject = 13, // a serialised data asset
};

} // namespace Quillon
