#pragma once
// What the player is told once the game has started about their own things that could not be
// kept or saved: a save partly or wholly unreadable, a data folder that takes no writes. Start-up
// code adds a line; the game start shows them all in one toast and writes them to the log.
#include <string>
#include <vector>

namespace ProjectApp {

class StartNotices {
public:
    static void Add(std::string text);
    // The lines about the running runtime's store, added once per run.
    static void AddStoreLosses();
    // Toasts and logs every line added so far, then forgets them.
    static void ShowAll();
    static const std::vector<std::string>& Pending() { return pending; }
    static void Clear() { pending.clear(); }

private:
    static inline std::vector<std::string> pending;
};

} // namespace ProjectApp
