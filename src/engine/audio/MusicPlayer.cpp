/*
 * Mixes looping music and mono effect clips into interleaved 16-bit stereo. The constructor opens
 * an SDL device whose thread calls Callback, which hands the buffer to Mix; game code only changes
 * what Mix will read. The voice list is shared under the device lock, which SDL holds while the
 * callback runs, and the play and mute flags are atomics. Without a device the lock calls do
 * nothing.
 */
#include "engine/audio/MusicPlayer.h"

#include <algorithm>
#include <cstring>

namespace Engine {

MusicPlayer::MusicPlayer(bool openDevice) {
    if (!openDevice) return;
    // Only the player that starts the audio subsystem records ownership, so destroying another
    // player does not shut it down.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        ownsAudioSubsystem = true;
    }
    SDL_AudioSpec want{};
    // The loop is still empty here, so this is the default rate of MusicLoop, 44100.
    want.freq = loop.sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 2048;
    want.callback = &MusicPlayer::Callback;
    want.userdata = this;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    // The device always runs: effects sound while the music is paused, and the mix is silence
    // when there is nothing to play.
    if (device) SDL_PauseAudioDevice(device, 0);
}

MusicPlayer::~MusicPlayer() {
    // Closing comes first: SDL stops the callback before the loop and voices it reads are
    // destroyed.
    if (device) SDL_CloseAudioDevice(device);
    if (ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const MusicLoop& MusicPlayer::Loop() {
    if (!synthesised) {
        loop = SynthesiseMusicLoop();
        synthesised = true;
    }
    return loop;
}

void MusicPlayer::Play() {
    Loop(); // before the device thread may read it
    playing = true;
}

void MusicPlayer::Pause() {
    playing = false;
}

void MusicPlayer::Lock() const {
    if (device) SDL_LockAudioDevice(device);
}

void MusicPlayer::Unlock() const {
    if (device) SDL_UnlockAudioDevice(device);
}

void MusicPlayer::PlayEffect(std::shared_ptr<const SfxClip> clip, float gain) {
    if (!clip || clip->samples.empty() || Muted()) return;
    Lock();
    // New voices go to the back, so the front one is the oldest.
    if (voices.size() >= kMaxVoices) voices.erase(voices.begin());
    voices.push_back({std::move(clip), gain, 0});
    Unlock();
}

size_t MusicPlayer::PlayingEffects() const {
    Lock();
    const size_t n = voices.size();
    Unlock();
    return n;
}

void MusicPlayer::Mix(std::int16_t* out, size_t frames) {
    std::memset(out, 0, frames * 2 * sizeof(std::int16_t));
    if (Muted()) {
        // Effects that were playing end here: unmuting never brings back a stale coin ping.
        voices.clear();
        return;
    }
    const bool music = playing && loop.Frames() > 0;
    for (size_t i = 0; i < frames; ++i) {
        float left = 0, right = 0;
        if (music) {
            left = loop.samples[2 * cursor];
            right = loop.samples[2 * cursor + 1];
            // The cursor moves only while music plays, so Pause followed by Play resumes at the
            // same frame.
            cursor = (cursor + 1) % loop.Frames();
        }
        for (Voice& v : voices) {
            if (v.at >= v.clip->samples.size()) continue;
            // A full-scale sample at gain 1 adds about 26213. Over a music peak near 16383 that
            // exceeds 16 bits, hence the clamp below.
            const float s = v.clip->samples[v.at++] * v.gain * 32767.0f * 0.8f;
            left += s;
            right += s;
        }
        out[2 * i] = static_cast<std::int16_t>(std::clamp(left, -32768.0f, 32767.0f));
        out[2 * i + 1] = static_cast<std::int16_t>(std::clamp(right, -32768.0f, 32767.0f));
    }
    std::erase_if(voices, [](const Voice& v) { return v.at >= v.clip->samples.size(); });
}

void MusicPlayer::Callback(void* self, Uint8* stream, int len) {
    // A frame is two 16-bit samples, so 8192 bytes make 2048 frames.
    static_cast<MusicPlayer*>(self)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                         static_cast<size_t>(len) / (2 * sizeof(std::int16_t)));
}

} // namespace Engine
