#pragma once

#include "engine/Component.h"
#include "engine/art/Color.h"
#include "engine/render/Sprite.h"

#include <string>

namespace Engine {

enum class MaskInteraction { None, VisibleInsideMask };

// Draws a sprite at its object's world position, rotation and scale, ordered by sorting layer
// and then by order in layer.
class SpriteRenderer : public Component {
public:
    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;

    void SetSortingLayer(const std::string& name);
    const std::string& SortingLayerName() const { return layerName; }
    int SortingLayerIndex() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string layerName = "Default";
};

// A clip area for sprites that draw inside masks, on sorting layers from back to front.
class SpriteMask : public Component {
public:
    // The area: the sprite's rectangle if set, else size (world units), centred on the object.
    SpritePtr sprite;
    float width = 1.0f, height = 1.0f;
    std::string frontSortingLayer = "Default";
    std::string backSortingLayer = "Default";

    bool Covers(int sortingLayerIndex) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
