// The HUD's settings window with its sound and vibration switches, the invite code, and the answer
// to the rate-us prompt of the first reward card.
#include "engine/KeyValueStore.h"
#include "engine/SceneObject.h"
#include "engine/ui/Label.h"
#include "framework/storage/PrefsUtil.h"
#include "storage/Settings.h"
#include "storage/StorageKeys.h"
#include "ui/CardLayer.h"
#include "ui/Interface.h"
#include "ui/xVibration.h"

namespace ProjectApp {

using Tolvix::Settings;
using Tolvix::SettingsButtonType;

void Interface::DrawSettings() {
    if (!SettingsWindow) return;
    if (SettingsWindow->ActiveSelf())
        SettingsWindow->SetActive(false);
    else
        OpenWindow(*SettingsWindow); // it pops in like every window
}

void Interface::ChangeVibro() {
    Settings::Change(SettingsButtonType::Vibro);
}

void Interface::ChangeSound() {
    Settings::Change(SettingsButtonType::Sounds);
}

void Interface::OnSettingsChange() {
    xVibration::VibroOn = Settings::VibroOn();
}

void Interface::ShowInviteMask() {
    Engine::KeyValueStore& store = Quillon::PrefsUtil::Store();
    std::string code;
    if (store.HasKey(INVITE_KEY)) {
        code = store.GetString(INVITE_KEY);
    } else if (CardLayer::Started()) {
        code = CardLayer::InviteCode ? CardLayer::InviteCode() : std::string();
        // An account without a code yet keeps the key free for the one it gets later.
        if (code.empty()) return;
        store.SetString(INVITE_KEY, code);
        store.Save();
    } else {
        return;
    }
    if (!InviteCodeMaskLabel) return;
    InviteCodeMaskLabel->SetText(code);
    InviteCodeMaskLabel->GameObject().SetActive(true);
}

void Interface::RateUsResult(RateUsMessageState state) {
    if (state == RateUsMessageState::RATED || state == RateUsMessageState::DECLINED) {
        Engine::KeyValueStore& store = Quillon::PrefsUtil::Store();
        store.SetInt(Tolvix::Saves::StorageKeys::RateUsLevel, -1);
        store.Save();
    }
    RateUs::RateUsCallback(state);
}

} // namespace ProjectApp
