#pragma once
// Packaged assets under <assets>/Resources, addressed by path without extension
// ("Preset/VersionMgr/AppInfo"). Text and byte assets are tried as .json, .txt, then .bytes.
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct Time;

class Resources {
public:
    using TextCallback = std::function<void(std::optional<std::string> content)>;

    Resources(std::filesystem::path root, const Time& time);

    std::optional<std::string> LoadText(std::string_view path) const;
    std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path) const;
    // Delivers the content (or nullopt) on a later frame, on the main thread.
    void LoadAsync(std::string path, TextCallback done);

    // The first existing file for `path` with one of `extensions`; nullopt for missing assets and
    // for paths that would leave the resources folder. Other asset kinds resolve through here.
    std::optional<std::filesystem::path> Locate(std::string_view path,
                                                std::span<const std::string_view> extensions) const;

    const std::filesystem::path& Root() const { return root_; }

    // Frame stage: hands over requests made in earlier frames.
    void DeliverPending();

private:
    struct Request {
        std::string path;
        TextCallback done;
        int frame;
    };
    std::filesystem::path root_;
    const Time& time_;
    std::vector<Request> pending_;
    std::vector<Request> scratch_;
};

} // namespace Engine
