/*
 * Checks the sound effects as raw samples, then mixes them through a MusicPlayer into plain
 * buffers and judges the result by its loudest sample. The second test is one continuous sequence
 * on a single player: paused, muted, unmuted, then flooded with effects, so each stage depends on
 * what the one before left playing.
 */
#include "engine/audio/Sfx.h"
#include "engine/audio/MusicPlayer.h"
#include "support/MuteGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Engine;

namespace {

float Peak(const std::vector<std::int16_t>& v) {
    std::int16_t top = 0;
    for (std::int16_t s : v)
        top = std::max<std::int16_t>(top, static_cast<std::int16_t>(std::abs(s)));
    return top;
}

TEST(SfxTest, EveryEffectIsShortAudibleAndUnclipped) {
    for (SfxId id : {SfxId::Throw, SfxId::Knock, SfxId::Break, SfxId::Coins, SfxId::LevelUp, SfxId::Window}) {
        SCOPED_TRACE(static_cast<int>(id));
        const auto clip = Sfx::Clip(id);
        EXPECT_EQ(clip, Sfx::Clip(id)) << "made once and shared";
        EXPECT_GT(clip->Seconds(), 0.1f);
        EXPECT_LT(clip->Seconds(), 1.0f);
        float peak = 0;
        for (float s : clip->samples) {
            // Checked before the maximum is taken: std::max would keep the old peak when handed a
            // NaN, and the bad sample would go unnoticed.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 0.8f);
    }
    // They sound different from each other: no two start the same.
    EXPECT_NE(Sfx::Clip(SfxId::Coins)->samples[500], Sfx::Clip(SfxId::Knock)->samples[500]);
}

TEST(SfxTest, EffectsMixOverPausedMusicAndTheSoundSwitchSilencesEverything) {
    TestSupport::MuteGuard guard;
    MusicPlayer player(false);
    std::vector<std::int16_t> out(2 * 512);
    player.PlayEffect(Sfx::Clip(SfxId::Coins));
    player.Mix(out.data(), 512);
    EXPECT_GT(Peak(out), 1000) << "the effect plays with the music paused";

    player.Play();
    MusicPlayer::SetMuted(true);
    player.PlayEffect(Sfx::Clip(SfxId::Knock));
    player.Mix(out.data(), 512);
    EXPECT_EQ(Peak(out), 0) << "music and effects are silent together";
    // Covers the coins as well: only 512 frames of them had been mixed before the mute.
    EXPECT_EQ(player.PlayingEffects(), 0u) << "what played is dropped, not resumed later";

    MusicPlayer::SetMuted(false);
    player.Mix(out.data(), 512);
    // No effect is left at this point, so what is heard can only be the music.
    EXPECT_GT(Peak(out), 0) << "the music comes back";

    // An effect ends by itself; the voices stay bounded however many are started.
    player.Pause();
    for (int i = 0; i < 20; ++i)
        player.PlayEffect(Sfx::Clip(SfxId::Knock));
    EXPECT_EQ(player.PlayingEffects(), MusicPlayer::kMaxVoices);
    // 44100 frames are one second at 44100 Hz, longer than an effect may last by the first test.
    std::vector<std::int16_t> second(2 * 44100);
    player.Mix(second.data(), 44100);
    EXPECT_EQ(player.PlayingEffects(), 0u);
}

} // namespace
