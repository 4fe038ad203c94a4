/*
 * Keeps scheduled notifications in a JSON file, which is the only state: every operation reads the
 * file again through Pending and writes the full list back through Store. Launch splits the sorted
 * list at the current time, stores the later part and shows the latest of the due ones. File asks
 * the current Runtime for the data folder, so a runtime must exist before these calls.
 */
#include "platform/LocalNotifications.h"

#include "engine/Clock.h"
#include "engine/EngineLog.h"
#include "engine/FileIO.h"
#include "engine/Runtime.h"
#include "engine/ui/Toast.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace Platform {

namespace {

std::filesystem::path File() {
    return Engine::Runtime::Current().GetApplication().DataPath() / LocalNotifications::FileName;
}

std::int64_t NowSeconds() {
    return Engine::Clock::Current().UnixMilliseconds() / 1000;
}

} // namespace

std::vector<LocalNotifications::Entry> LocalNotifications::Pending() {
    const std::filesystem::path file = File();
    std::vector<Entry> entries;
    if (!std::filesystem::exists(file)) return entries;
    const std::optional<std::string> text = Engine::FileIO::ReadAll(file);
    try {
        // An empty or unreadable file becomes "", which is not valid JSON and so takes the same
        // path as damaged content. A missing key or a wrong type also throws here, and entries
        // already read are discarded.
        const nlohmann::json document = nlohmann::json::parse(text.value_or(""));
        for (const nlohmann::json& item : document.at("notifications"))
            entries.push_back({item.at("text").get<std::string>(), item.at("due").get<std::int64_t>()});
    } catch (const nlohmann::json::exception& e) {
        // Kept aside for a look, never silently lost; the schedule starts again empty.
        const auto aside = file.string() + ".corrupt-" + std::to_string(NowSeconds());
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        Engine::EngineLog::Error("[Notifications]unreadable " + file.string() + " moved to " + aside + ": " +
                                 e.what());
        return {};
    }
    // The stable sort keeps entries with equal due times in stored order. Launch relies on this
    // sorting to find the due ones as one leading run.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.due < b.due; });
    return entries;
}

void LocalNotifications::Store(const std::vector<Entry>& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& e : entries)
        list.push_back({{"text", e.text}, {"due", e.due}});
    try {
        // The replace handler substitutes invalid UTF-8 in a text; the default handler would throw
        // and the list would not be stored.
        Engine::FileIO::WriteAtomically(File(), nlohmann::json{{"notifications", list}}.dump(
                                                    2, ' ', false, nlohmann::json::error_handler_t::replace));
    } catch (const std::exception& e) {
        Engine::EngineLog::Warning(std::string("[Notifications]not stored: ") + e.what());
    }
}

std::vector<LocalNotifications::Entry> LocalNotifications::Launch() {
    std::vector<Entry> pending = Pending();
    const std::int64_t now = NowSeconds();
    // An entry due exactly now counts as due: with now = 100 and due times 90, 100 and 130, the
    // first two are taken and 130 stays.
    const auto firstLater =
        std::find_if(pending.begin(), pending.end(), [now](const Entry& e) { return e.due > now; });
    std::vector<Entry> due(pending.begin(), firstLater);
    if (due.empty()) return due;
    pending.erase(pending.begin(), firstLater);
    // The shortened list is stored before the toast is shown, so a failure while showing does not
    // bring the same entries back at the next start.
    Store(pending);
    for (const Entry& e : due)
        Engine::EngineLog::Info("[Notifications]due while away: " + e.text);
    Engine::Toast::Show(due.back().text);
    return due;
}

void LocalNotifications::Schedule(const std::string& text, std::int64_t delaySeconds) {
    std::vector<Entry> entries = Pending();
    entries.push_back({text, NowSeconds() + delaySeconds});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.due < b.due; });
    Store(entries);
}

void LocalNotifications::CancelAll() {
    // Without a file there is nothing to cancel, and none is created.
    if (std::filesystem::exists(File())) Store({});
}

} // namespace Platform
