/*
 * Resolves extensionless asset paths to files under root_ and reads them, at once or on a later
 * frame. Each load passes through Locate, which checks the path before touching the disk.
 * LoadAsync only queues a request; DeliverPending does the reading and calls back, so it has to
 * run regularly.
 */
#include "engine/Resources.h"

#include <array>

#include "engine/EngineLog.h"
#include "engine/FileIO.h"
#include "engine/Time.h"

namespace Engine {
namespace {

// The order is the priority: if both a .json and a .txt exist, the .json wins.
constexpr std::array<std::string_view, 3> kTextExtensions{".json", ".txt", ".bytes"};

bool IsSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    // Compares whole path parts, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}

} // namespace

// The Time object is kept by reference and must outlive this one.
Resources::Resources(std::filesystem::path root, const Time& time) : root_(std::move(root)), time_(time) {}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path,
                                                       std::span<const std::string_view> extensions) const {
    if (!IsSafeRelative(path)) {
        EngineLog::Warning("[Resources] refused asset path \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    for (std::string_view ext : extensions) {
        std::filesystem::path candidate = root_ / std::filesystem::path(path);
        candidate += ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    const auto file = Locate(path, kTextExtensions);
    return file ? FileIO::ReadAll(*file) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) const {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

void Resources::LoadAsync(std::string path, TextCallback done) {
    pending_.push_back({std::move(path), std::move(done), time_.frameCount});
}

void Resources::DeliverPending() {
    if (pending_.empty()) return;
    scratch_.clear();
    // Callbacks may call LoadAsync, which appends to pending_; looping over scratch_ keeps that
    // from invalidating the iteration.
    std::swap(pending_, scratch_);
    for (Request& r : scratch_) {
        // A request queued in frame 10 is put back if this runs in frame 10 and delivered in frame
        // 11.
        if (r.frame >= time_.frameCount) {
            pending_.push_back(std::move(r));
            continue;
        }
        try {
            r.done(LoadText(r.path));
        } catch (const std::exception& e) {
            EngineLog::Exception(e.what(), "in the completion of loading \"" + r.path + "\"");
        }
    }
    scratch_.clear();
}

} // namespace Engine
