#include "Navigation/KeyCombo.h"
#include "Navigation/ShortcutAction.h"
#include "Support/SimPlatform.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

class KeyComboTest : public SimPlatformTest {};

TEST_F(KeyComboTest, ShowsCombinationsInTheStoredFormsAndInLinuxWords)
{
    struct Case {
        KeyCombo combo;
        const char* display;
        const char* spoken;
        const char* linux;
    };
    const Case cases[] = {
        {{18, 0x900}, "⌥⌘1", "Option Command 1", "Super+Alt+1"},
        {{49, 0x300}, "⇧⌘Space", "Shift Command Space", "Super+Shift+Space"},
        {{40, 0x1800}, "⌃⌥K", "Control Option K", "Ctrl+Alt+K"},
        {{0, 0x1B00}, "⌃⌥⇧⌘A", "Control Option Shift Command A", "Super+Ctrl+Alt+Shift+A"},
        {{122, 0}, "F1", "F1", "F1"},
        {{36, 0x100}, "⌘↩", "Command ↩", "Super+↩"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(c.combo.display(), QString::fromUtf8(c.display));
        EXPECT_EQ(c.combo.spoken(), QString::fromUtf8(c.spoken));
        EXPECT_EQ(c.combo.linuxText(), QString::fromUtf8(c.linux));
    }
}

TEST_F(KeyComboTest, NamesKeysFixedThenFunctionThenLayoutThenByNumber)
{
    sim.hotKeys->names.insert(39, QStringLiteral("Ä")); // a German layout's key beside L
    struct Case {
        quint32 code;
        const char* name;
    };
    const Case cases[] = {
        {49, "Space"}, {53, "⎋"}, {123, "←"}, {122, "F1"}, {105, "F13"},  {90, "F20"},
        {18, "1"},     {9, "V"},  {39, "Ä"},  {52, "#52"}, {200, "#200"}, {70000, "#70000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyCombo::keyName(c.code), QString::fromUtf8(c.name)) << c.code;
    sim.hotKeys->unnamedLayout = true;
    EXPECT_EQ(KeyCombo::keyName(18), QStringLiteral("#18"));
}

TEST_F(KeyComboTest, MapsAKeyPressBackByKeyPositionAndModifiers)
{
    // X11 key code 45 is the K key; Meta is Super.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_K,
                    Qt::MetaModifier | Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier,
                    45, 0, 0);
    EXPECT_EQ(KeyCombo::fromEvent(press), (KeyCombo{40, 0x1B00}));
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, 10, 0, 0);
    EXPECT_EQ(KeyCombo::fromEvent(plain), (KeyCombo{18, 0}));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_K, Qt::ControlModifier, 45, 0, 0);
    EXPECT_EQ(KeyCombo::fromEvent(release), std::nullopt);
    QKeyEvent unknown(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, 37, 0, 0);
    EXPECT_EQ(KeyCombo::fromEvent(unknown), std::nullopt);
}

TEST_F(KeyComboTest, KeepsBothFieldsRequiredInItsRecord)
{
    EXPECT_EQ(KeyCombo::fromJson(KeyCombo{18, 2304}.toJson()), (KeyCombo{18, 2304}));
    EXPECT_EQ((KeyCombo{18, 0x900}.toJson().value(QStringLiteral("modifiers")).toInt()), 2304);
    const char* const bad[] = {R"({"keyCode": 18})",
                               R"({"modifiers": 2304})",
                               R"({"keyCode": -1, "modifiers": 0})",
                               R"({"keyCode": 1.5, "modifiers": 0})",
                               R"({"keyCode": "18", "modifiers": 0})",
                               R"({"keyCode": 4294967296, "modifiers": 0})"};
    for (const char* text : bad) {
        const auto parsed = KeyCombo::fromJson(QJsonDocument::fromJson(text).object());
        EXPECT_FALSE(parsed.has_value()) << text;
    }
}

TEST(ShortcutActions, ListTheToolsThenTheQuickPastesWithTheirTitlesAndDefaults)
{
    const auto& all = ShortcutActions::allCases();
    EXPECT_EQ(ShortcutActions::tools().last(), ShortcutAction::navigation);
    EXPECT_EQ(ShortcutActions::quickPaste().size(), 9);
    EXPECT_EQ(all, ShortcutActions::tools() + ShortcutActions::quickPaste());
    EXPECT_EQ(ShortcutActions::title(ShortcutAction::quickPaste1),
              QStringLiteral("Paste 2nd newest item"));
    EXPECT_EQ(ShortcutActions::title(ShortcutAction::quickPaste3),
              QStringLiteral("Paste 4th newest item"));
    EXPECT_EQ(ShortcutActions::title(ShortcutAction::quickPaste9),
              QStringLiteral("Paste 10th newest item"));
    EXPECT_EQ(ShortcutActions::quickPastePosition(ShortcutAction::quickPaste9), 9);
    EXPECT_EQ(ShortcutActions::quickPastePosition(ShortcutAction::navigation), std::nullopt);
    EXPECT_EQ(ShortcutActions::tool(ShortcutAction::clipboard), FloatingToolID::clipboard);
    EXPECT_EQ(ShortcutActions::tool(ShortcutAction::navigation), std::nullopt);
    // "5" is 23 and "6" is 22.
    EXPECT_EQ(ShortcutActions::defaultCombo(ShortcutAction::weatherCalendar),
              (KeyCombo{23, 0x900}));
    EXPECT_EQ(ShortcutActions::defaultCombo(ShortcutAction::clipboard), (KeyCombo{22, 0x900}));
    EXPECT_EQ(ShortcutActions::defaultCombo(ShortcutAction::quickPaste9), (KeyCombo{25, 0xB00}));
    for (const auto action : all) {
        EXPECT_EQ(ShortcutActions::fromRawValue(ShortcutActions::rawValue(action)), action);
        EXPECT_EQ(ShortcutActions::index(action), all.indexOf(action));
    }
    EXPECT_EQ(ShortcutActions::fromRawValue(QStringLiteral("kavoList")), std::nullopt);
}
