/*
 * Builds each effect by layering gliding tones and filtered noise in a Builder, whose buffer is
 * sized for the whole clip. Layers add to each other, so their gains set only the balance between
 * them; Done then scales the sum to the loudness chosen for that effect and gives the buffer away.
 * The result depends only on the id and the sample rate.
 */
#include "engine/audio/SfxSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Engine {

namespace {

constexpr float kTwoPi = static_cast<float>(2 * std::numbers::pi);

// A fixed-seed generator: every run makes the same clips.
class Noise {
public:
    float Next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(static_cast<std::int32_t>(state >> 33)) / 1073741824.0f;
    }

private:
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
};

// Holds one clip in the making. Tone and Hiss may be called in any order and may overlap; samples
// past the end of the buffer are dropped. Done moves the buffer out, so it comes last.
struct Builder {
    int rate;
    std::vector<float> out;

    Builder(int rate, float seconds)
        : rate(rate), out(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.0f) {}

    float T(std::size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }

    // A tone gliding from hz0 to hz1, with a quick attack and an exponential decay.
    void Tone(float start, float length, float hz0, float hz1, float gain, float decay,
              float overtone = 0.0f) {
        const auto s0 = static_cast<std::size_t>(start * static_cast<float>(rate));
        const auto n = static_cast<std::size_t>(length * static_cast<float>(rate));
        float phase = 0;
        for (std::size_t i = 0; i < n && s0 + i < out.size(); ++i) {
            const float t = T(i), k = t / length;
            const float hz = hz0 + (hz1 - hz0) * k;
            // Phase is summed step by step because the frequency changes. Using sin(2 pi * hz * t)
            // would overshoot the glide: from 820 to 640 Hz, the pitch heard at the end would be
            // 460 Hz.
            phase += kTwoPi * hz / static_cast<float>(rate);
            // The level rises over 2.5 ms and falls to zero over the last 5 ms, so neither end
            // clicks, however slow the decay.
            const float env =
                std::exp(-t * decay) * std::min(1.0f, t * 400.0f) * std::min(1.0f, (length - t) * 200.0f);
            // The overtone is the third harmonic, given as a share of the base tone.
            out[s0 + i] += (std::sin(phase) + overtone * std::sin(3 * phase)) * gain * env;
        }
    }

    // Noise through a one-pole low-pass (lower `smooth` = darker), shaped by attack and decay.
    void Hiss(float start, float length, float gain, float attack, float decay, float smooth) {
        // A new generator per call restarts the same sequence, so a hiss does not depend on the
        // ones made before it.
        Noise noise;
        const auto s0 = static_cast<std::size_t>(start * static_cast<float>(rate));
        const auto n = static_cast<std::size_t>(length * static_cast<float>(rate));
        float low = 0;
        for (std::size_t i = 0; i < n && s0 + i < out.size(); ++i) {
            const float t = T(i);
            // Each step moves `low` by the share `smooth` towards the new noise value: 0.05
            // follows slowly and sounds dull, 0.6 keeps more of the crackle.
            low += smooth * (noise.Next() - low);
            // `attack` is the time in seconds to reach full level, and the last 10 ms fade out.
            const float env =
                std::min(1.0f, t / attack) * std::exp(-t * decay) * std::min(1.0f, (length - t) * 100.0f);
            out[s0 + i] += low * gain * env;
        }
    }

    SfxClip Done(float peak) {
        // The floor avoids dividing by zero when nothing audible was added.
        float top = 1e-6f;
        for (float v : out)
            top = std::max(top, std::abs(v));
        for (float& v : out)
            v *= peak / top;
        return {rate, std::move(out)};
    }
};

} // namespace

SfxClip SynthesiseSfx(SfxId id, int sampleRate) {
    switch (id) {
    case SfxId::Throw: { // the ball leaves the hand and rolls off
        Builder b(sampleRate, 0.55f);
        b.Hiss(0, 0.55f, 0.6f, 0.12f, 4.0f, 0.05f);
        b.Tone(0, 0.55f, 95, 70, 0.5f, 3.5f);
        return b.Done(0.55f);
    }
    case SfxId::Knock: { // a wooden tock of a skittle
        Builder b(sampleRate, 0.18f);
        b.Tone(0, 0.18f, 820, 640, 0.8f, 38.0f, 0.25f);
        b.Tone(0, 0.1f, 1650, 1500, 0.3f, 60.0f);
        b.Hiss(0, 0.03f, 0.5f, 0.001f, 120.0f, 0.6f);
        return b.Done(0.7f);
    }
    case SfxId::Break: { // a crate bursting into pieces
        Builder b(sampleRate, 0.6f);
        b.Hiss(0, 0.6f, 0.9f, 0.002f, 9.0f, 0.35f);
        // Five pieces start 30 ms apart, each higher than the one before; the last begins at 0.12
        // s and glides from 980 to 840 Hz.
        for (int k = 0; k < 5; ++k)
            b.Tone(0.03f * static_cast<float>(k), 0.2f, 300.0f + 170.0f * static_cast<float>(k),
                   240.0f + 150.0f * static_cast<float>(k), 0.35f, 25.0f);
        return b.Done(0.75f);
    }
    case SfxId::Coins: { // two bright pings
        Builder b(sampleRate, 0.55f);
        b.Tone(0, 0.4f, 1318.5f, 1318.5f, 0.6f, 9.0f, 0.15f);
        b.Tone(0.09f, 0.45f, 1760.0f, 1760.0f, 0.7f, 8.0f, 0.15f);
        return b.Done(0.6f);
    }
    case SfxId::LevelUp: { // a rising fanfare arpeggio
        Builder b(sampleRate, 0.95f);
        const float notes[4] = {523.25f, 659.25f, 783.99f, 1046.5f};
        // Notes start 0.1 s apart. The last starts at 0.3 s and is held for 0.65 s, filling the
        // clip to its end at 0.95 s.
        for (int k = 0; k < 4; ++k)
            b.Tone(0.1f * static_cast<float>(k), k == 3 ? 0.65f : 0.22f, notes[k], notes[k], 0.55f,
                   k == 3 ? 3.5f : 9.0f, 0.3f);
        b.Tone(0.3f, 0.65f, 1318.5f, 1318.5f, 0.25f, 4.0f);
        return b.Done(0.65f);
    }
    case SfxId::Window: { // a soft upward pop of a window opening
        Builder b(sampleRate, 0.2f);
        b.Tone(0, 0.2f, 420, 980, 0.7f, 14.0f, 0.1f);
        b.Hiss(0, 0.08f, 0.15f, 0.01f, 40.0f, 0.2f);
        return b.Done(0.45f);
    }
    }
    // Reached only for a value outside the enum. The empty clip is ignored by
    // MusicPlayer::PlayEffect.
    return {sampleRate, {}};
}

} // namespace Engine
