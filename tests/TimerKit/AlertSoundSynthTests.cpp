#include "TimerKit/AlertSoundSynth.h"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

using namespace TimerKit;

TEST(AlertSoundSynth, MakesFourteenDistinctAudibleClipsWithinTheirLimit)
{
    std::set<std::vector<float>> seen;
    for (const auto sound : TimerAlertSounds::all()) {
        SCOPED_TRACE(TimerAlertSounds::rawValue(sound).toStdString());
        const auto samples = AlertSoundSynth::synthesize(sound);
        ASSERT_FALSE(samples.empty());
        EXPECT_LE(samples.size(),
                  size_t(AlertSoundSynth::maximumSeconds * AlertSoundSynth::sampleRate));
        float peak = 0;
        for (const float v : samples) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 0.5f);
        EXPECT_LE(peak, 1.0f);
        // A click-free start.
        EXPECT_LT(std::abs(samples.front()), 0.05f);
        seen.insert(samples);
    }
    EXPECT_EQ(seen.size(), 14u);
    EXPECT_EQ(AlertSoundSynth::synthesize(TimerAlertSound::ping),
              AlertSoundSynth::synthesize(TimerAlertSound::ping));
}
