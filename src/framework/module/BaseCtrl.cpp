/*
 * Runs a controller's life in a fixed order: dispatcher pointers are set before the listener hooks
 * that may use them, and listeners are removed before OnDispose tears down state.
 */
#include "framework/module/BaseCtrl.h"

#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/dispatcher/ModelDispatcher.h"

namespace Quillon {

void BaseCtrl::Assignment() {
    ctrlDispatcher = &CtrlDispatcher::Instance();
    modelDispatcher = &ModelDispatcher::Instance();
}

void BaseCtrl::Init() {
    Assignment();
    AddListener();
    AddServerListener();
    OnInit();
}

void BaseCtrl::Dispose() {
    RemoveListener();
    RemoveServerListener();
    OnDispose();
}

} // namespace Quillon
