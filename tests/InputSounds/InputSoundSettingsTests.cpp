#include "InputSounds/InputSoundMonitor.h"
#include "InputSounds/InputSoundSettings.h"
#include "InputSoundsFixture.h"

#include "Platform/UserDefaults.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

class InputSoundSettingsTest : public InputSoundsTest {
protected:
    Platform::UserDefaults& store() { return sim.defaults->suite(QStringLiteral("sounds")); }
    QString text(const char* key) { return store().string(QLatin1String(key)).value_or("<none>"); }
};

TEST_F(InputSoundSettingsTest, AFreshStoreGivesTheDefaultsAndWritesNothing)
{
    InputSoundSettings s(&store());
    EXPECT_EQ(s.keyboardMode(), InputSoundMode::off);
    EXPECT_EQ(s.mouseMode(), InputSoundMode::off);
    EXPECT_TRUE(s.keyboardEnabled());
    EXPECT_TRUE(s.mouseEnabled());
    EXPECT_EQ(s.keyboardStyle(), KeyboardSoundStyle::original);
    EXPECT_EQ(s.mouseStyle(), MouseSoundStyle::original);
    EXPECT_EQ(s.volume(), 0.5);
    EXPECT_TRUE(store().keys().isEmpty());
}

TEST_F(InputSoundSettingsTest, StoredValuesReadBackAndDamagedOnesFallBack)
{
    {
        InputSoundSettings s(&store());
        s.setKeyboardMode(InputSoundMode::tolvaneOnly);
        s.setMouseMode(InputSoundMode::systemwide);
        s.setKeyboardStyle(KeyboardSoundStyle::typewriter);
        s.setMouseStyle(MouseSoundStyle::mechanical);
        s.setVolume(0.3);
        s.setMouseEnabled(false);
    }
    InputSoundSettings again(&store());
    EXPECT_EQ(again.keyboardMode(), InputSoundMode::tolvaneOnly);
    EXPECT_EQ(again.mouseMode(), InputSoundMode::systemwide);
    EXPECT_EQ(again.keyboardStyle(), KeyboardSoundStyle::typewriter);
    EXPECT_EQ(again.mouseStyle(), MouseSoundStyle::mechanical);
    EXPECT_DOUBLE_EQ(again.volume(), 0.3);
    EXPECT_FALSE(again.mouseEnabled());
    EXPECT_EQ(again.mouseModeInEffect(), InputSoundMode::off) << "the switch is off";
    EXPECT_EQ(text("inputSounds.keyboardLastOnMode"), "tolvaneOnly");

    store().setString("inputSounds.keyboardMode", "loud");
    store().setString("inputSounds.keyboardStyle", "banjo");
    store().setString("inputSounds.volume", "0.9");
    store().setString("inputSounds.keyboardEnabled", "yes");
    InputSoundSettings damaged(&store());
    EXPECT_EQ(damaged.keyboardMode(), InputSoundMode::off);
    EXPECT_EQ(damaged.keyboardStyle(), KeyboardSoundStyle::original);
    EXPECT_EQ(damaged.volume(), 0.5);
    EXPECT_TRUE(damaged.keyboardEnabled());
    EXPECT_EQ(text("inputSounds.keyboardStyle"), "banjo") << "kept until assigned";
}

TEST_F(InputSoundSettingsTest, SoundsOnRestoresTheLastModeThatWasOn)
{
    const struct {
        std::optional<QString> lastOn;
        InputSoundMode restored;
    } cases[] = {{std::nullopt, InputSoundMode::systemwide},
                 {QStringLiteral("tolvaneOnly"), InputSoundMode::tolvaneOnly},
                 {QStringLiteral("garbage"), InputSoundMode::systemwide}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastOn.value_or("none").toStdString());
        store().remove("inputSounds.keyboardLastOnMode");
        if (c.lastOn)
            store().setString("inputSounds.keyboardLastOnMode", *c.lastOn);
        InputSoundSettings s(&store());
        s.setKeyboardMode(InputSoundMode::off);
        EXPECT_EQ(text("inputSounds.keyboardLastOnMode"), c.lastOn.value_or("<none>"))
            << "off is never remembered";
        s.setKeyboardSoundsOn(true);
        EXPECT_EQ(s.keyboardMode(), c.restored);
        QSignalSpy changed(&s, &InputSoundSettings::changed);
        s.setKeyboardSoundsOn(true);
        EXPECT_EQ(changed.count(), 0) << "already on";
        s.setKeyboardSoundsOn(false);
        EXPECT_EQ(s.keyboardMode(), InputSoundMode::off);
        EXPECT_TRUE(s.keyboardEnabled()) << "the tool switch is left alone";
    }
}

TEST_F(InputSoundSettingsTest, TheMasterSwitchWritesAndClosesOnlyWhenItChanges)
{
    InputSoundSettings s(&store());
    s.setKeyboardMode(InputSoundMode::systemwide);
    QSignalSpy changed(&s, &InputSoundSettings::changed);
    const int applies = InputSoundMonitor::shared().applyCount();
    s.setKeyboardEnabled(false);
    store().remove("inputSounds.keyboardEnabled");
    s.setKeyboardEnabled(false);
    EXPECT_FALSE(store().contains("inputSounds.keyboardEnabled")) << "the second assignment wrote";
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(InputSoundMonitor::shared().applyCount(), applies + 1);
    EXPECT_EQ(s.keyboardMode(), InputSoundMode::systemwide) << "the mode is kept";
    EXPECT_EQ(s.keyboardModeInEffect(), InputSoundMode::off);
}

TEST_F(InputSoundSettingsTest, StylesAndVolumeReachThePlayerOnEveryAssignment)
{
    InputSoundSettings s(&store());
    QSignalSpy changed(&s, &InputSoundSettings::changed);
    s.setVolume(0.25);
    EXPECT_FLOAT_EQ(player().currentVolume(), 0.2f);
    s.setKeyboardStyle(KeyboardSoundStyle::minimal);
    store().remove("inputSounds.keyboardStyle");
    s.setKeyboardStyle(KeyboardSoundStyle::minimal);
    EXPECT_EQ(text("inputSounds.keyboardStyle"), "minimal") << "the same style is written again";
    EXPECT_EQ(changed.count(), 2) << "observers hear of changes only";

    player().play(InputSoundRules::Sound::key);
    EXPECT_EQ(player().lastPlayedStyle(), "keyboard.minimal");
}

TEST_F(InputSoundSettingsTest, AVolumeThatIsNotANumberBecomesOneHalf)
{
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        InputSoundSettings s(&store());
        s.setVolume(0.9);
        s.setVolume(bad);
        EXPECT_EQ(s.volume(), 0.5);
        EXPECT_EQ(store().optionalDouble("inputSounds.volume"), 0.5);
        EXPECT_FLOAT_EQ(player().currentVolume(), 0.4f);
        store().setDouble("inputSounds.volume", bad);
        EXPECT_EQ(InputSoundSettings(&store()).volume(), 0.5) << "at load too";
    }
}
