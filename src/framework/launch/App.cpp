/*
 * Forwards lifecycle calls to the current application and turns each screen request into an
 * AppDispatcher message. Undelayed requests reach their listeners before the call returns, while
 * delayed ones go through the global simple timer first. Nothing here draws a screen, so a request
 * without listeners has no effect.
 */
#include "framework/launch/App.h"

#include <any>

#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/launch/FApplication.h"
#include "framework/timer/TimerUtil.h"

namespace Quillon {

namespace {

// Listeners get a reference to param, which may be a temporary that ends with this call, so they
// must copy whatever they keep.
void Send(std::uint32_t msg, const std::any& param = {}) {
    AppDispatcher::Instance().Dispatch(msg, param);
}

// Free functions, so that a repeated delayed request replaces the waiting one.
void SendHideLoadingUI() {
    Send(AppMsg::UI_HideLoadingUI);
}
void SendProgressComplete() {
    Send(AppMsg::UI_LoadingUIProgressComplete, std::any(100));
}

// Without a global timer the function runs at once: the delay is lost, but the message is still
// sent.
void Later(float delay, const SimpleTimer::Func& func) {
    if (SimpleTimer* timer = TimerUtil::GlobalSimpleTimer())
        timer->AddTimer(delay, func);
    else
        func();
}

} // namespace

void App::InitApplication(FApplication* application) {
    // Stored before Init, so code run by Init or Enable can already reach it. Passing null clears
    // it, after which Restart and Quit do nothing.
    currApplication = application;
    if (!application) return;
    application->Init();
    application->Enable();
}

void App::Restart() {
    if (currApplication) currApplication->Restart();
}

void App::Quit() {
    if (currApplication) currApplication->Quit();
}

void App::DisplayLoadingUI() {
    Send(AppMsg::UI_DisplayLoadingUI);
}

void App::HideLoadingUI(bool isDelay) {
    if (isDelay)
        Later(0.5f, SimpleTimer::Func(&SendHideLoadingUI));
    else
        SendHideLoadingUI();
}

void App::SetLoadingUIInfo(const std::string& info) {
    Send(AppMsg::UI_SetLoadingUIInfo, std::any(info));
}

void App::SetLoadingUIProgress(int progress, bool isDelay) {
    // The lambda holds progress by value because it may run after this call has returned.
    if (isDelay)
        Later(0.0f, SimpleTimer::Func::From(
                        [progress] { Send(AppMsg::UI_SetLoadingUIProgress, std::any(progress)); }));
    else
        Send(AppMsg::UI_SetLoadingUIProgress, std::any(progress));
}

void App::SetLoadingUI(const std::string& info, int progress) {
    // The text goes out before the number, both without delay, so listeners see them in that
    // order.
    SetLoadingUIInfo(info);
    SetLoadingUIProgress(progress, false);
}

void App::SetLoadingUIProgressComplete(bool isDelay) {
    if (isDelay)
        Later(0.0f, SimpleTimer::Func(&SendProgressComplete));
    else
        SendProgressComplete();
}

void App::DisplayWaitTimeUI(float funcTime, std::function<void()> func) {
    // The callback is not run here; it travels in the payload for a listener to call.
    Send(AppMsg::UI_DisplayWaitTimeUI, std::any(WaitTimeActionClass{funcTime, std::move(func)}));
}

void App::DisplayWaitUI() {
    Send(AppMsg::UI_DisplayWaitUI);
}
void App::HideWaitUI() {
    Send(AppMsg::UI_HideWaitUI);
}
void App::ShowTipsUI(const std::string& text) {
    Send(AppMsg::UI_ShowTipsUI, std::any(text));
}
void App::ShowPlatformTipsUI(const std::string& text) {
    Send(AppMsg::UI_ShowPlatformTipsUI, std::any(text));
}

} // namespace Quillon
