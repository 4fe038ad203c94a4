#pragma once

#include "engine/audio/MusicSynth.h"
#include "engine/audio/SfxSynth.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <memory>
#include <vector>

namespace Engine {

// Loops the synthesised music on an SDL audio device and mixes the sound effects over it. Without
// an audio device (headless runs) it keeps its state and stays silent. The mute switch silences
// music and effects of every player at once.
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

    // Starts a sound effect over the music (several may overlap; the oldest gives way past
    // kMaxVoices). Nothing starts while muted. Effects play whether or not the music does.
    void PlayEffect(std::shared_ptr<const SfxClip> clip, float gain = 1.0f);
    std::size_t PlayingEffects() const;
    static constexpr std::size_t kMaxVoices = 8;

    static void SetMuted(bool muted) { s_muted = muted; }
    static bool Muted() { return s_muted; }

    // Fills an interleaved stereo buffer from the loop (the device callback; public for tests).
    void Mix(std::int16_t* out, size_t frames);

private:
    MusicLoop loop;
    bool synthesised = false;
    SDL_AudioDeviceID device = 0;
    bool ownsAudioSubsystem = false;
    std::atomic<bool> playing{false};
    size_t cursor = 0; // touched only by the mixing thread (or tests with no device)
    struct Voice {
        std::shared_ptr<const SfxClip> clip;
        float gain = 1.0f;
        size_t at = 0;
    };
    std::vector<Voice> voices; // guarded by the device lock when there is a device
    static inline std::atomic<bool> s_muted{false};

    void Lock() const;
    void Unlock() const;

    static void Callback(void* self, Uint8* stream, int len);
};

} // namespace Engine
