/*
 * Mutable launch-time log switches; EngineLauncher::Awake passes IsEnabledDebugLog to LogUtil, so
 * set it earlier.
 */
#pragma once

namespace QuillonPlugin {

struct LauncherConst {
    static inline bool IsEnabledDebugLog = true;
    static inline bool IsShowLogViewer = true;
    static inline int ShowLogViewerGestureCount = 10;
};

} // namespace QuillonPlugin
