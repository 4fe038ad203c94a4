#pragma once
// Local notifications as the game asks for them: set up at start, cancelled, and added with a
// delay given as a count of units (24 hours as Add(text, 24, 3600)).
#include <cstdint>
#include <string>

namespace ProjectApp {

class xNotifications {
public:
    // Sets the service up; on the desktop the notifications that fell due while the game was
    // closed show now as a toast.
    static void Launch();
    static void Add(const std::string& text, std::int64_t count, std::int64_t unitSeconds);
    static void CancelAll();
};

} // namespace ProjectApp
