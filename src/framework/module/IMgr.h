#pragma once

namespace Quillon {

// A process-wide service started and disposed by the manager registry.
class IMgr {
public:
    virtual ~IMgr() = default;
    virtual void Init() = 0;
    virtual void StartUp() = 0;
    virtual void DisposeBefore() = 0;
    virtual void Dispose() = 0;
};

} // namespace Quillon
