/*
 * Creates a uniquely named folder under the system's temporary folder.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace TestSupport {

std::filesystem::path MakeTempDir(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so afterwards pattern holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "making a folder like " + pattern);
    return pattern;
}

} // namespace TestSupport
