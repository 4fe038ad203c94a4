#pragma once
// The system clipboard, through SDL. It needs SDL's video subsystem (any driver, the dummy one of
// headless runs included); without it the text is not copied and a warning says so.
#include <string>

namespace Platform::Clipboard {

bool SetText(const std::string& text);
// Empty when the clipboard is empty or unreachable.
std::string GetText();

} // namespace Platform::Clipboard
