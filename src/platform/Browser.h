#pragma once
// Opens web pages in the user's browser. Only http and https addresses are handed on, so a text
// from elsewhere can never make the desktop open a local file or start a program. Tests install
// an opener of their own.
#include <functional>
#include <optional>
#include <string>

namespace Platform::Browser {

using Opener = std::function<void(const std::string& url)>;

// nullptr (an empty function) goes back to the system browser.
void SetOpener(Opener opener);
// False when the address is refused or the browser could not be started.
bool Open(const std::string& url);

// A store link: "market://details?id=PACKAGE" opens the store's web page of that app (a desktop
// has no store app); any other link goes through Open.
bool OpenStoreLink(const std::string& link);
// The store's web page of a "market://details?id=" link, or nothing when it is not one (or
// names no app id of letters, digits, '.' and '_').
std::optional<std::string> StorePage(const std::string& link);

} // namespace Platform::Browser
