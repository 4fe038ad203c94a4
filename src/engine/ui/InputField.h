#pragma once

#include "engine/Component.h"
#include "engine/ui/ClickEvent.h"

#include <string>

namespace Engine {

class Label;

// Single-line text entry: click to focus, type, paste with Ctrl+V, Return (or Escape) ends the
// edit. While focused it owns the keyboard (Input::SetTextEntry).
class InputField : public Component {
public:
    enum class ContentType { Standard, Email }; // e-mail asks phones for their e-mail keyboard
    Label* textLabel = nullptr;
    Label* placeholder = nullptr; // shown while the text is empty and the field is not focused
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0; // 0: none
    bool interactable = true;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& Text() const { return text; }
    void SetText(std::string value);
    bool Focused() const;
    void Focus();
    void Blur();
    size_t CaretPosition() const { return caret; }

    void Update() override;
    void OnDisable() override;
    void OnPointerClick(PointerEvent& e) override;

private:
    std::string text;
    size_t caret = 0; // byte offset, always on a character boundary
    float blink = 0;
    void Insert(const std::string& utf8);
    void Refresh();
};

} // namespace Engine
