#pragma once
// Local notifications on the desktop. There is no notification centre to hand them to while the
// game is closed, so they are kept in a file of the data folder with their due times, and those
// that fell due while the game was away are shown as a toast at the next start (Launch).
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

class LocalNotifications {
public:
    static constexpr const char* FileName = "notifications.json";

    struct Entry {
        std::string text;
        std::int64_t due = 0; // Unix seconds
        bool operator==(const Entry&) const = default;
    };

    // Shows the notifications that are due as a toast (the latest one; every one is logged),
    // forgets them, and answers them in due order.
    static std::vector<Entry> Launch();
    // Stores a notification due `delaySeconds` from now.
    static void Schedule(const std::string& text, std::int64_t delaySeconds);
    static void CancelAll();
    // The stored notifications in due order.
    static std::vector<Entry> Pending();

private:
    static void Store(const std::vector<Entry>& entries);
};

} // namespace Platform
