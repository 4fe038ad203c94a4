/*
 * Numbers that select the listener list when a message goes through a dispatcher keyed by
 * std::uint32_t. They are grouped in blocks, such as 200 onwards for the UI_ names and 2000
 * onwards for the UIEvent_ names. Two names with the same number would share one listener list, so
 * a new identifier needs a number not yet used here.
 */
#pragma once
// Application-wide message identifiers. NULL is spelt NULL_ because NULL is a macro.
#include <cstdint>

namespace Quillon {

// Values are unique only within this struct: 1 is App_Quit here but App_Focus_True in
// MainThreadMsg. Both are plain std::uint32_t, so the compiler accepts an identifier from the
// wrong set.
struct AppMsg {
    static constexpr std::uint32_t BASE = 0;
    static constexpr std::uint32_t NULL_ = 0;
    static constexpr std::uint32_t App_Quit = 1;
    // The counterparts App_Focus_True and App_Pause_False are declared in MainThreadMsg.
    static constexpr std::uint32_t App_Focus_False = 2;
    static constexpr std::uint32_t App_Pause_True = 3;
    static constexpr std::uint32_t System_AssetsInitComplete = 100;
    static constexpr std::uint32_t System_PermanentAssetsInitComplete = 101;
    static constexpr std::uint32_t System_ConfigInitComplete = 102;
    static constexpr std::uint32_t System_ConfigInitError = 103;
    static constexpr std::uint32_t UI_DisplayLoadingUI = 200;
    static constexpr std::uint32_t UI_HideLoadingUI = 201;
    // App sends a std::string here and an int with UI_SetLoadingUIProgress; std::any_cast needs
    // exactly the stored type, so a listener asking for another one fails.
    static constexpr std::uint32_t UI_SetLoadingUIInfo = 202;
    static constexpr std::uint32_t UI_SetLoadingUIProgress = 203;
    // App sends the int 100 with this, so a listener can read it like a progress value.
    static constexpr std::uint32_t UI_LoadingUIProgressComplete = 204;
    // The payload is a WaitTimeActionClass, holding the wait time and the callback.
    static constexpr std::uint32_t UI_DisplayWaitTimeUI = 205;
    static constexpr std::uint32_t UI_DisplayWaitUI = 206;
    static constexpr std::uint32_t UI_HideWaitUI = 207;
    static constexpr std::uint32_t UI_ShowTipsUI = 208;
    static constexpr std::uint32_t UI_ShowAffirmUI = 209;
    static constexpr std::uint32_t UI_ShowPlatformTipsUI = 210;
    static constexpr std::uint32_t TcpServer_ConnectNoNetwork = 1000;
    static constexpr std::uint32_t TcpServer_ConnectStart = 1001;
    static constexpr std::uint32_t TcpServer_ConnectSucceed = 1002;
    static constexpr std::uint32_t TcpServer_ConnectFailed = 1003;
    static constexpr std::uint32_t TcpServer_Disconnect = 1004;
    static constexpr std::uint32_t TcpServer_Exception = 1005;
    static constexpr std::uint32_t TcpServer_HeatBeatOverTime = 1006;
    static constexpr std::uint32_t WebSocketServer_ConnectNoNetwork = 1100;
    static constexpr std::uint32_t WebSocketServer_ConnectStart = 1101;
    static constexpr std::uint32_t WebSocketServer_ConnectSucceed = 1102;
    static constexpr std::uint32_t WebSocketServer_ConnectFailed = 1103;
    static constexpr std::uint32_t WebSocketServer_Disconnect = 1104;
    static constexpr std::uint32_t WebSocketServer_Exception = 1105;
    static constexpr std::uint32_t WebSocketServer_HeatBeatOverTime = 1106;
    static constexpr std::uint32_t WebSocket_PreferencesParseError = 1107;
    // Continues the 1100 block despite its prefix, so the next free number there is 1109.
    static constexpr std::uint32_t Http_RequestConfiging = 1108;
    static constexpr std::uint32_t UIEvent_UIOpen = 2000;
    static constexpr std::uint32_t UIEvent_UIClose = 2001;
    static constexpr std::uint32_t UIEvent_UIDisplay = 2002;
    static constexpr std::uint32_t UIEvent_UIHide = 2003;
    static constexpr std::uint32_t UIEvent_Click_Before = 2004;
    static constexpr std::uint32_t UIEvent_DblClick_Before = 2005;
    static constexpr std::uint32_t UIEvent_ClickDown_Before = 2006;
    static constexpr std::uint32_t UIEvent_ClickUp_Before = 2007;
    static constexpr std::uint32_t UIEvent_Click = 2008;
    static constexpr std::uint32_t UIEvent_DblClick = 2009;
    static constexpr std::uint32_t UIEvent_ClickDown = 2010;
    static constexpr std::uint32_t UIEvent_ClickUp = 2011;
    static constexpr std::uint32_t KeyCode_Home = 3000;
    static constexpr std::uint32_t KeyCode_Escape = 3001;
    static constexpr std::uint32_t WorldRaycast_EnableChange = 6000;
};

} // namespace Quillon
