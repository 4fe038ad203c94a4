/*
 * Creates scene objects with their usual components and returns references to them, so that
 * callers can adjust what they get. UIImage and UILabel both start from UIChild, and pictures come
 * through Art. ModalPanel combines these into the shell of a window, which the caller then fills.
 */
#include "game/scene/SceneParts.h"

#include <memory>

#include "config/localisation/TranslateThis.h"
#include "config/localisation/Translator.h"
#include "config/localisation/TranslatorTools.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/art/GameArt.h"

namespace ProjectApp::SceneParts {

Engine::SpritePtr Art(const std::string& name) {
    return GameArt::Instance().Get(name);
}

Engine::SceneObject& Child(Engine::Scene& scene, const std::string& name, Engine::Transform* parent,
                           Engine::Vector3 position) {
    Engine::SceneObject& o = scene.CreateObject(name, parent);
    o.GetTransform().SetLocalPosition(position);
    return o;
}

Engine::SpriteRenderer& AddSprite(Engine::SceneObject& object, const std::string& art,
                                  const std::string& layer, int order) {
    auto& sr = object.AddComponent<Engine::SpriteRenderer>();
    sr.sprite = Art(art);
    sr.SetSortingLayer(layer);
    sr.sortingOrder = order;
    return sr;
}

// Both anchors are the same point, so the rectangle keeps its given size when the parent changes.
// Callers that want it to fill the parent call Stretch afterwards.
Engine::UIRect& UIChild(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                        Engine::Vector2 anchor, Engine::Vector2 size, Engine::Vector2 position) {
    Engine::SceneObject& o = scene.CreateObject(name, &parent);
    auto& rect = o.AddComponent<Engine::UIRect>();
    rect.SetAnchors(anchor, anchor);
    rect.size = size;
    o.GetTransform().SetLocalPosition({position.x, position.y, 0});
    return rect;
}

Engine::Image& UIImage(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                       const std::string& art, Engine::Vector2 anchor, Engine::Vector2 position) {
    const Engine::SpritePtr sprite = Art(art);
    // The rectangle takes the sprite's own size in pixels; callers that need another size set it
    // on the result.
    Engine::UIRect& rect =
        UIChild(scene, name, parent, anchor,
                {static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())}, position);
    auto& image = rect.GameObject().AddComponent<Engine::Image>();
    image.sprite = sprite;
    // Plain pictures must not take presses from buttons under them, so those that are pressed turn
    // this on themselves.
    image.raycastTarget = false;
    return image;
}

Engine::Label& UILabel(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                       Engine::Vector2 anchor, Engine::Vector2 size, Engine::Vector2 position, int fontSize,
                       Engine::Color color) {
    Engine::UIRect& rect = UIChild(scene, name, parent, anchor, size, position);
    auto& label = rect.GameObject().AddComponent<Engine::Label>();
    label.fontSize = fontSize;
    label.color = color;
    label.bold = true;
    label.autoSize = true;
    label.maxSize = fontSize;
    // Long texts may shrink to half the asked size. The division is between integers, so 45 gives
    // 22.
    label.minSize = fontSize / 2;
    return label;
}

// The component is attached even when the fallback is shown, so the key is not lost. Each call
// adds another one, so call this once for a label.
Engine::Label& Translated(Engine::Label& label, const Text& text) {
    label.SetText(Translator::CurrentStrings ? TranslatorTools::GetTranslate(text.key) : text.fallback);
    label.GameObject().AddComponent<TranslateThis>(text.key);
    return label;
}

// Mass is density times area, so an area of 0.25 needs a density of 4. Areas up to 1e-6 get a
// density of 1, which avoids dividing by zero.
float UnitMassDensity(float area) {
    return area > 1e-6f ? 1.0f / area : 1.0f;
}

Modal ModalPanel(Engine::Scene& scene, const std::string& name, Engine::Transform& parent) {
    using Engine::AnimationClip;
    using Engine::AnimProperty;
    Engine::UIRect& window = UIChild(scene, name, parent, Centre, {0, 0});
    window.Stretch();
    auto& dim = window.GameObject().AddComponent<Engine::Image>();
    dim.color = Engine::Color(0, 0, 0, 0.6f);
    // The backdrop takes the pointer, so nothing behind an open window can be pressed.
    dim.raycastTarget = true;
    auto& animator = window.GameObject().AddComponent<Engine::Animator>();
    auto show = std::make_shared<AnimationClip>("Show", 0.25f);
    // The curves find their target by name, so "Panel" must match the child created in the return
    // statement.
    show->Curve("Panel", AnimProperty::ScaleX, {{0, 0.5f}, {0.15f, 1.06f}, {0.25f, 1}});
    show->Curve("Panel", AnimProperty::ScaleY, {{0, 0.5f}, {0.15f, 1.06f}, {0.25f, 1}});
    animator.AddState("Show", show);
    // This clip only shrinks the panel to 0.6; it does not deactivate the window, which is left to
    // whoever plays it.
    auto hide = std::make_shared<AnimationClip>("Hide", 0.15f);
    hide->Curve("Panel", AnimProperty::ScaleX, {{0, 1}, {0.15f, 0.6f}});
    hide->Curve("Panel", AnimProperty::ScaleY, {{0, 1}, {0.15f, 0.6f}});
    animator.AddState("Hide", hide);
    // Modal holds references, so it is valid only while the window exists.
    return {window.GameObject(), UIImage(scene, "Panel", window.GetTransform(), "ui/panel", Centre)};
}

} // namespace ProjectApp::SceneParts
