/*
 * Renders a four-bar loop by adding decaying sine tones into two float buffers, then scales both
 * by one factor into interleaved 16-bit samples. Each bar gets a chord, two bass notes and four
 * melody notes, all through addTone, which wraps past the end so late notes ring on into the start
 * of the loop.
 */
#include "engine/audio/MusicSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

float NoteHz(int semitonesFromA4) {
    // Twelve semitones double the frequency: -12 gives 220 Hz, and -9 about 261.6 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

} // namespace

MusicLoop SynthesiseMusicLoop(int sampleRate) {
    constexpr float bpm = 96.0f;
    constexpr int beatsPerBar = 4, bars = 4;
    const float beat = 60.0f / bpm;
    // A beat lasts 0.625 s, so 16 beats take 10 s, or 441000 frames at 44100 Hz.
    const auto frames = static_cast<size_t>(beat * beatsPerBar * bars * static_cast<float>(sampleRate));
    std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
    constexpr float twoPi = static_cast<float>(2 * std::numbers::pi);

    // I - vi - IV - V in C major, as semitone offsets from A4.
    constexpr std::array<std::array<int, 3>, bars> chords{
        {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}}};
    constexpr std::array<int, 16> melody{3, 7, 10, 7, 3, 7, 12, 10, 8, 5, 3, 5, 7, 10, 14, 10};

    auto addTone = [&](float start, float length, float hz, float gain, float decay, float pan) {
        auto s0 = static_cast<size_t>(start * static_cast<float>(sampleRate));
        auto n = static_cast<size_t>(length * static_cast<float>(sampleRate));
        for (size_t i = 0; i < n; ++i) {
            // Wrap so the loop's tail overlaps its head seamlessly.
            size_t idx = (s0 + i) % frames;
            float t = static_cast<float>(i) / static_cast<float>(sampleRate);
            // The level rises over the first 5 ms, because starting at full strength would click.
            float env = std::exp(-t * decay) * std::min(1.0f, t * 200.0f);
            float v = (std::sin(twoPi * hz * t) + 0.3f * std::sin(twoPi * 2 * hz * t)) * gain * env;
            // Pan 0 is fully left and 1 fully right.
            left[idx] += v * (1.0f - pan);
            right[idx] += v * pan;
        }
    };

    for (int bar = 0; bar < bars; ++bar) {
        float barStart = static_cast<float>(bar * beatsPerBar) * beat;
        // Chords last 4.5 beats and overlap the next bar by half a beat; the last one wraps into
        // the first bar.
        for (int note : chords[static_cast<size_t>(bar)])
            addTone(barStart, beat * 4.5f, NoteHz(note), 0.08f, 0.9f, 0.4f);
        addTone(barStart, beat * 2, NoteHz(chords[static_cast<size_t>(bar)][0] - 12), 0.12f, 1.5f, 0.5f);
        addTone(barStart + 2 * beat, beat * 2, NoteHz(chords[static_cast<size_t>(bar)][0] - 12), 0.1f, 1.5f,
                0.5f);
        for (int k = 0; k < beatsPerBar; ++k) {
            int note = melody[static_cast<size_t>(bar * beatsPerBar + k)];
            addTone(barStart + static_cast<float>(k) * beat, beat * 1.5f, NoteHz(note), 0.07f, 3.0f, 0.6f);
        }
    }

    MusicLoop loop;
    loop.sampleRate = sampleRate;
    loop.samples.resize(frames * 2);
    // The small floor keeps the division below defined for silent buffers.
    float peak = 1e-6f;
    for (size_t i = 0; i < frames; ++i)
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    // The loudest sample lands at half of full scale, which leaves headroom for effects. One
    // factor for both channels keeps the panning intact.
    const float scale = 0.5f * 32767.0f / peak;
    for (size_t i = 0; i < frames; ++i) {
        loop.samples[2 * i] = static_cast<std::int16_t>(std::lround(left[i] * scale));
        loop.samples[2 * i + 1] = static_cast<std::int16_t>(std::lround(right[i] * scale));
    }
    return loop;
}

} // namespace Engine
