/*
 * Builds a runtime and its media layer over a numbered folder in the system's temp directory, one
 * for each harness, and takes everything down again in dependency order.
 */
#include "support/MediaHarness.h"

#include <atomic>
#include <string>

#include <unistd.h>

namespace MediaTest {

Harness::Harness(Engine::MediaOptions::Output output) {
    static std::atomic<int> counter{0};
    root = std::filesystem::temp_directory_path() /
           ("pinvale_media_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(root / "assets");
    Engine::RuntimeOptions opts;
    opts.dataPath = root / "data";
    opts.assetsPath = root / "assets";
    opts.clock = &clock;
    runtime = std::make_unique<Engine::Runtime>(opts);
    Engine::MediaOptions mo;
    mo.output = output;
    media = std::make_unique<Engine::Media>(*runtime, mo);
}

Harness::~Harness() {
    // The media layer was built on a reference to the runtime, so the runtime object goes after
    // it.
    runtime->Shutdown();
    media.reset();
    runtime.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

} // namespace MediaTest
