#pragma once
// The rate-us dialog as the desktop shows it: an in-game modal (a window stack of its own over the
// game's UI) with a title, a message, five stars and three buttons (rate, later, no). The answer
// goes to every callback added during the run: the list only grows. Rating opens the app's link, but only an
// http(s) or a store ("market:") link, through the platform's browser opener.
#include "engine/Component.h"

#include <functional>
#include <string>

namespace Engine {
class Transform;
}

namespace Platform {

// The dialog's answers, numbered as the game's answer states.
enum class RateUsAnswer { Rated = 3, Remind = 4, Declined = 5 };

struct RateUsTexts {
    std::string title, message, link;
    std::string rate = "Rate now", later = "Later", no = "No, thanks";
};

class RateUsDialog : public Engine::Component {
public:
    using Callback = std::function<void(RateUsAnswer)>;

    static void AddCallback(Callback callback);
    static std::size_t CallbackCount();
    // Shows the dialog (replacing one already open).
    static RateUsDialog& Show(const RateUsTexts& texts);
    // The open dialog, or nullptr.
    static RateUsDialog* Current();
    // Forgets the callbacks and closes the dialog (tests, a restart).
    static void Reset();
    // Whether rating may open `link`.
    static bool OpenableLink(const std::string& link);

    const RateUsTexts& Texts() const { return texts; }
    // What the three buttons do: answer, then close.
    void Press(RateUsAnswer answer);

    void Update() override;

private:
    void Build();

    RateUsTexts texts;
    Engine::Transform* card = nullptr;
    float age = 0;
    bool answered = false;
};

} // namespace Platform
