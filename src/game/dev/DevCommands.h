#pragma once
// The developer commands shared by the debug window and scripts. Each throws
// std::invalid_argument naming what is wrong (an unknown lane, a bad number).
#include <string>

#include "engine/input/Input.h"
#include "gameplay/GameplayEnums.h"
#include "numbers/BigInteger.h"
#include "platform/VelmoraSdk.h"

namespace Engine {
class SceneObject;
}

namespace ProjectApp {

class DevCommands {
public:
    static void AddCoins(const Quillon::BigInteger& coins);
    static void AddLevels(int levels);
    // Buys every locked lane as it stands now (each purchase adds one lane on top, as usual).
    static void UnlockLanes();
    static void Upgrade(int lane, Storage::UpgradeType type);
    static void Buy(int lane);
    static void Swipe(int lane, float force);
    // Opens and collects the level-up at once, with no ad, when the bar is full; false when it is not.
    static bool LevelUp();
    // Empties the store; nothing of this run is saved afterwards. The game must start again.
    static void ClearData();
    static void Language(const std::string& code);
    // How the next ads end, decided in the ad SDK: the game asks for them as always.
    static void AdEndings(Platform::AdEnding ending);
    // Presses the button (or text field) at an object path ("HUD/TopBar/LevelUp") as a pointer would: down
    // and up at its middle, through the event router at the start of the next frame. Whatever lies on top
    // there takes the tap, as it would a person's (a warning names it).
    static void Tap(const std::string& path);
    // Down and up at the middle of a shown object, at the next frame; whatever lies on top there
    // takes it (a warning names `name` when that is not the object).
    static void Press(const Engine::SceneObject& object, const std::string& name);
    // Whether the object at a path is shown (its whole chain active).
    static bool Shown(const std::string& path);
    // Types the text into the focused text field at the next frame, as the keyboard would.
    static void Type(const std::string& text);
    // Presses a key at the next frame's start, and lets go of it, as the keyboard does (Home opens
    // the developer window, Escape is the phone's back button).
    static void HoldKey(Engine::Key key);
    static void ReleaseKey(Engine::Key key);
    // Fills the progress bar to what the level needs (the level-up waits to be collected).
    static void FillProgress();
    // The buttons on screen now, one line each: the object path a `tap` takes, and after it what
    // covers its middle or that the path reaches another object first, when so.
    static std::string ListPaths();
    // Whether every card and redemption sent has its answer and the balance here is the one the
    // server last gave: what `sync` waits for.
    static bool CashSynced();
    // One JSON line: coins, level, progress and its need, the balance multiplier, the lanes, the
    // open windows (names), the ad on screen, the pending level-up bonus and the HUD's label texts,
    // the boosts, the cash side (cards, balances, redemptions) and the connection's traffic.
    static std::string State();
};

} // namespace ProjectApp
