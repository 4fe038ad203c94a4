/*
 * Shows one modal card at a time and turns the first button press into an answer for all
 * registered callbacks. Show replaces any earlier dialog, copies the texts, lets Build lay out the
 * card and its buttons, and keeps a handle in Shown. Update then scales the card up over a short
 * time. The buttons lead to Press, which opens the link if the answer is Rated, destroys the
 * screen and runs the callbacks. The callback list is shared by all dialogs and outlives each of
 * them until Reset.
 */
#include "platform/RateUsDialog.h"

#include "engine/EngineLog.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/art/SpriteBaker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/WindowStack.h"
#include "platform/Browser.h"
#include "platform/OverlayKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Platform {

namespace {

using Engine::Color;
using Engine::Art::Canvas;
using Engine::Art::Paint;
using Engine::Art::Path;
using Engine::Art::Point;
namespace Kit = OverlayKit;

std::vector<RateUsDialog::Callback>& Callbacks() {
    static std::vector<RateUsDialog::Callback> callbacks;
    return callbacks;
}

// A handle and not a pointer, because the dialog's object can be destroyed while this static lives
// on.
Engine::Handle<RateUsDialog>& Shown() {
    static Engine::Handle<RateUsDialog> shown;
    return shown;
}

constexpr float kPopSeconds = 0.18f;

// Ten points 36 degrees apart, alternating between radius 62 for the tips and 27 for the notches.
// The half turn subtracted from the angle puts point 0 straight up, at (65, 6), since y grows
// downwards on the canvas.
Engine::SpritePtr StarSprite() {
    return Engine::Art::BakeSprite("RateUsStar", 130, 130, [](Canvas& k) {
        std::vector<Point> p;
        for (int i = 0; i < 10; ++i) {
            const float a = static_cast<float>(std::numbers::pi) * (static_cast<float>(i) / 5 - 0.5f);
            const float r = i % 2 == 0 ? 62.0f : 27.0f;
            p.push_back({65 + r * std::cos(a), 68 + r * std::sin(a)});
        }
        k.Fill(Path::Polygon(p),
               Paint::Radial({55, 50}, 75, Color::FromBytes(255, 245, 170), Color::FromBytes(255, 176, 20)));
        k.Stroke(Path::Polygon(p), 5, Color::FromBytes(220, 130, 10));
    });
}

Engine::SpritePtr CardSprite() {
    // Drawn at half the shown size: the corners stay smooth when it is scaled up.
    return Engine::Art::BakeSprite("RateUsCard", 450, 520, [](Canvas& k) {
        // The shadow goes first, and the card over it ends at 505, which leaves 15 rows of shadow
        // showing at the bottom.
        k.Fill(Path::RoundedRect(0, 10, 450, 510, 60), Color(0, 0, 0, 0.25f));
        k.Fill(Path::RoundedRect(0, 0, 450, 505, 60), Color::FromBytes(255, 252, 244));
        const Paint header =
            Paint::Linear({0, 0}, {0, 150}, Color::FromBytes(110, 200, 255), Color::FromBytes(60, 140, 240));
        k.Fill(Path::RoundedRect(0, 0, 450, 150, 60), header);
        k.Fill(Path::Rect(0, 90, 450, 60), header); // square lower corners where it meets the card
    });
}

} // namespace

void RateUsDialog::AddCallback(Callback callback) {
    // Empty functions are dropped here because Press calls each entry unchecked, and calling an
    // empty std::function throws.
    if (callback) Callbacks().push_back(std::move(callback));
}

std::size_t RateUsDialog::CallbackCount() {
    return Callbacks().size();
}

// An answered dialog no longer counts as open, even if its handle still reaches the object that is
// being destroyed.
RateUsDialog* RateUsDialog::Current() {
    RateUsDialog* dialog = Shown().get();
    return dialog && !dialog->answered ? dialog : nullptr;
}

// An open dialog goes away without an answer, so no callback hears of it.
void RateUsDialog::Reset() {
    Callbacks().clear();
    if (RateUsDialog* dialog = Shown().get()) Engine::Destroy(dialog->GameObject());
    Shown() = {};
}

bool RateUsDialog::OpenableLink(const std::string& link) {
    return link.starts_with("https://") || link.starts_with("http://") || link.starts_with("market://");
}

RateUsDialog& RateUsDialog::Show(const RateUsTexts& texts) {
    if (RateUsDialog* open = Shown().get()) Engine::Destroy(open->GameObject());
    Engine::SceneObject& screen = Kit::Screen("[RateUsDialog]", 940);
    auto& dialog = screen.AddComponent<RateUsDialog>();
    dialog.texts = texts;
    // Build reads the texts, so they must be set first.
    dialog.Build();
    Shown() = dialog;
    return dialog;
}

void RateUsDialog::Build() {
    Engine::Transform& root = GetTransform();
    // A modal of its own: the stack's shade dims the game and takes every touch beside the card.
    auto& stack = GameObject().AddComponent<Engine::WindowStack>();
    stack.shade = Color(0.02f, 0.03f, 0.08f, 0.62f);
    Engine::Image& face = Kit::Picture("Card", root, CardSprite(), {0.5f, 0.5f}, {900, 1040}, {0, 20});
    // Picture turned this off; the card needs it on to take the touches that land between its
    // buttons.
    face.raycastTarget = true;
    card = &face.GetTransform();
    stack.Open(face.GameObject());
    Kit::Text("Title", *card, texts.title, 64, Color::White(), {0.5f, 1.0f}, {820, 130}, {0, -148}, true);
    // The stars sit 140 apart, from x -280 to 280, in a shallow arc: the middle one is raised by
    // 16, its neighbours by 6 and the outer two not at all.
    for (int i = 0; i < 5; ++i)
        Kit::Picture("Star" + std::to_string(i), *card, StarSprite(), {0.5f, 1.0f}, {124, 124},
                     {static_cast<float>(i - 2) * 140.0f, -380 + (i == 2       ? 16.0f
                                                                  : i % 2 == 1 ? 6.0f
                                                                               : 0.0f)});
    Kit::Text("Message", *card, texts.message, 42, Color::FromBytes(70, 70, 90), {0.5f, 1.0f}, {780, 180},
              {0, -560});
    Kit::PushButton("Rate", *card,
                    Kit::ButtonFace("RateUsRate", 620, 150, Color::FromBytes(120, 225, 90),
                                    Color::FromBytes(40, 165, 60)),
                    texts.rate, 56, Color::White(), {0.5f, 0.0f}, {620, 150}, {0, 290},
                    [this] { Press(RateUsAnswer::Rated); });
    // This button and the next are 300 wide and centred at -165 and 165, which leaves a gap of 30
    // between them.
    Kit::PushButton("Later", *card,
                    Kit::ButtonFace("RateUsLater", 300, 120, Color::FromBytes(120, 195, 255),
                                    Color::FromBytes(60, 135, 235)),
                    texts.later, 44, Color::White(), {0.5f, 0.0f}, {300, 120}, {-165, 130},
                    [this] { Press(RateUsAnswer::Remind); });
    Kit::PushButton("No", *card,
                    Kit::ButtonFace("RateUsNo", 300, 120, Color::FromBytes(215, 215, 225),
                                    Color::FromBytes(165, 165, 180)),
                    texts.no, 40, Color::FromBytes(70, 70, 90), {0.5f, 0.0f}, {300, 120}, {165, 130},
                    [this] { Press(RateUsAnswer::Declined); });
    // The same scale Update starts from, so the card does not flash at full size before the first
    // update.
    card->SetLocalScale({0.85f, 0.85f});
}

void RateUsDialog::Update() {
    if (age >= kPopSeconds) return;
    // A quick pop with a little overshoot, on real time (the game may be paused behind it).
    age = std::min(kPopSeconds, age + Engine::Time::Get().unscaledDeltaTime);
    const float t = age / kPopSeconds;
    // The scale goes from 0.85 at t 0 through about 0.94 at t 0.5 to 1 at the end.
    const float s = 0.85f + 0.15f * (1.0f + 0.25f * std::sin(t * static_cast<float>(std::numbers::pi))) * t;
    card->SetLocalScale({std::min(s, 1.04f), std::min(s, 1.04f)});
    if (age >= kPopSeconds) card->SetLocalScale({1, 1});
}

void RateUsDialog::Press(RateUsAnswer answer) {
    // One answer per dialog: a second press before the object is gone does nothing. The flag is
    // set before anything else runs, so Current already returns nullptr inside the callbacks.
    if (answered) return;
    answered = true;
    // A refused link only logs a warning; the callbacks still receive Rated.
    if (answer == RateUsAnswer::Rated) {
        if (OpenableLink(texts.link))
            Browser::OpenStoreLink(texts.link);
        else
            Engine::EngineLog::Warning("[RateUs]not a web or store link, nothing opened");
    }
    // Comes before the callbacks, so a handler that calls Show is not followed by this dialog's
    // own teardown. From here on only the argument and local copies are used.
    Engine::Destroy(GameObject());
    // A copy: an answer handler may ask again, which adds to the list.
    const std::vector<Callback> callbacks = Callbacks();
    for (const Callback& callback : callbacks)
        callback(answer);
}

} // namespace Platform
