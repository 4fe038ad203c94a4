#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

namespace Engine {

class Label;
class GroupFader;

// A short message near the bottom of the screen that fades out after two seconds. Show()
// makes the toast on first use in the current scene (kept across loads); without a media
// layer it becomes a log line.
class Toast : public Component {
public:
    static constexpr float kVisibleSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.3f;

    static void Show(const std::string& text);

    void Display(const std::string& text);
    const std::string& Text() const;
    float Alpha() const;

    void Update() override;

private:
    Handle<Label> label;
    Handle<GroupFader> fader;
    float age = 0;
    void Build();
};

} // namespace Engine
