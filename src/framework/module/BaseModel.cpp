#include "framework/module/BaseModel.h"

#include "engine/Runtime.h"
#include "framework/dispatcher/ModelDispatcher.h"
#include "framework/launch/App.h"

namespace Quillon {

namespace {
Engine::KeyValueStore& Store() {
    return Engine::Runtime::Current().Store();
}
} // namespace

void BaseModel::Construct() {
    modelDispatcher = &ModelDispatcher::Instance();
    AddListener();
    OnInit();
}

void BaseModel::Init() {
    AddListener();
    OnInit();
}

void BaseModel::Dispose() {
    RemoveListener();
    OnDispose();
}

void BaseModel::Reset() {
    RemoveListener();
    OnDispose();
    AddListener();
    OnInit();
}

void BaseModel::ReadData() {
    OnReadData();
}

const std::string& BaseModel::GetLocalStorageKey() {
    if (localStorageKey.empty()) localStorageKey = "M_" + modelName + "_" + App::UserInfo.userId;
    return localStorageKey;
}

void BaseModel::SetCustomLocalStorageKey(const std::string& suffix) {
    localStorageKey = modelName + "_" + suffix;
}

void BaseModel::WriteLocalStorageText(const std::string& text) {
    Store().SetString(GetLocalStorageKey(), text);
}

std::optional<std::string> BaseModel::ReadLocalStorageText() {
    const std::string& key = GetLocalStorageKey();
    if (!Store().HasKey(key)) return std::nullopt;
    return Store().GetString(key);
}

bool BaseModel::HasLocalStorage() {
    return Store().HasKey(GetLocalStorageKey());
}
void BaseModel::DeleteLocalStorage() {
    Store().DeleteKey(GetLocalStorageKey());
}

} // namespace Quillon
