#include "InputSounds/InputSoundPlayer.h"
#include "InputSoundsFixture.h"

#include "InputSoundsKit/InputSoundLibrary.h"
#include "Platform/VoiceMixer.h"

#include <QTest>

#include <limits>
#include <set>

using Sound = InputSoundRules::Sound;

class InputSoundPlayerTest : public InputSoundsTest {
protected:
    void SetUp() override
    {
        InputSoundsTest::SetUp();
        player().setStyles(KeyboardSoundStyle::original, MouseSoundStyle::original);
        player().setVolume(0.5f);
    }
    QStringList names()
    {
        QStringList out;
        for (const auto& s : player().startsForTesting())
            out << s.name;
        return out;
    }
};

TEST_F(InputSoundPlayerTest, SoundsCloserThanTwelveMillisecondsAreThinned)
{
    player().play(Sound::key);
    advance(5);
    player().play(Sound::key);
    EXPECT_EQ(player().counts().value(Sound::key), 1);
    advance(15);
    player().play(Sound::key);
    const auto starts = player().startsForTesting();
    ASSERT_EQ(starts.size(), 2);
    EXPECT_NE(starts[0].voice, starts[1].voice);
    EXPECT_EQ(player().counts().value(Sound::key), 2) << "a thinned sound is not counted";
}

TEST_F(InputSoundPlayerTest, StampedPressesAreThinnedByWhenTheyHappenedNotWhenHandled)
{
    // A burst typed 150 ms apart but handled at one instant (a loaded machine): every press
    // sounds. Presses stamped 5 ms apart are thinned even when handled far apart.
    player().play(Sound::key, 1000);
    player().play(Sound::key, 1150);
    player().play(Sound::key, 1300);
    EXPECT_EQ(player().counts().value(Sound::key), 3);
    advance(50);
    player().play(Sound::key, 1305);
    EXPECT_EQ(player().counts().value(Sound::key), 3);
    // The display clock wrapping does not stall the sounds.
    player().play(Sound::key, 0xfffffff0u);
    player().play(Sound::key, 0x10u);
    EXPECT_EQ(player().counts().value(Sound::key), 5);
}

TEST_F(InputSoundPlayerTest, SixVoicesRoundRobinSoTheSeventhSoundTakesTheFirst)
{
    for (int i = 0; i < 7; ++i) {
        player().play(Sound::click);
        advance(20);
    }
    const auto starts = player().startsForTesting();
    ASSERT_EQ(starts.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(starts[i].voice, (starts[0].voice + i) % 6);
    EXPECT_EQ(starts[6].voice, starts[0].voice);
}

TEST_F(InputSoundPlayerTest, VoiceGainsAndClipChoiceFollowTheStyle)
{
    // Original: full gain, any of its buffers; a synthesized set: 0.82 … 1 and never the same
    // clip twice running.
    for (int i = 0; i < 12; ++i) {
        player().play(Sound::key);
        advance(20);
    }
    for (const auto& s : player().startsForTesting())
        EXPECT_EQ(s.gain, 1.0f);
    player().resetCountsForTesting();
    player().setStyles(KeyboardSoundStyle::minimal, MouseSoundStyle::original);
    for (int i = 0; i < 40; ++i) {
        player().play(Sound::key);
        advance(20);
    }
    const auto starts = player().startsForTesting();
    ASSERT_EQ(starts.size(), 40);
    for (int i = 0; i < starts.size(); ++i) {
        EXPECT_GE(starts[i].gain, 0.82f);
        EXPECT_LE(starts[i].gain, 1.0f);
        if (i > 0) {
            EXPECT_NE(starts[i].variant, starts[i - 1].variant);
        }
    }
}

TEST_F(InputSoundPlayerTest, EachSoundPlaysFromItsStylesSet)
{
    const struct {
        KeyboardSoundStyle keyboard;
        MouseSoundStyle mouse;
        Sound sound;
        const char* played;
    } cases[] = {
        {KeyboardSoundStyle::original, MouseSoundStyle::original, Sound::returnKey,
         "keyboard.original wide"},
        {KeyboardSoundStyle::original, MouseSoundStyle::original, Sound::click,
         "mouse.original click"},
        {KeyboardSoundStyle::minimal, MouseSoundStyle::original, Sound::returnKey,
         "keyboard.minimal return"},
        {KeyboardSoundStyle::minimal, MouseSoundStyle::soft, Sound::click, "mouse.soft click"},
        {KeyboardSoundStyle::typewriter, MouseSoundStyle::classic, Sound::wideKey,
         "keyboard.typewriter wide"},
        {KeyboardSoundStyle::mechanical, MouseSoundStyle::classic, Sound::returnKey,
         "keyboard.mechanical return"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.played);
        player().resetCountsForTesting();
        player().setStyles(c.keyboard, c.mouse);
        player().play(c.sound);
        advance(20);
        EXPECT_EQ(names(), QStringList{QString::fromLatin1(c.played)});
    }
}

TEST_F(InputSoundPlayerTest, VolumeIsFourFifthsOfTheLimitedLevel)
{
    const struct {
        float volume;
        float level;
    } cases[] = {{0.5f, 0.4f},
                 {2.0f, 0.8f},
                 {-1.0f, 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.4f},
                 {0.25f, 0.2f}};
    for (const auto& c : cases) {
        player().setVolume(c.volume);
        EXPECT_FLOAT_EQ(player().currentVolume(), c.level) << c.volume;
    }
}

TEST_F(InputSoundPlayerTest, TheStreamOpensAtASoundAndClosesAtTheIdlePause)
{
    EXPECT_FALSE(player().isEngineRunning());
    EXPECT_FALSE(player().isIdlePausePendingForTesting());
    player().play(Sound::key);
    EXPECT_TRUE(player().isEngineRunning());
    EXPECT_EQ(sim.audioOutput->openStreams(), 1);
    EXPECT_TRUE(player().isIdlePausePendingForTesting());

    player().runIdlePauseForTesting();
    EXPECT_FALSE(player().isEngineRunning());
    EXPECT_EQ(sim.audioOutput->openStreams(), 0);
    EXPECT_FALSE(player().isIdlePausePendingForTesting()) << "no timer is left";

    advance(20);
    player().play(Sound::key);
    EXPECT_TRUE(player().isEngineRunning()) << "the next sound opens it again";
}

TEST_F(InputSoundPlayerTest, WithoutADeviceSoundsAreDroppedUntilTheOutputsChange)
{
    sim.audioOutput->hasDevice = false;
    player().play(Sound::key);
    advance(20);
    player().play(Sound::key);
    EXPECT_FALSE(player().isEngineRunning());
    EXPECT_EQ(player().counts().value(Sound::key), 0);
    EXPECT_FALSE(player().isIdlePausePendingForTesting()) << "nothing is left waiting";

    sim.audioOutput->hasDevice = true;
    advance(20);
    player().play(Sound::key);
    EXPECT_FALSE(player().isEngineRunning()) << "no retry at every sound";
    sim.audioOutput->changeOutputs();
    player().syncForTesting();
    advance(20);
    player().play(Sound::key);
    EXPECT_TRUE(player().isEngineRunning());
    EXPECT_EQ(player().counts().value(Sound::key), 1);
}

TEST_F(InputSoundPlayerTest, AMissingRecordedSetPlaysTheOriginalSoundsAndSaysSoOnce)
{
    const auto saved = InputSoundLibrary::soundsDirectory();
    InputSoundLibrary::setSoundsDirectory(QStringLiteral("/nonexistent/no-sounds"));
    player().rebuildLibraryForTesting();
    player().setStyles(KeyboardSoundStyle::laptop, MouseSoundStyle::classic);
    player().play(Sound::key);
    advance(20);
    player().play(Sound::returnKey);
    advance(20);
    player().play(Sound::click);
    advance(20);
    EXPECT_EQ(names(), (QStringList{"keyboard.original key", "keyboard.original wide",
                                    "mouse.original click"}));
    EXPECT_EQ(sim.log->messages(QStringLiteral("inputsounds")),
              (QStringList{"keyboard.laptop has no sounds; playing Original",
                           "mouse.classic has no sounds; playing Original"}));
    InputSoundLibrary::setSoundsDirectory(saved);
    player().rebuildLibraryForTesting();
    player().play(Sound::key);
    EXPECT_EQ(player().lastPlayedStyle(), "keyboard.laptop");
}

TEST_F(InputSoundPlayerTest, PreviewsPlayTheirSampleUnthinnedInTheGivenStyle)
{
    player().play(Sound::key);
    player().resetCountsForTesting();
    player().preview(KeyboardSoundStyle::minimal);
    player().flushPreviewsForTesting();
    const auto counts = player().counts();
    EXPECT_EQ(counts.value(Sound::key), 6);
    EXPECT_EQ(counts.value(Sound::wideKey), 1);
    EXPECT_EQ(counts.value(Sound::returnKey), 1);
    EXPECT_EQ(player().lastPlayedStyle(), "keyboard.minimal");

    player().resetCountsForTesting();
    player().preview(MouseSoundStyle::mechanical);
    player().flushPreviewsForTesting();
    EXPECT_EQ(player().counts().value(Sound::click), 3);
    EXPECT_EQ(player().lastPlayedStyle(), "mouse.mechanical");

    advance(20);
    player().play(Sound::key);
    EXPECT_EQ(player().lastPlayedStyle(), "keyboard.original") << "the styles were left alone";
}

TEST_F(InputSoundPlayerTest, SoundsLeaveTheMixerThroughTheOpenStream)
{
    player().play(Sound::key);
    advance(20);
    player().play(Sound::click);
    bool pulled = false;
    auto* output = sim.audioOutput;
    player().runOnThreadForTesting([&] { pulled = output->pull(2); });
    EXPECT_TRUE(pulled);
    EXPECT_EQ(sim.audioOutput->streamed(),
              (QStringList{"keyboard.original key", "mouse.original click"}));
}

TEST_F(InputSoundPlayerTest, OnlyAPressWhileTheStreamIsClosedWakesThePlayer)
{
    auto* output = sim.audioOutput;
    player().syncForTesting();
    const int wakes = player().wakesForTesting();
    // Nothing but the press itself: its wake opens the stream.
    player().play(Sound::key, 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return output->streamsOpened() == 1; }, 5000));
    EXPECT_EQ(player().wakesForTesting(), wakes + 1);

    // The open stream's next period takes the presses waiting for it; none wakes the thread.
    player().play(Sound::click, 1020);
    player().play(Sound::wideKey, 1040);
    bool pulled = false;
    player().runOnThreadForTesting([&] { pulled = output->pull(); });
    EXPECT_TRUE(pulled);
    EXPECT_EQ(output->streamed(), (QStringList{"keyboard.original key", "mouse.original click",
                                               "keyboard.original wide"}));
    EXPECT_EQ(player().wakesForTesting(), wakes + 1);

    player().runIdlePauseForTesting();
    player().play(Sound::key, 1060);
    EXPECT_TRUE(QTest::qWaitFor([&] { return output->streamsOpened() == 2; }, 5000));
    EXPECT_EQ(player().wakesForTesting(), wakes + 2) << "asleep again once the stream closed";
}

TEST(VoiceMixerTest, SoundsStartingInOnePeriodAreToldInTheOrderTheyStarted)
{
    // The round robin wraps from the last voice to the first between two sounds.
    Platform::VoiceMixer mixer;
    QStringList told;
    mixer.firstSampleLeft = [&told](const QString& name) { told << name; };
    const auto clip = std::make_shared<std::vector<float>>(600, 0.1f);
    mixer.start(4, {QStringLiteral("first"), clip}, 1.0f);
    mixer.start(5, {QStringLiteral("second"), clip}, 1.0f);
    mixer.start(0, {QStringLiteral("third"), clip}, 1.0f);
    std::vector<float> out(Platform::AudioOutput::streamPeriodFrames);
    mixer.render(out.data(), static_cast<int>(out.size()));
    mixer.render(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(told, (QStringList{"first", "second", "third"})) << "each once, as started";
}

TEST(VoiceMixerTest, SixLoudVoicesStayUnderTheCeiling)
{
    Platform::VoiceMixer mixer;
    mixer.setMasterGain(0.8f);
    auto loud = std::make_shared<std::vector<float>>(2000);
    for (size_t i = 0; i < loud->size(); ++i)
        (*loud)[i] = (i % 40 < 20) ? 0.3f : -0.3f;
    for (int v = 0; v < Platform::VoiceMixer::voiceCount; ++v)
        mixer.start(v, {QStringLiteral("loud"), loud}, 1.0f);
    std::vector<float> out(Platform::AudioOutput::streamPeriodFrames);
    float peak = 0;
    int periods = 0;
    while (mixer.isSounding()) {
        mixer.render(out.data(), static_cast<int>(out.size()));
        for (float s : out)
            peak = std::max(peak, std::abs(s));
        ++periods;
    }
    EXPECT_EQ(periods, 8);
    EXPECT_LE(peak, Platform::VoiceMixer::ceiling);
    EXPECT_GT(peak, 0.8f) << "limited, not silenced";

    float gain = 1;
    EXPECT_EQ(Platform::VoiceMixer::limit(0.5f, gain), 0.5f) << "quiet samples pass";
    EXPECT_EQ(gain, 1.0f);
}
