#pragma once
// Puts the process-wide sound mute back to what it was when the guard was made.
#include "engine/audio/MusicPlayer.h"

namespace TestSupport {

class MuteGuard {
public:
    MuteGuard() = default;
    MuteGuard(const MuteGuard&) = delete;
    MuteGuard& operator=(const MuteGuard&) = delete;
    ~MuteGuard() { Engine::MusicPlayer::SetMuted(saved); }

private:
    bool saved = Engine::MusicPlayer::Muted();
};

} // namespace TestSupport
