#pragma once
// What a counting routine needs from a label: somewhere to put text. The UI's label implements
// it; so can anything else that shows a changing amount.
#include <string>

namespace Tolvix {

class ITextTarget {
public:
    virtual ~ITextTarget() = default;
    virtual void SetText(const std::string& text) = 0;
};

// An animation controller that can be asked to play a named state (the counter plays "Add").
class IStatePlayer {
public:
    virtual ~IStatePlayer() = default;
    virtual void Play(const std::string& state) = 0;
};

} // namespace Tolvix
