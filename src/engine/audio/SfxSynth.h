#pragma once
// The game's short sound effects, synthesised from tones and shaped noise like the music, so no
// recorded audio ships. Each clip is mono, -1..1, at the music's sample rate.
#include <cstddef>
#include <vector>

namespace Engine {

enum class SfxId { Throw, Knock, Break, Coins, LevelUp, Window };
inline constexpr std::size_t kSfxCount = 6;

struct SfxClip {
    int sampleRate = 44100;
    std::vector<float> samples;
    float Seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
};

SfxClip SynthesiseSfx(SfxId id, int sampleRate = 44100);

} // namespace Engine
