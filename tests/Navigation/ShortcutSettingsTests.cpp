#include "Navigation/NavigationTestSupport.h"
#include "Navigation/ShortcutRecorder.h"
#include "Navigation/ShortcutRow.h"
#include "Navigation/ShortcutSettings.h"
#include "Platform/KeyPositions.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using A = ShortcutAction;
using Kind = GlobalShortcuts::Status::Kind;

namespace {
constexpr quint32 keyA = 0, keyK = 40, key1 = 18, keyW = 13, deleteKey = 51, forwardDeleteKey = 117,
                  escapeKey = 53;
constexpr quint32 cmd = 0x100, shift = 0x200, opt = 0x800, ctrl = 0x1000;
} // namespace

class ShortcutSettingsTest : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        shortcuts().installHandler();
        shortcuts().registerAll();
        shortcuts().observeToolSwitches();
    }
    void TearDown() override
    {
        window.reset();
        NavigationTest::TearDown();
    }
    GlobalShortcuts& shortcuts() { return GlobalShortcuts::shared(); }

    // The page in a shown window, as the settings window holds it.
    ShortcutSettings& page()
    {
        if (!window) {
            window = std::make_unique<QWidget>();
            window->resize(520, 900);
            auto* layout = new QVBoxLayout(window.get());
            editor = new QLineEdit(window.get());
            layout->addWidget(editor);
            pane = new ShortcutSettings(
                shortcuts(), [this] { ++accessRequests; }, window.get());
            layout->addWidget(pane);
            window->show();
        }
        return *pane;
    }
    ShortcutRow& row(A action) { return *page().row(action); }
    ShortcutRecorder& recorder(A action) { return row(action).recorder(); }
    void startRecording(A action)
    {
        QTest::mouseClick(&recorder(action), Qt::LeftButton);
        ASSERT_TRUE(recorder(action).isRecording());
    }

    // A key press as X11 delivers it: with the key's native code and the held modifiers.
    void press(quint32 position, quint32 mask, int qtKey = Qt::Key_unknown,
               QWidget* target = nullptr)
    {
        Qt::KeyboardModifiers held;
        if (mask & cmd)
            held |= Qt::MetaModifier;
        if (mask & opt)
            held |= Qt::AltModifier;
        if (mask & ctrl)
            held |= Qt::ControlModifier;
        if (mask & shift)
            held |= Qt::ShiftModifier;
        const auto scanCode = Platform::KeyPositions::x11KeyCode(position);
        QKeyEvent event(QEvent::KeyPress, qtKey, held, scanCode.value_or(0), 0, 0);
        QApplication::sendEvent(target ? target : editor, &event);
    }
    QString text(A action) { return recorder(action).text(); }
    QString line(A action)
    {
        return row(action).showsStatus() ? row(action).statusLabel().text() : QString();
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* editor = nullptr;
    ShortcutSettings* pane = nullptr;
    int accessRequests = 0;
};

TEST_F(ShortcutSettingsTest, RowsFollowTheActionsWithTheirTitlesCombinationsAndSwitches)
{
    const auto rows = page().rows();
    ASSERT_EQ(rows.size(), ShortcutActions::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const auto action = ShortcutActions::allCases().at(i);
        SCOPED_TRACE(ShortcutActions::rawValue(action).toStdString());
        EXPECT_EQ(rows[i]->action(), action);
        // As shown and read out: "Clipboard & Kavo List" keeps its "&".
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(&rows[i]->toggle())->text(QAccessible::Name),
            ShortcutActions::title(action));
        EXPECT_TRUE(rows[i]->toggle().isChecked());
        EXPECT_EQ(rows[i]->recorder().text(), ShortcutActions::defaultCombo(action).linuxText());
        EXPECT_FALSE(rows[i]->showsStatus());
    }
    EXPECT_EQ(text(A::calculator), QStringLiteral("Super+Alt+1"));
    EXPECT_EQ(text(A::navigation), QStringLiteral("Super+Shift+Space"));
    EXPECT_EQ(recorder(A::calculator).accessibleName(),
              QStringLiteral("Calculator shortcut, Super+Alt+1"));
    EXPECT_EQ(recorder(A::calculator).toolTip(), QStringLiteral("Click to record a new shortcut"));

    shortcuts().set(std::nullopt, A::timer);
    EXPECT_EQ(text(A::timer), QStringLiteral("None"));
    EXPECT_EQ(recorder(A::timer).accessibleName(), QStringLiteral("Timer shortcut, none"));
    EXPECT_FALSE(row(A::timer).showsStatus());
}

TEST_F(ShortcutSettingsTest, RecordingTakesTheNextKeyWithoutAnyGrabAndThenRegistersIt)
{
    startRecording(A::calculator);
    EXPECT_EQ(text(A::calculator), QStringLiteral("Type shortcut…"));
    EXPECT_EQ(recorder(A::calculator).toolTip(),
              QStringLiteral("Press the new combination, Esc to cancel, Delete to clear"));
    EXPECT_TRUE(shortcuts().isRecording());
    // Nothing is grabbed while recording, so the action's own Super+Alt+1 reaches us.
    EXPECT_TRUE(sim.hotKeys->registrations().isEmpty());

    // Modifiers alone neither end nor change the recording.
    press(0, ctrl, Qt::Key_Control);
    press(0, ctrl | opt, Qt::Key_Alt);
    EXPECT_TRUE(recorder(A::calculator).isRecording());
    EXPECT_EQ(text(A::calculator), QStringLiteral("Type shortcut…"));

    press(keyK, ctrl | opt, Qt::Key_K);
    EXPECT_FALSE(recorder(A::calculator).isRecording());
    EXPECT_FALSE(shortcuts().isRecording());
    EXPECT_EQ(shortcuts().combo(A::calculator), (KeyCombo{keyK, ctrl | opt}));
    EXPECT_EQ(text(A::calculator), QStringLiteral("Ctrl+Alt+K"));
    EXPECT_EQ(shortcuts().status(A::calculator)->kind, Kind::active);
    EXPECT_EQ(sim.hotKeys->registrations().size(), ShortcutActions::allCases().size());
    EXPECT_TRUE(sim.hotKeys->find(keyK, ctrl | opt));
    EXPECT_EQ(editor->text(), QString()); // the key went no further

    // The same combination can be recorded again: it is not grabbed while recording.
    startRecording(A::calculator);
    press(keyK, ctrl | opt, Qt::Key_K);
    EXPECT_EQ(shortcuts().combo(A::calculator), (KeyCombo{keyK, ctrl | opt}));
    EXPECT_EQ(shortcuts().status(A::calculator)->kind, Kind::active);
}

TEST_F(ShortcutSettingsTest, DeleteClearsWhateverIsHeldAndEscapeKeepsTheOldCombination)
{
    struct Case {
        const char* name;
        quint32 position;
        quint32 mask;
        int qtKey;
    };
    const Case clears[] = {
        {"Delete", deleteKey, 0, Qt::Key_Backspace},
        {"Super+Alt+Delete", deleteKey, cmd | opt, Qt::Key_Backspace},
        {"Forward Delete", forwardDeleteKey, 0, Qt::Key_Delete},
        {"Delete without a native code", 0xFFFF, 0, Qt::Key_Backspace},
    };
    for (const auto& c : clears) {
        SCOPED_TRACE(c.name);
        shortcuts().restoreDefaults();
        startRecording(A::worldClock);
        press(c.position, c.mask, c.qtKey);
        EXPECT_FALSE(recorder(A::worldClock).isRecording());
        EXPECT_EQ(shortcuts().combo(A::worldClock), std::nullopt);
        EXPECT_EQ(text(A::worldClock), QStringLiteral("None"));
        EXPECT_FALSE(row(A::worldClock).showsStatus());
        EXPECT_FALSE(sim.hotKeys->find(key1 + 1, opt | cmd));
    }

    // Escape: the clash and its line stay as they were.
    shortcuts().restoreDefaults();
    shortcuts().set(KeyCombo{key1, opt | cmd}, A::timer);
    ASSERT_EQ(line(A::timer), QStringLiteral("Already used for Calculator."));
    for (const quint32 mask : {0u, cmd | shift}) {
        startRecording(A::timer);
        press(escapeKey, mask, Qt::Key_Escape);
        EXPECT_FALSE(recorder(A::timer).isRecording());
        EXPECT_EQ(shortcuts().combo(A::timer), (KeyCombo{key1, opt | cmd}));
        EXPECT_EQ(text(A::timer), QStringLiteral("Super+Alt+1"));
        EXPECT_EQ(line(A::timer), QStringLiteral("Already used for Calculator."));
        EXPECT_FALSE(shortcuts().isRecording());
    }
}

TEST_F(ShortcutSettingsTest, AnyKeyIsStoredAndTheRegistryExplainsWhatItCannotUse)
{
    startRecording(A::currency);
    press(keyA, 0, Qt::Key_A);
    EXPECT_EQ(shortcuts().combo(A::currency), (KeyCombo{keyA, 0}));
    EXPECT_EQ(text(A::currency), QStringLiteral("A"));
    EXPECT_EQ(line(A::currency), QStringLiteral("Needs Super or Ctrl, so ordinary typing isn't "
                                                "caught."));
    EXPECT_EQ(row(A::currency).statusLine().accessibleName(),
              QStringLiteral("Currency Converter: Needs Super or Ctrl, so ordinary typing isn't "
                             "caught."));

    // A clash shows under the later row and goes from it as soon as the earlier one moves.
    startRecording(A::timer);
    press(key1, opt | cmd, Qt::Key_1);
    EXPECT_EQ(line(A::timer), QStringLiteral("Already used for Calculator."));
    startRecording(A::calculator);
    press(keyK, ctrl | opt, Qt::Key_K);
    EXPECT_EQ(line(A::timer), QString());
    EXPECT_EQ(shortcuts().status(A::timer)->kind, Kind::active);
}

TEST_F(ShortcutSettingsTest, WhileRecordingEveryKeyIsTakenBeforeAnyShortcutOfTheWindow)
{
    int closes = 0;
    page();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    editor->setFocus();
    auto* close = new QShortcut(QKeySequence(QStringLiteral("Ctrl+W")), &page());
    close->setContext(Qt::ApplicationShortcut);
    QObject::connect(close, &QShortcut::activated, [&closes] { ++closes; });
    QTest::keyClick(editor, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(closes, 1);

    startRecording(A::desktop);
    // Qt's own delivery, shortcut override first: the window's shortcut does not run.
    QTest::keyClick(editor, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(editor->text(), QString());
    // As X11 delivers it, with its key position: it becomes the combination.
    press(keyW, ctrl, Qt::Key_W);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(shortcuts().combo(A::desktop), (KeyCombo{keyW, ctrl}));

    // Idle again: keys reach the app.
    QTest::keyClicks(editor, QStringLiteral("ab"));
    EXPECT_EQ(editor->text(), QStringLiteral("ab"));
}

TEST_F(ShortcutSettingsTest, ASecondClickOrLeavingThePageEndsTheRecordingAndRestoresTheGrabs)
{
    startRecording(A::calculator);
    QTest::mouseClick(&recorder(A::calculator), Qt::LeftButton);
    EXPECT_FALSE(recorder(A::calculator).isRecording());
    EXPECT_EQ(shortcuts().combo(A::calculator), ShortcutActions::defaultCombo(A::calculator));
    EXPECT_EQ(sim.hotKeys->registrations().size(), ShortcutActions::allCases().size());

    startRecording(A::calculator);
    EXPECT_TRUE(sim.hotKeys->registrations().isEmpty());
    page().hide(); // another page is chosen
    EXPECT_FALSE(recorder(A::calculator).isRecording());
    EXPECT_EQ(sim.hotKeys->registrations().size(), ShortcutActions::allCases().size());
    QTest::keyClicks(editor, QStringLiteral("x"));
    EXPECT_EQ(editor->text(), QStringLiteral("x"));

    // A page deleted while recording lets go too.
    page().show();
    startRecording(A::timer);
    delete pane;
    pane = nullptr;
    EXPECT_FALSE(shortcuts().isRecording());
    EXPECT_EQ(sim.hotKeys->registrations().size(), ShortcutActions::allCases().size());
}

TEST_F(ShortcutSettingsTest, TheSwitchDisablesTheRecorderAndRestoreDefaultsTurnsEverythingBack)
{
    row(A::weatherCalendar).toggle().click();
    EXPECT_FALSE(shortcuts().isEnabled(A::weatherCalendar));
    EXPECT_FALSE(recorder(A::weatherCalendar).isEnabled());
    EXPECT_EQ(text(A::weatherCalendar), QStringLiteral("Super+Alt+5"));
    EXPECT_FALSE(row(A::weatherCalendar).showsStatus());
    EXPECT_FALSE(sim.hotKeys->find(23, opt | cmd));

    // A tool switched off is reported, its own switch left alone.
    setOn(SettingsTab::timer, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(line(A::timer), QStringLiteral("Off while Timer is turned off in Settings."));
    EXPECT_TRUE(row(A::timer).toggle().isChecked());
    setOn(SettingsTab::timer, true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(row(A::timer).showsStatus());

    shortcuts().set(KeyCombo{keyK, ctrl}, A::kavoLaunch);
    row(A::quickPaste3).toggle().click();
    page().restoreDefaultsButton().click();
    for (auto* r : page().rows()) {
        SCOPED_TRACE(ShortcutActions::rawValue(r->action()).toStdString());
        EXPECT_TRUE(r->toggle().isChecked());
        EXPECT_TRUE(r->recorder().isEnabled());
        EXPECT_EQ(r->recorder().text(), ShortcutActions::defaultCombo(r->action()).linuxText());
    }
    EXPECT_EQ(sim.hotKeys->registrations().size(), ShortcutActions::allCases().size());
}

TEST_F(ShortcutSettingsTest, TheAccessibilityLineShowsOnlyWithoutThePermission)
{
    EXPECT_EQ(page().accessibilityLine(), nullptr);
    window.reset();
    sim.permissions->accessibility = false;
    ASSERT_NE(page().accessibilityLine(), nullptr);
    auto* allow = page().accessibilityLine()->findChild<QPushButton*>();
    ASSERT_NE(allow, nullptr);
    EXPECT_EQ(allow->text(), QStringLiteral("Allow…"));
    allow->click();
    EXPECT_EQ(accessRequests, 1);
    // It is not watched: granting later changes nothing until the page is built again.
    sim.permissions->accessibility = true;
    EXPECT_NE(page().accessibilityLine(), nullptr);
}
