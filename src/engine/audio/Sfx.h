#pragma once
// The game's sound effects: Sfx::Play(SfxId::Coins) plays one over the music of the running media
// layer. Clips are synthesised on first use and shared. Nothing plays without a media layer or
// while sound is muted (MusicPlayer::SetMuted, which the settings' sound switch drives).
#include "engine/audio/SfxSynth.h"

#include <memory>

namespace Engine {

class Sfx {
public:
    static void Play(SfxId id, float gain = 1.0f);
    static std::shared_ptr<const SfxClip> Clip(SfxId id);
};

} // namespace Engine
