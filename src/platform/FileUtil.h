#pragma once
// Small file helpers of the platform layer.
#include <filesystem>
#include <string>

namespace Platform::FileUtil {

// Writes through a temporary file that is synced and renamed over the target, so a crash leaves
// either the old or the new content. Throws std::runtime_error on failure.
void WriteAtomically(const std::filesystem::path& path, const std::string& content);
// Appends and flushes; creates the folder and the file when missing. Throws on failure.
void AppendLine(const std::filesystem::path& path, const std::string& line);

} // namespace Platform::FileUtil
