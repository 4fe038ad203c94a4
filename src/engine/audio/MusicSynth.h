#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// The background music: a short, gentle loop made at start-up from a chord progression with
// a plucked melody over it, so the game ships no recorded audio. Interleaved stereo 16-bit.
struct MusicLoop {
    int sampleRate = 44100;
    std::vector<std::int16_t> samples; // L, R, L, R, ...
    std::size_t Frames() const { return samples.size() / 2; }
};

MusicLoop SynthesiseMusicLoop(int sampleRate = 44100);

} // namespace Engine
