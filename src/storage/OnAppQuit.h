#pragma once
// The saves that run when the app is paused or quits, in registration order. The game
// controller owns the moment they run; the cached saved variables register here as they are
// made, and nothing is ever taken off the list.
#include <functional>
#include <vector>

namespace Tolvix::Saves {

class OnAppQuit {
public:
    static void Add(std::function<void()> save) { Entries().push_back(std::move(save)); }
    // Runs every registered save in order; a save that throws stops the ones after it.
    static void Invoke() {
        for (std::size_t i = 0; i < Entries().size(); ++i)
            Entries()[i]();
    }
    static std::size_t Count() { return Entries().size(); }
    // Forgets every entry: for a process state that starts over (tests).
    static void Clear() { Entries().clear(); }

private:
    static std::vector<std::function<void()>>& Entries() {
        static std::vector<std::function<void()>> entries;
        return entries;
    }
};

} // namespace Tolvix::Saves
