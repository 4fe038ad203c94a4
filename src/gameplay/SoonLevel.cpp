/*
 * Writes the translated "soon" text on a label once the player's level is above the threshold. It
 * draws at start, on each level change and on each language change; up to the threshold the label
 * is left untouched.
 */
#include "gameplay/SoonLevel.h"

#include "config/localisation/Translator.h"
#include "config/localisation/TranslatorTools.h"
#include "engine/ui/Label.h"
#include "framework/Delegate.h"
#include "gameplay/GameController.h"

namespace ProjectApp {

void SoonLevel::Start() {
    if (GameController* game = GameController::Instance()) {
        game->OnChangeLevel += Quillon::MakeDelegate<&SoonLevel::Draw>(this);
        listening = true;
    }
    language.Listen([this] { Draw(); });
    Draw();
}

void SoonLevel::OnDestroy() {
    // Unsubscribes only what Start subscribed; the controller may have been absent then or be gone
    // now.
    if (GameController* game = GameController::Instance(); game && listening)
        game->OnChangeLevel -= Quillon::MakeDelegate<&SoonLevel::Draw>(this);
    listening = false;
}

void SoonLevel::Draw() {
    GameController* game = GameController::Instance();
    if (!game || !Label || game->Level() <= ShowAfterLevel) return;
    Label->autoSize = false;
    Label->fontSize = FontSize;
    if (Translator::CurrentStrings) Label->SetText(TranslatorTools::GetTranslate("soon"));
}

} // namespace ProjectApp
