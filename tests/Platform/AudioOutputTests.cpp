#include "Platform/linux/audio/QtAudioSinkOutput.h"
#include "Platform/sim/SimAudioOutput.h"
#include "Support/SimPlatform.h"

#include "Platform/VoiceMixer.h"

#include <QAudioDevice>

#include <gtest/gtest.h>

namespace {
Platform::PcmClip clipOf(const QString& name, std::vector<float> samples)
{
    return {name, std::make_shared<const std::vector<float>>(std::move(samples))};
}
} // namespace

class AudioOutputTest : public SimPlatformTest {};

TEST_F(AudioOutputTest, AMissingDeviceIsLoggedOnceAndPlayReturns)
{
    int asked = 0;
    Platform::linux_backend::QtAudioSinkOutput output([&] {
        ++asked;
        return QAudioDevice();
    });
    output.play(clipOf(QStringLiteral("Ping"), {0.5f, 0.5f}));
    output.play(clipOf(QStringLiteral("Glass"), {0.5f}));
    EXPECT_EQ(sim.log->messages(QStringLiteral("audio")).size(), 1);
    EXPECT_EQ(output.activeVoices(), 0);
    EXPECT_EQ(asked, 2); // a device plugged in later is still found
}

TEST_F(AudioOutputTest, WithoutADeviceNoStreamOpensAndTheOutputSaysSo)
{
    Platform::linux_backend::QtAudioSinkOutput output([] { return QAudioDevice(); });
    Platform::VoiceMixer mixer;
    EXPECT_FALSE(output.hasOutputDevice());
    EXPECT_EQ(output.openStream(mixer), nullptr);
    EXPECT_EQ(output.openStream(mixer), nullptr);
    EXPECT_EQ(sim.log->messages(QStringLiteral("audio")),
              QStringList{QStringLiteral("no audio output device; input sounds are not played")});
}

TEST_F(AudioOutputTest, TheMixerSumsVoicesWithinRangeAndDropsEndedOnes)
{
    Platform::linux_backend::AudioMixer mixer;
    int idle = 0;
    QObject::connect(&mixer, &Platform::linux_backend::AudioMixer::becameIdle, [&] { ++idle; });
    mixer.add(clipOf(QStringLiteral("a"), {0.75f, 0.75f, 0.25f}));
    mixer.add(clipOf(QStringLiteral("b"), {0.5f}));
    mixer.add(clipOf(QStringLiteral("empty"), {}));
    EXPECT_EQ(mixer.voiceCount(), 2);
    float out[2];
    mixer.mix(out, 2);
    EXPECT_FLOAT_EQ(out[0], 1.0f); // 1.25 limited
    EXPECT_FLOAT_EQ(out[1], 0.75f);
    EXPECT_EQ(mixer.voiceCount(), 1);
    mixer.mix(out, 2);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0);
    EXPECT_EQ(idle, 1);
}

TEST_F(AudioOutputTest, TheNullSinkRecordsAndLogsWhenAsked)
{
    Platform::sim::RecordingAudioOutput quiet;
    Platform::sim::RecordingAudioOutput logging(true);
    quiet.play(clipOf(QStringLiteral("Ping"), {0.1f}));
    logging.play(clipOf(QStringLiteral("Hero"), {0.1f}));
    EXPECT_EQ(quiet.played(), QStringList{QStringLiteral("Ping")});
    EXPECT_EQ(sim.log->messages(QStringLiteral("audio")),
              QStringList{QStringLiteral("played Hero")});
}
