#pragma once

namespace Quillon {

// The version of the configuration document packaged with this build; it names the packaged
// asset "Data/Config/<version>".
struct ConfigVOVersion {
    static constexpr const char* InternalVersion = "20200311155432";
};

} // namespace Quillon
