#include "InputSounds/InputSoundMonitor.h"
#include "InputSounds/InputSoundSettings.h"
#include "InputSoundsFixture.h"

#include "Platform/sim/SimSettingsServices.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

using Sound = InputSoundRules::Sound;
using Press = Platform::InputTap::Press;
using KeyKind = Platform::InputTap::KeyKind;

class InputSoundMonitorTest : public InputSoundsTest {
protected:
    void SetUp() override
    {
        InputSoundsTest::SetUp();
        settings().reload();
        monitor().apply();
    }
    void TearDown() override
    {
        InputSoundRules::setSecureInputOverride(std::nullopt);
        settings().setKeyboardMode(InputSoundMode::off);
        settings().setMouseMode(InputSoundMode::off);
        settings().setKeyboardEnabled(true);
        settings().setMouseEnabled(true);
        InputSoundsTest::TearDown();
    }
    static InputSoundSettings& settings() { return InputSoundSettings::shared(); }
    static InputSoundMonitor& monitor() { return InputSoundMonitor::shared(); }
    void permit(bool granted)
    {
        sim.permissions->accessibility = granted;
        sim.permissions->inputMonitoring = granted;
    }
    static Press key(KeyKind k, bool repeat = false) { return {true, k, repeat, {}}; }
    static Press click()
    {
        return {false, KeyKind::ordinary, false, Platform::InputTap::Button::left};
    }
    // Feeds presses 20 ms apart, as a person types.
    void feed(std::initializer_list<Press> presses)
    {
        for (const auto& p : presses) {
            sim.inputTap->feed(p);
            advance(20);
        }
    }
};

TEST_F(InputSoundMonitorTest, EachModeInstallsItsWatchers)
{
    const struct {
        InputSoundMode mode;
        bool enabled, permitted;
        bool local, tap, retry;
    } cases[] = {
        {InputSoundMode::off, true, true, false, false, false},
        {InputSoundMode::tolvaneOnly, true, false, true, false, false},
        {InputSoundMode::tolvaneOnly, false, true, false, false, false},
        {InputSoundMode::systemwide, true, true, false, true, false},
        {InputSoundMode::systemwide, true, false, false, false, true},
        {InputSoundMode::systemwide, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << InputSoundNames::rawValue(c.mode).toStdString() << " enabled " << c.enabled
                     << " permitted " << c.permitted);
        permit(c.permitted);
        settings().setKeyboardEnabled(c.enabled);
        settings().setKeyboardMode(c.mode);
        settings().setMouseMode(c.mode);
        settings().setMouseEnabled(c.enabled);
        EXPECT_EQ(monitor().hasLocalKeys(), c.local);
        EXPECT_EQ(monitor().isListeningSystemwideKeys(), c.tap);
        EXPECT_EQ(monitor().isRetrying(), c.retry);
        EXPECT_EQ(monitor().hasLocalMouse(), c.local);
        EXPECT_EQ(monitor().isListeningSystemwideMouse(),
                  c.enabled && c.mode == InputSoundMode::systemwide)
            << "clicks need no permission";
        const int kinds =
            (monitor().isListeningSystemwideKeys() ? Platform::InputTap::keys : 0) |
            (monitor().isListeningSystemwideMouse() ? Platform::InputTap::buttons : 0);
        EXPECT_EQ(sim.inputTap->listening(), kinds);
    }
}

TEST_F(InputSoundMonitorTest, AGrantedPermissionBringsTheTapAtTheNextTick)
{
    permit(false);
    settings().setKeyboardMode(InputSoundMode::systemwide);
    EXPECT_TRUE(monitor().isRetrying());
    permit(true);
    monitor().apply(); // what the retry timer runs
    EXPECT_TRUE(monitor().isListeningSystemwideKeys());
    EXPECT_FALSE(monitor().isRetrying());

    settings().setKeyboardEnabled(false);
    EXPECT_FALSE(monitor().isListeningSystemwideKeys()) << "the master switch removes it at once";
    EXPECT_EQ(sim.inputTap->listening(), 0);
}

TEST_F(InputSoundMonitorTest, ADisplayWithoutATapIsTriedAgainAtTheNextApplyNotByATimer)
{
    sim.inputTap->available = false;
    settings().setKeyboardMode(InputSoundMode::systemwide);
    EXPECT_FALSE(monitor().isListeningSystemwideKeys());
    EXPECT_FALSE(monitor().isRetrying());
    const int calls = sim.inputTap->subscribeCalls;
    sim.inputTap->available = true;
    monitor().apply();
    EXPECT_EQ(sim.inputTap->subscribeCalls, calls + 1);
    EXPECT_TRUE(monitor().isListeningSystemwideKeys());
}

TEST_F(InputSoundMonitorTest, TapPressesBecomeSoundsAndTheOverrideMutesOnlyKeys)
{
    settings().setKeyboardMode(InputSoundMode::systemwide);
    settings().setMouseMode(InputSoundMode::systemwide);
    feed({key(KeyKind::ordinary), key(KeyKind::tab), key(KeyKind::space), key(KeyKind::backSpace),
          key(KeyKind::deleteKey), key(KeyKind::returnKey), key(KeyKind::keypadEnter),
          key(KeyKind::modifier), key(KeyKind::ordinary, true), click()});
    auto counts = player().counts();
    EXPECT_EQ(counts.value(Sound::key), 1);
    EXPECT_EQ(counts.value(Sound::wideKey), 4);
    EXPECT_EQ(counts.value(Sound::returnKey), 2);
    EXPECT_EQ(counts.value(Sound::click), 1);

    player().resetCountsForTesting();
    InputSoundRules::setSecureInputOverride(true);
    feed({key(KeyKind::ordinary), click()});
    counts = player().counts();
    EXPECT_EQ(counts.value(Sound::key), 0);
    EXPECT_EQ(counts.value(Sound::click), 1);
}

TEST_F(InputSoundMonitorTest, TolvaneOnlyHearsEachPressInItsOwnWindowsOnce)
{
    QWidget widget;
    widget.resize(200, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QWindow* window = widget.windowHandle();
    settings().setKeyboardMode(InputSoundMode::tolvaneOnly);
    settings().setMouseMode(InputSoundMode::tolvaneOnly);
    EXPECT_FALSE(monitor().isListeningSystemwideKeys());

    const auto type = [&](int qtKey, bool repeat = false) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(window, &release);
        advance(20);
    };
    type(Qt::Key_A);
    type(Qt::Key_A, true);
    type(Qt::Key_Shift);
    type(Qt::Key_Return);
    type(Qt::Key_Enter);
    type(Qt::Key_Space);
    // A double-click: two presses, the second also reported as a double-click.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(10, 10));
    advance(20);
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(10, 10));
    advance(20);
    auto counts = player().counts();
    EXPECT_EQ(counts.value(Sound::key), 1) << "the repeat and the modifier are silent";
    EXPECT_EQ(counts.value(Sound::returnKey), 2);
    EXPECT_EQ(counts.value(Sound::wideKey), 1);
    EXPECT_EQ(counts.value(Sound::click), 2) << "a double-click sounds once per press";

    settings().setKeyboardMode(InputSoundMode::off);
    player().resetCountsForTesting();
    type(Qt::Key_A);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
    advance(20);
    counts = player().counts();
    EXPECT_EQ(counts.value(Sound::key), 0);
    EXPECT_EQ(counts.value(Sound::click), 1) << "mouse and keyboard are independent";
}

TEST(InputSoundKeyKindTest, QtKeysAndKeysymsMapToTheRulesKeyCodes)
{
    const struct {
        int qtKey;
        std::optional<int> code;
    } qt[] = {{Qt::Key_A, 0},
              {Qt::Key_Tab, 48},
              {Qt::Key_Backtab, 48},
              {Qt::Key_Space, 49},
              {Qt::Key_Backspace, 51},
              {Qt::Key_Delete, 117},
              {Qt::Key_Return, 36},
              {Qt::Key_Enter, 76},
              {Qt::Key_F13, 0},
              {Qt::Key_Shift, std::nullopt},
              {Qt::Key_Control, std::nullopt},
              {Qt::Key_Meta, std::nullopt},
              {Qt::Key_Alt, std::nullopt}};
    for (const auto& c : qt)
        EXPECT_EQ(InputSoundMonitor::keyCode(c.qtKey), c.code) << c.qtKey;

    const struct {
        uint32_t keysym;
        KeyKind key;
    } syms[] = {
        {0x61, KeyKind::ordinary},    {0xff09, KeyKind::tab},         {0xfe20, KeyKind::tab},
        {0x20, KeyKind::space},       {0xff08, KeyKind::backSpace},   {0xffff, KeyKind::deleteKey},
        {0xff0d, KeyKind::returnKey}, {0xff8d, KeyKind::keypadEnter}, {0xffe1, KeyKind::modifier},
        {0xffeb, KeyKind::modifier},  {0xfe03, KeyKind::modifier},    {0xffe5, KeyKind::modifier},
        {0xffc2, KeyKind::ordinary}};
    for (const auto& c : syms)
        EXPECT_EQ(Platform::InputTap::keyKind(c.keysym), c.key) << std::hex << c.keysym;

    const struct {
        int number;
        bool clicks;
        Platform::InputTap::Button button;
    } buttons[] = {{1, true, Platform::InputTap::Button::left},
                   {2, true, Platform::InputTap::Button::other},
                   {3, true, Platform::InputTap::Button::right},
                   {4, false, {}},
                   {7, false, {}},
                   {8, true, Platform::InputTap::Button::other},
                   {9, true, Platform::InputTap::Button::other}};
    for (const auto& c : buttons) {
        Platform::InputTap::Button b{};
        EXPECT_EQ(Platform::InputTap::buttonOf(c.number, &b), c.clicks) << c.number;
        if (c.clicks) {
            EXPECT_EQ(b, c.button) << c.number;
        }
    }
}
