#pragma once
// Small file helpers of the platform layer (whole-file reads and atomic writes are the engine's
// FileIO).
#include <filesystem>
#include <string>

namespace Platform::FileUtil {

// Appends and flushes; creates the folder and the file when missing. Throws on failure.
void AppendLine(const std::filesystem::path& path, const std::string& line);

} // namespace Platform::FileUtil
