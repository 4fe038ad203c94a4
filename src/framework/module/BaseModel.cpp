/*
 * Drives a model's hooks and names its storage entry. Listeners are added before OnInit and
 * removed before OnDispose, and Reset runs both halves on the same object.
 */
#include "framework/module/BaseModel.h"

#include "framework/dispatcher/ModelDispatcher.h"
#include "framework/launch/App.h"

namespace Quillon {

void BaseModel::Construct() {
    modelDispatcher = &ModelDispatcher::Instance();
    AddListener();
    OnInit();
}

// Create() has already run these hooks, so this is for a model that was disposed; on a live one
// AddListener would run twice.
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
    // Built on first use and then kept, so modelName and the user id must be set by then. Name Bag
    // and user 7 give "M_Bag_7".
    if (localStorageKey.empty()) localStorageKey = "M_" + modelName + "_" + App::UserInfo.userId;
    return localStorageKey;
}

void BaseModel::SetCustomLocalStorageKey(const std::string& suffix) {
    localStorageKey = modelName + "_" + suffix;
}

bool BaseModel::HasLocalStorage() {
    return PrefsUtil::HasKey(GetLocalStorageKey());
}

void BaseModel::DeleteLocalStorage() {
    PrefsUtil::DeleteKey(GetLocalStorageKey());
}

} // namespace Quillon
