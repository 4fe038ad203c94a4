#pragma once
// Whether the game can keep the player's things in its data folder, told in words a player
// understands: a read-only disk, a folder this user may not write, a full disk.
#include <filesystem>
#include <string>

namespace Platform {

class DataFolder {
public:
    // Empty when a file can be made, written and removed in the folder (made when missing);
    // otherwise what is wrong, as "the data folder <path> …".
    static std::string Problem(const std::filesystem::path& folder);
};

} // namespace Platform
