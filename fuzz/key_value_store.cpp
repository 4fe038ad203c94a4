// The key-value store file as the disk holds it. Whatever loads must save to a text that loads
// to the same store again; whatever does not load is moved aside, never dropped in place.
#include "FuzzSupport.h"

#include "engine/EngineLog.h"
#include "engine/KeyValueStore.h"

#include <fstream>
#include <iterator>

namespace {
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::EngineLog::SetStderrMinimum(std::nullopt);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = PinvaleFuzz::ScratchFolder() / "store";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "KeyValueStore.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    Engine::KeyValueStore store(file);
    if (!std::filesystem::exists(file)) {
        // Unreadable: the original bytes must be kept aside.
        bool kept = false;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            kept = kept || ReadAll(entry.path()) == PinvaleFuzz::Text(data, size);
        if (!kept) PinvaleFuzz::Fail("an unreadable store was not kept aside");
    }
    store.Save();
    const std::string first = ReadAll(file);
    Engine::KeyValueStore reopened(file);
    reopened.Save();
    if (ReadAll(file) != first) PinvaleFuzz::Fail("a saved store does not load to the same values");
    return 0;
}
