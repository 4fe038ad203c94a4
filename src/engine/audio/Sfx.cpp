/*
 * Synthesises each clip on its first request, keeps it in a static array indexed by the enum
 * value, and shares it with the music player's voices. A muted Play returns before any synthesis.
 */
#include "engine/audio/Sfx.h"

#include "engine/audio/MusicPlayer.h"
#include "engine/media/Media.h"

#include <array>

namespace Engine {

std::shared_ptr<const SfxClip> Sfx::Clip(SfxId id) {
    static std::array<std::shared_ptr<const SfxClip>, kSfxCount> clips;
    auto& clip = clips[static_cast<std::size_t>(id)];
    if (!clip) clip = std::make_shared<const SfxClip>(SynthesiseSfx(id));
    return clip;
}

void Sfx::Play(SfxId id, float gain) {
    Media* media = Media::TryCurrent();
    if (!media || MusicPlayer::Muted()) return;
    media->Music().PlayEffect(Clip(id), gain);
}

} // namespace Engine
