#include "App/SettingsInputSoundSection.h"
#include "Floating/Panels/SystemPrompt.h"
#include "InputSounds/InputSoundMonitor.h"
#include "InputSounds/InputSoundPlayer.h"
#include "InputSounds/InputSoundSettings.h"
#include "InputSoundsKit/InputSoundLibrary.h"
#include "Platform/InstallLayout.h"
#include "Platform/sim/SimSettingsServices.h"
#include "Settings/SettingsFixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

class SoundSettingsTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        InputSoundSettings::shared().reload();
        // The recorded sets of this build, found as the app finds them at launch.
        InputSoundLibrary::setSoundsDirectory(
            Platform::InstallLayout::dataFolder(QStringLiteral("Sounds")));
        InputSoundPlayer::shared().rebuildLibraryForTesting();
    }
    Platform::sim::SimPermissions& permissions() { return *sim.permissions; }
};

TEST_F(SoundSettingsTest, ReadsItsKeysWithTheirFallbacks)
{
    auto& d = sim.defaults->standard();
    d.setString(QStringLiteral("inputSounds.keyboardMode"), QStringLiteral("systemwide"));
    d.setString(QStringLiteral("inputSounds.mouseMode"), QStringLiteral("loud"));
    d.setString(QStringLiteral("inputSounds.keyboardStyle"), QStringLiteral("minimal"));
    d.setString(QStringLiteral("inputSounds.volume"), QStringLiteral("0.9"));
    auto& s = InputSoundSettings::shared();
    s.reload();
    EXPECT_EQ(s.keyboardMode(), InputSoundMode::systemwide);
    EXPECT_EQ(s.mouseMode(), InputSoundMode::off) << "an unknown mode reads as off";
    EXPECT_EQ(s.keyboardStyle(), KeyboardSoundStyle::minimal);
    EXPECT_EQ(s.mouseStyle(), MouseSoundStyle::original);
    EXPECT_EQ(s.volume(), 0.5) << "a volume that is not a number reads as 0.5";
}

TEST_F(SoundSettingsTest, PickersWriteThroughAndTheVolumeFollowsTheModes)
{
    InputSoundSettingsSection section;
    EXPECT_FALSE(section.volumeRow().isEnabled()) << "both modes off";
    ASSERT_EQ(section.keyboardStylePicker().count(), 7);
    EXPECT_EQ(section.keyboardStylePicker().itemText(5), QStringLiteral("Modern Laptop"));
    ASSERT_EQ(section.mouseModePicker().count(), 3);
    EXPECT_EQ(section.mouseModePicker().itemText(1), QStringLiteral("Tolvane Only"));

    section.mouseModePicker().activated(1);
    auto& d = sim.defaults->standard();
    EXPECT_EQ(d.string(QStringLiteral("inputSounds.mouseMode")), QStringLiteral("tolvaneOnly"));
    EXPECT_EQ(d.string(QStringLiteral("inputSounds.mouseLastOnMode")),
              QStringLiteral("tolvaneOnly"));
    EXPECT_TRUE(section.volumeRow().isEnabled());
    EXPECT_TRUE(InputSoundMonitor::shared().hasLocalMouse()) << "the monitor was applied";

    section.keyboardStylePicker().activated(2);
    auto& player = InputSoundPlayer::shared();
    player.resetCountsForTesting();
    section.keyboardPreviewButton().click();
    player.flushPreviewsForTesting();
    EXPECT_EQ(player.lastPlayedStyle(), QStringLiteral("keyboard.electricTypewriter"));
    player.runIdlePauseForTesting();
    section.volumeSlider().setValue(30);
    EXPECT_EQ(d.optionalDouble(QStringLiteral("inputSounds.volume")), 0.3);
}

TEST_F(SoundSettingsTest, PermissionRowsShowOnlyWhileSystemwideKeysCannotBeHeard)
{
    const struct {
        bool systemwide, canHear, shows;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(InputSoundSettingsSection::showsPermissionRows(c.systemwide, c.canHear), c.shows);

    permissions().accessibility = false;
    permissions().inputMonitoring = false;
    InputSoundSettings::shared().setKeyboardMode(InputSoundMode::systemwide);
    InputSoundSettingsSection section;
    EXPECT_FALSE(section.permissionRows().isHidden());
    permissions().inputMonitoring = true;
    section.recheckPermission();
    EXPECT_TRUE(section.permissionRows().isHidden()) << "the re-check picks the grant up";

    section.show();
    EXPECT_TRUE(section.isRecheckingPermission());
    section.hide();
    EXPECT_FALSE(section.isRecheckingPermission()) << "no re-check while the section is not shown";
}

TEST_F(SoundSettingsTest, AllowInputMonitoringAsksTheSystemOnlyOutsideTestRuns)
{
    permissions().accessibility = false;
    permissions().inputMonitoring = false;
    InputSoundSettings::shared().setKeyboardMode(InputSoundMode::systemwide);
    InputSoundSettingsSection section;
    QPushButton* allow = nullptr;
    for (auto* button : section.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Allow Input Monitoring…"))
            allow = button;
    }
    ASSERT_NE(allow, nullptr);
    const int before = SystemPrompt::stepAsideCount();
    allow->click();
    EXPECT_EQ(permissions().inputMonitoringRequests, 1);
    EXPECT_EQ(SystemPrompt::stepAsideCount(), before + 1);

    setEnv(QStringLiteral("APP_STORE"), scratch.filePath(QStringLiteral("store")));
    allow->click();
    EXPECT_EQ(permissions().inputMonitoringRequests, 1) << "nothing asked in a test run";
    EXPECT_EQ(SystemPrompt::stepAsideCount(), before + 2) << "the panels still step aside";
}
