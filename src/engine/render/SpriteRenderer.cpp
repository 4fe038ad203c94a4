/*
 * Enters sprites and masks in the current Media's lists while they are enabled, and resolves their
 * layer names to indices on demand.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/media/Media.h"
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace Engine {

void SpriteRenderer::SetSortingLayer(const std::string& name) {
    layerName = name;
}

int SpriteRenderer::SortingLayerIndex() const {
    // Looked up on each call, so a layer registered after SetSortingLayer still takes effect.
    return SortingLayers::IndexOf(layerName);
}

void SpriteRenderer::OnEnable() {
    Media::Current().sprites.Add(this);
}

void SpriteRenderer::OnDisable() {
    if (Media* m = Media::TryCurrent()) m->sprites.Remove(this);
}

bool SpriteMask::Covers(int index) const {
    // Min and max let the two layers be given in either order; both ends count as covered.
    int back = SortingLayers::IndexOf(backSortingLayer), front = SortingLayers::IndexOf(frontSortingLayer);
    return index >= std::min(back, front) && index <= std::max(back, front);
}

void SpriteMask::OnEnable() {
    Media::Current().masks.Add(this);
}

void SpriteMask::OnDisable() {
    if (Media* m = Media::TryCurrent()) m->masks.Remove(this);
}

} // namespace Engine
