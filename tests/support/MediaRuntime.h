#pragma once
// A runtime with its media layer over a fresh folder, on a fake wall clock, stepped by hand. The
// scene goes while the media layer still exists, as in the game; the folder goes last.
#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/media/Media.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace TestSupport {

class MediaRuntime {
public:
    explicit MediaRuntime(Engine::MediaOptions::Output output = Engine::MediaOptions::Output::None,
                          std::int64_t unixMilliseconds = 1'700'000'000'000)
        : clock(unixMilliseconds) {
        static std::atomic<int> counter{0};
        root = std::filesystem::temp_directory_path() /
               ("pinvale_rt_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "assets");
        runtime =
            std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{root / "data", root / "assets", &clock});
        Engine::MediaOptions options;
        options.output = output;
        media = std::make_unique<Engine::Media>(*runtime, options);
    }
    ~MediaRuntime() {
        runtime->Shutdown();
        media.reset();
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    MediaRuntime(const MediaRuntime&) = delete;
    MediaRuntime& operator=(const MediaRuntime&) = delete;

    Engine::Runtime& Rt() { return *runtime; }
    Engine::Scene& Scene() { return runtime->GetScene(); }
    Engine::Media& Md() { return *media; }
    std::filesystem::path DataDir() const { return root / "data"; }
    void Steps(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i)
            runtime->Step(dt);
    }
    // Frames of `dt` until `seconds` of real time have passed.
    void Seconds(float seconds, float dt = 0.02f) { Steps(static_cast<int>(seconds / dt + 0.5f), dt); }

    Engine::FakeClock clock;

private:
    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::Media> media;
};

} // namespace TestSupport
