/*
 * Queues lines for the player in one static list, which ShowAll logs singly, joins into a single
 * toast and empties.
 */
#include "game/StartNotices.h"

#include "engine/Runtime.h"
#include "engine/ui/Toast.h"
#include "framework/log/LogUtil.h"

namespace ProjectApp {

void StartNotices::Add(std::string text) {
    pending.push_back(std::move(text));
}

void StartNotices::AddStoreLosses() {
    if (!Engine::Runtime::Exists()) return;
    Engine::KeyValueStore& store = Engine::Runtime::Current().Store();
    // A total loss takes precedence, so at most one of the two lines is added.
    if (store.LostEverything())
        Add("Your saved game could not be read. It was set aside and a new game started.");
    else if (!store.LostKeys().empty())
        Add("Part of your saved game could not be read and was reset; everything else was kept.");
    store.AcknowledgeLosses();
}

void StartNotices::ShowAll() {
    if (pending.empty()) return;
    std::string text;
    for (const std::string& line : pending) {
        Quillon::LogUtil::LogWarningFormat("[StartNotices]{0}", line);
        // The newline goes before every line but the first, leaving none at the end.
        text += (text.empty() ? "" : "\n") + line;
    }
    pending.clear();
    Engine::Toast::Show(text);
}

} // namespace ProjectApp
