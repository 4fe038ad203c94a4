#pragma once
// Feature logic that listens to dispatchers. A controller is live from construction: Create()
// constructs it (so its own fields are set) and then runs Init().
#include <memory>
#include <string>

namespace Quillon {

class CtrlDispatcher;
class ModelDispatcher;

class BaseCtrl {
public:
    virtual ~BaseCtrl() = default;
    BaseCtrl(const BaseCtrl&) = delete;
    BaseCtrl& operator=(const BaseCtrl&) = delete;

    template <class T, class... Args> static std::unique_ptr<T> Create(Args&&... args) {
        auto ctrl = std::make_unique<T>(std::forward<Args>(args)...);
        ctrl->Init();
        return ctrl;
    }

    virtual void Assignment();
    virtual void Init();
    virtual void Dispose();

    std::string ctrlName;
    CtrlDispatcher* ctrlDispatcher = nullptr;
    ModelDispatcher* modelDispatcher = nullptr;

protected:
    BaseCtrl() = default;

    virtual void OnInit() = 0;
    virtual void OnDispose() = 0;
    virtual void AddListener() = 0;
    virtual void RemoveListener() = 0;
    virtual void AddServerListener() = 0;
    virtual void RemoveServerListener() = 0;
};

} // namespace Quillon
