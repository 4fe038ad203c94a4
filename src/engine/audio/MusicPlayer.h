#pragma once

#include "engine/audio/MusicSynth.h"

#include <SDL2/SDL.h>

#include <atomic>

namespace Engine {

// Loops the synthesised music on an SDL audio device. Without an audio device (headless runs)
// it keeps its play/pause state and stays silent.
class MusicPlayer {
public:
    explicit MusicPlayer(bool openDevice = true);
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    void Play();
    void Pause();
    bool IsPlaying() const { return playing; }
    bool HasDevice() const { return device != 0; }
    const MusicLoop& Loop(); // synthesised on first use: headless runs never pay for it

    // Fills an interleaved stereo buffer from the loop (the device callback; public for tests).
    void Mix(std::int16_t* out, size_t frames);

private:
    MusicLoop loop;
    bool synthesised = false;
    SDL_AudioDeviceID device = 0;
    bool ownsAudioSubsystem = false;
    std::atomic<bool> playing{false};
    size_t cursor = 0; // touched only by the mixing thread (or tests with no device)

    static void Callback(void* self, Uint8* stream, int len);
};

} // namespace Engine
