#include "Floating/FloatingTestSupport.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "InputSounds/FloatingSoundUtilityView.h"
#include "InputSounds/InputSoundMonitor.h"
#include "InputSounds/InputSoundPlayer.h"
#include "InputSounds/InputSoundSettings.h"
#include "InputSounds/KeyboardSettings.h"
#include "InputSounds/KeyboardSoundSection.h"
#include "InputSounds/MouseSettings.h"
#include "InputSounds/MouseSoundSection.h"
#include "InputSounds/SoundUtilityButton.h"
#include "InputSounds/SoundVolumeRow.h"

#include "Floating/Panels/SystemPrompt.h"
#include "Platform/sim/SimSettingsServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

// The floating Keyboard and Mouse panels and the two settings pages, over the shared settings.
class SoundPanelsTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        InputSoundPlayer::shared().resetForTesting();
        settings().reload();
        QList<FloatingTools::Wiring> wirings;
        for (const SoundUtility kind : SoundUtilities::all)
            wirings.append({SoundUtilities::tool(kind),
                            [kind] { return new FloatingSoundUtilityView(kind, settings()); },
                            {},
                            {},
                            {}});
        FloatingTools::configure(wirings);
    }
    void TearDown() override
    {
        settings().setKeyboardMode(InputSoundMode::off);
        settings().setMouseMode(InputSoundMode::off);
        settings().setKeyboardEnabled(true);
        settings().setMouseEnabled(true);
        InputSoundPlayer::shared().resetForTesting();
        FloatingTest::TearDown();
    }
    static InputSoundSettings& settings() { return InputSoundSettings::shared(); }
    FloatingSoundUtilityView* show(SoundUtility kind)
    {
        auto& host = FloatingTools::host(SoundUtilities::tool(kind));
        host.show();
        return host.panel() ? host.panel()->findChild<FloatingSoundUtilityView*>() : nullptr;
    }
    // Clicks the middle of the frame registered under `name`, through the panel's window.
    void clickFrame(SoundUtility kind, const QString& name)
    {
        const auto frame = FloatingTestFrames::frame(name);
        ASSERT_TRUE(frame) << name.toStdString();
        auto* panel = FloatingTools::host(SoundUtilities::tool(kind)).panel();
        const QPointF at = frame->center();
        auto press = mouse(QEvent::MouseButtonPress, at);
        auto release = mouse(QEvent::MouseButtonRelease, at);
        panel->sendEvent(press.get());
        panel->sendEvent(release.get());
    }
};

TEST_F(SoundPanelsTest, TheToggleShowsTheModeAndTurnsItWithoutTheMasterSwitch)
{
    struct Look {
        const char* title;
        const char* symbol;
        bool highlighted;
        const char* help;
        const char* row;
    };
    const struct {
        SoundUtility kind;
        const char* raw;
        Look off, on;
    } cases[] = {
        {SoundUtility::keyboard,
         "keyboard",
         {"Sounds Off", "speaker.slash", false, "Turn keyboard sounds on", "Keyboard sounds off"},
         {"Sounds On", "speaker.wave.2.fill", true, "Turn keyboard sounds off",
          "Keyboard sounds on"}},
        {SoundUtility::mouse,
         "mouse",
         {"Sounds Off", "speaker.slash", false, "Turn mouse sounds on", "Mouse sounds off"},
         {"Sounds On", "speaker.wave.2.fill", true, "Turn mouse sounds off", "Mouse sounds on"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        auto* view = show(c.kind);
        ASSERT_TRUE(view);
        const QString raw = QLatin1String(c.raw);
        const auto expectLook = [&](const Look& look) {
            const auto& toggle = view->toggleButton();
            EXPECT_EQ(toggle.title(), QLatin1String(look.title));
            EXPECT_EQ(toggle.systemImage(), QLatin1String(look.symbol));
            EXPECT_EQ(toggle.isHighlighted(), look.highlighted);
            EXPECT_EQ(toggle.toolTip(), QLatin1String(look.help));
            EXPECT_EQ(view->buttonRow().accessibleName(), QLatin1String(look.row));
        };
        expectLook(c.off);
        clickFrame(c.kind, raw + ".toggle");
        expectLook(c.on);
        EXPECT_TRUE(SoundUtilities::isOn(c.kind, settings()));
        const InputSoundMode mode =
            c.kind == SoundUtility::keyboard ? settings().keyboardMode() : settings().mouseMode();
        EXPECT_EQ(mode, InputSoundMode::systemwide) << "no last mode: systemwide";
        clickFrame(c.kind, raw + ".toggle");
        expectLook(c.off);
        EXPECT_TRUE(settings().keyboardEnabled());
        EXPECT_TRUE(settings().mouseEnabled());

        // A mode chosen elsewhere shows at once, and comes back after off and on.
        if (c.kind == SoundUtility::keyboard)
            settings().setKeyboardMode(InputSoundMode::tolvaneOnly);
        else
            settings().setMouseMode(InputSoundMode::tolvaneOnly);
        expectLook(c.on);
        clickFrame(c.kind, raw + ".toggle");
        clickFrame(c.kind, raw + ".toggle");
        EXPECT_EQ(c.kind == SoundUtility::keyboard ? settings().keyboardMode()
                                                   : settings().mouseMode(),
                  InputSoundMode::tolvaneOnly);

        const auto& gear = view->settingsButton();
        EXPECT_FALSE(gear.isHighlighted());
        EXPECT_EQ(gear.toolTip(), SoundUtilities::title(c.kind) + " sound settings");
    }
}

TEST_F(SoundPanelsTest, EscapeOrTheMasterSwitchClosesThePanel)
{
    sim.displaySleep->asleep = true; // closes at once
    auto& host = FloatingTools::host(FloatingToolID::keyboard);
    ASSERT_TRUE(show(SoundUtility::keyboard));
    auto escape = key(Qt::Key_Escape);
    host.panel()->sendEvent(escape.get());
    EXPECT_FALSE(host.panel()->isVisible());

    show(SoundUtility::keyboard);
    show(SoundUtility::mouse);
    settings().setKeyboardEnabled(false);
    EXPECT_FALSE(host.panel()->isVisible());
    EXPECT_TRUE(FloatingTools::host(FloatingToolID::mouse).panel()->isVisible());
    settings().setKeyboardEnabled(false);
    EXPECT_FALSE(host.panel()->isVisible());
}

TEST_F(SoundPanelsTest, TheVolumeRowFollowsTheModesNotTheSwitches)
{
    const struct {
        InputSoundMode keyboard, mouse;
        bool keyboardEnabled;
        bool enabled;
    } cases[] = {{InputSoundMode::off, InputSoundMode::off, true, false},
                 {InputSoundMode::tolvaneOnly, InputSoundMode::off, false, true},
                 {InputSoundMode::off, InputSoundMode::systemwide, true, true}};
    KeyboardSettings page(settings(), nullptr);
    for (const auto& c : cases) {
        settings().setKeyboardMode(c.keyboard);
        settings().setMouseMode(c.mouse);
        settings().setKeyboardEnabled(c.keyboardEnabled);
        EXPECT_EQ(page.keyboardSection()->volumeRow()->isEnabled(), c.enabled);
        EXPECT_EQ(page.enableSwitch().isChecked(), c.keyboardEnabled);
    }
    page.keyboardSection()->volumeRow()->slider().setValue(25);
    EXPECT_DOUBLE_EQ(settings().volume(), 0.25);
    EXPECT_FLOAT_EQ(InputSoundPlayer::shared().currentVolume(), 0.2f);
    page.enableSwitch().click();
    EXPECT_FALSE(settings().keyboardEnabled()) << "the switch is the master switch";
}

TEST_F(SoundPanelsTest, TheKeyboardWarningShowsWhileSystemwideKeysCannotBeHeard)
{
    sim.permissions->accessibility = false;
    sim.permissions->inputMonitoring = false;
    KeyboardSettings page(settings(), nullptr);
    auto& section = *page.keyboardSection();
    EXPECT_TRUE(section.permissionRows().isHidden());
    settings().setKeyboardMode(InputSoundMode::systemwide);
    EXPECT_FALSE(section.permissionRows().isHidden());
    settings().setKeyboardMode(InputSoundMode::tolvaneOnly);
    EXPECT_TRUE(section.permissionRows().isHidden()) << "hidden at once whatever the permission";
    settings().setKeyboardMode(InputSoundMode::systemwide);

    page.show();
    EXPECT_TRUE(section.isRecheckingPermission());
    sim.permissions->inputMonitoring = true;
    section.recheckPermission(); // the 2 s re-test
    EXPECT_TRUE(section.permissionRows().isHidden());
    page.hide();
    EXPECT_FALSE(section.isRecheckingPermission());

    sim.permissions->inputMonitoring = false;
    settings().setKeyboardMode(InputSoundMode::off);
    settings().setKeyboardMode(InputSoundMode::systemwide);
    const int before = SystemPrompt::stepAsideCount();
    section.allowButton().click();
    EXPECT_EQ(SystemPrompt::stepAsideCount(), before + 1);
    EXPECT_EQ(sim.permissions->inputMonitoringRequests, 1);

    MouseSettings mousePage(settings(), nullptr);
    EXPECT_EQ(mousePage.findChildren<QPushButton*>().size(), 1) << "only Preview: no warning";
}

TEST_F(SoundPanelsTest, BothPagesSayInOneLineWhileThereIsNoOutput)
{
    using Device = SoundSettingsPage::Device;
    for (const Device device : {Device::keyboard, Device::mouse}) {
        SCOPED_TRACE(device == Device::keyboard ? "keyboard" : "mouse");
        sim.audioOutput->hasDevice = false;
        SoundSettingsPage page(device, settings(), nullptr);
        const QLabel& note = page.noOutputNote();
        EXPECT_TRUE(note.isVisibleTo(&page));
        EXPECT_EQ(note.text(), SoundSettingsPage::noOutputText(device));
        EXPECT_FALSE(note.wordWrap()) << "one line";
        EXPECT_TRUE(note.text().contains(device == Device::keyboard ? "keyboard" : "mouse"));

        // The output comes (the server started, a device was plugged in) and goes again.
        sim.audioOutput->hasDevice = true;
        sim.audioOutput->changeOutputs();
        QCoreApplication::processEvents();
        EXPECT_FALSE(note.isVisibleTo(&page));
        sim.audioOutput->hasDevice = false;
        sim.audioOutput->changeOutputs();
        QCoreApplication::processEvents();
        EXPECT_TRUE(note.isVisibleTo(&page));
    }
    sim.audioOutput->hasDevice = true;
    KeyboardSettings page(settings(), nullptr);
    EXPECT_FALSE(page.noOutputNote().isVisibleTo(&page)) << "nothing to say with an output";
}

TEST_F(SoundPanelsTest, PreviewPlaysItsStyleAndTurnsNoWatchingOn)
{
    settings().setKeyboardEnabled(false);
    KeyboardSettings keyboard(settings(), nullptr);
    keyboard.keyboardSection()->stylePicker().activated(6); // Minimal
    EXPECT_EQ(settings().keyboardStyle(), KeyboardSoundStyle::minimal);
    keyboard.keyboardSection()->previewButton().click();
    MouseSettings mouse(settings(), nullptr);
    mouse.mouseSection()->stylePicker().activated(2); // Soft Click
    InputSoundPlayer::shared().flushPreviewsForTesting();
    mouse.mouseSection()->previewButton().click();
    InputSoundPlayer::shared().flushPreviewsForTesting();
    const auto counts = InputSoundPlayer::shared().counts();
    EXPECT_EQ(counts.value(InputSoundRules::Sound::key), 6);
    EXPECT_EQ(counts.value(InputSoundRules::Sound::click), 3);
    EXPECT_EQ(InputSoundPlayer::shared().lastPlayedStyle(), "mouse.soft");
    auto& monitor = InputSoundMonitor::shared();
    EXPECT_FALSE(monitor.hasLocalKeys() || monitor.hasLocalMouse() ||
                 monitor.isListeningSystemwideKeys() || monitor.isListeningSystemwideMouse());
}

TEST_F(SoundPanelsTest, RendersTheKeyboardPanelIntoTheDocs)
{
    settings().setKeyboardMode(InputSoundMode::systemwide);
    ASSERT_TRUE(show(SoundUtility::keyboard));
    QWidget* panel = FloatingTools::host(FloatingToolID::keyboard).panel();
    QApplication::processEvents();
    const QImage picture = panel->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    QTemporaryDir scratch;
    const QString folder = qEnvironmentVariableIsSet("TOLVANE_RENDER_DOCS")
                               ? QStringLiteral(TOLVANE_DOCS_DIR)
                               : scratch.path();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("floating-keyboard.png"))));

    // The on button is drawn in the tool's colour, the settings button is not.
    const auto toggle = FloatingTestFrames::frame(QStringLiteral("keyboard.toggle"));
    const auto gear = FloatingTestFrames::frame(QStringLiteral("keyboard.settings"));
    ASSERT_TRUE(toggle && gear);
    const qreal ratio = picture.devicePixelRatio();
    // Inside each button, beside its symbol and title.
    const auto at = [&](const QRectF& frame) {
        const QPointF p = frame.topLeft() + QPointF(6, frame.height() / 2);
        return picture.pixelColor((p * ratio).toPoint());
    };
    EXPECT_NE(at(*toggle), at(*gear));
}
