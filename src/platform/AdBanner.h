#pragma once
// The banner strip: a small ad for a made-up game along the bottom (or top) edge of the screen,
// over the game but under the full-screen ads. It takes the pointer only on itself.
namespace Engine {
class SceneObject;
}

namespace Platform {

enum class BannerPosition;

class AdBanner {
public:
    static constexpr float Height = 170; // design pixels

    // The banner's screen object; destroying it takes the banner away.
    static Engine::SceneObject& Open(BannerPosition position, int creative);
};

} // namespace Platform
