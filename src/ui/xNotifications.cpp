/*
 * Passes the game's notifications to the platform service, multiplying count by unit to get the
 * delay: 3 units of 60 seconds become 180.
 */
#include "ui/xNotifications.h"

#include "platform/LocalNotifications.h"

namespace ProjectApp {

void xNotifications::Launch() {
    Platform::LocalNotifications::Launch();
}

void xNotifications::Add(const std::string& text, std::int64_t count, std::int64_t unitSeconds) {
    Platform::LocalNotifications::Schedule(text, count * unitSeconds);
}

void xNotifications::CancelAll() {
    Platform::LocalNotifications::CancelAll();
}

} // namespace ProjectApp
