#pragma once
// A random identifier made once per installation and kept in the data folder, so the desktop
// answers the device and install id questions with a value that stays fixed across runs and
// says nothing about the machine or its owner.
#include <filesystem>
#include <string>

namespace Platform {

class InstallId {
public:
    static constexpr const char* FileName = "install_id";

    // Reads the id kept in dataDir, or makes and stores a new one. Blanks and line ends around the
    // id do not count. A file that does not hold an id is moved aside (".corrupt-<unix seconds>")
    // and reported, never silently overwritten; a copy set aside earlier that holds one is taken
    // back before a new id is made, since the player's account hangs on it.
    static std::string LoadOrCreate(const std::filesystem::path& dataDir);

    // A random version 4 UUID in its lower-case text form.
    static std::string Generate();
    static bool IsValid(const std::string& text);
};

} // namespace Platform
