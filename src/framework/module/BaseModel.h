#pragma once
// Feature data, optionally kept per user in the key-value store as JSON text (through PrefsUtil,
// with its log lines). Create() constructs the model and then runs its listener and init hooks.
#include <memory>
#include <optional>
#include <string>

#include "framework/storage/PrefsUtil.h"

namespace Quillon {

class ModelDispatcher;

class BaseModel {
public:
    virtual ~BaseModel() = default;
    BaseModel(const BaseModel&) = delete;
    BaseModel& operator=(const BaseModel&) = delete;

    template <class T, class... Args> static std::unique_ptr<T> Create(Args&&... args) {
        auto model = std::make_unique<T>(std::forward<Args>(args)...);
        model->Construct();
        return model;
    }

    void Init();
    void Dispose();
    // Dispose and initialise again; OnReset is not part of it.
    void Reset();
    void ReadData();

    // "M_" + name + "_" + user id, unless a custom key was set.
    const std::string& GetLocalStorageKey();
    void SetCustomLocalStorageKey(const std::string& suffix);
    template <class T> void WriteLocalStorage(const T& data) {
        PrefsUtil::WriteObject(GetLocalStorageKey(), data);
    }
    // Nothing when the key is absent or its text is empty.
    template <class T> std::optional<T> ReadLocalStorage() {
        return PrefsUtil::ReadObject<T>(GetLocalStorageKey());
    }
    bool HasLocalStorage();
    void DeleteLocalStorage();

    std::string modelName;
    std::string localStorageKey;
    ModelDispatcher* modelDispatcher = nullptr;

protected:
    BaseModel() = default;

    virtual void OnInit() = 0;
    virtual void OnDispose() = 0;
    virtual void OnReset() = 0;
    virtual void OnReadData() {}
    virtual void AddListener() = 0;
    virtual void RemoveListener() = 0;
    virtual void WriteLocalStorage() {}

private:
    void Construct();
};

} // namespace Quillon
