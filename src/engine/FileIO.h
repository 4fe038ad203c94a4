#pragma once
// Whole-file reads and crash-safe writes, for every file the game keeps or reads in one piece.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::FileIO {

// The whole content, or none when the file cannot be opened or read.
std::optional<std::string> ReadAll(const std::filesystem::path& file);

// Writes the content to TemporaryOf(file), syncs it to disk, renames it over the file and syncs
// the folder, so a crash leaves the old content or the new one, never a torn file. Makes the
// folder when missing. Throws std::system_error; a failed write leaves no temporary behind.
void WriteAtomically(const std::filesystem::path& file, std::string_view content);

// Where WriteAtomically writes before its rename: the file's path plus ".tmp".
std::filesystem::path TemporaryOf(const std::filesystem::path& file);

// Renames a file that cannot be used to "<file>.corrupt-<unix seconds>[-n]" beside it, so it is
// kept for inspection and never read again. Returns the new path, or none when the rename failed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);

} // namespace Engine::FileIO
