#pragma once
// Short on-screen messages. The game's UI installs a presenter that draws them; until one is
// installed each toast is a log line, so nothing a player should read is dropped.
#include <functional>
#include <string>

namespace Platform::Toast {

using Presenter = std::function<void(const std::string& text)>;

// nullptr (an empty function) goes back to the log line.
void SetPresenter(Presenter presenter);
void Show(const std::string& text);

} // namespace Platform::Toast
