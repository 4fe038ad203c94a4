#include "engine/audio/MusicPlayer.h"

#include <cstring>

namespace Engine {

MusicPlayer::MusicPlayer(bool openDevice) {
    if (!openDevice) return;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        ownsAudioSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = loop.sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 2048;
    want.callback = &MusicPlayer::Callback;
    want.userdata = this;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}

MusicPlayer::~MusicPlayer() {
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
    if (device) SDL_PauseAudioDevice(device, 0);
}

void MusicPlayer::Pause() {
    playing = false;
    if (device) SDL_PauseAudioDevice(device, 1);
}

void MusicPlayer::Mix(std::int16_t* out, size_t frames) {
    if (!playing || loop.Frames() == 0) {
        std::memset(out, 0, frames * 2 * sizeof(std::int16_t));
        return;
    }
    for (size_t i = 0; i < frames; ++i) {
        out[2 * i] = loop.samples[2 * cursor];
        out[2 * i + 1] = loop.samples[2 * cursor + 1];
        cursor = (cursor + 1) % loop.Frames();
    }
}

void MusicPlayer::Callback(void* self, Uint8* stream, int len) {
    static_cast<MusicPlayer*>(self)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                         static_cast<size_t>(len) / (2 * sizeof(std::int16_t)));
}

} // namespace Engine
