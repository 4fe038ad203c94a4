#pragma once

namespace Quillon {

// What the configuration manager knows of a table model.
class IVOModel {
public:
    virtual ~IVOModel() = default;
    virtual void Init() = 0;
    virtual void ReleaseAsset() = 0;
    virtual void Dispose() = 0;
};

} // namespace Quillon
