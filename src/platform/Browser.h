#pragma once
// Opens web pages in the user's browser. Only http and https addresses are handed on, so a text
// from elsewhere can never make the desktop open a local file or start a program. Tests install
// an opener of their own.
#include <functional>
#include <string>

namespace Platform::Browser {

using Opener = std::function<void(const std::string& url)>;

// nullptr (an empty function) goes back to the system browser.
void SetOpener(Opener opener);
// False when the address is refused or the browser could not be started.
bool Open(const std::string& url);

} // namespace Platform::Browser
