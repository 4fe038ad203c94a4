#pragma once
// The rate-us prompt: the platform's dialog with the translated title and message and the app's
// store link. Every answer reaches every callback given in this run (the dialog's list only
// grows), so a second prompt's answer also runs the first prompt's handler.
//
//   RateUs::Show([](RateUsMessageState state) { if (state == RateUsMessageState::DECLINED) ... });
#include <functional>
#include <string>

namespace ProjectApp {

enum class RateUsMessageState { OK = 0, YES = 1, NO = 2, RATED = 3, REMIND = 4, DECLINED = 5, CLOSED = 6 };

class RateUs {
public:
    static constexpr const char* StoreLinkPrefix = "market://details?id=";

    using Callback = std::function<void(RateUsMessageState)>;

    // Without a callback the answer goes to RateUsCallback.
    static void Show(Callback callback = nullptr);
    static void RateUsCallback(RateUsMessageState state);
    // Whether the dialog is on screen, waiting for an answer.
    static bool Showing();
    // The app's store link.
    static std::string AppLink();
};

} // namespace ProjectApp
