#include "Navigation/NavigationTestSupport.h"

#include <QJsonDocument>

using Kind = GlobalShortcuts::Status::Kind;
using A = ShortcutAction;
using Stored = GlobalShortcuts::Stored;

namespace {
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}
} // namespace

class GlobalShortcutsTest : public NavigationTest {
protected:
    GlobalShortcuts& shortcuts() { return GlobalShortcuts::shared(); }
    void store(const char* text)
    {
        sim.defaults->standardSuite.values.insert(GlobalShortcuts::storeKey, json(text));
        GlobalShortcuts::resetSharedForTesting();
    }
    // The handler and one pass, as the launch does.
    GlobalShortcuts& started()
    {
        shortcuts().installHandler();
        shortcuts().registerAll();
        return shortcuts();
    }
    Kind kind(A action) { return shortcuts().status(action).value().kind; }
    QString message(A action) { return shortcuts().status(action)->message().value_or(QString()); }
};

TEST_F(GlobalShortcutsTest, DefaultsRegisterEveryActionAndLogEachPass)
{
    auto& s = started();
    EXPECT_EQ(sim.defaults->standardSuite.boolValue(GlobalShortcuts::renumberedKey), true);
    for (const auto action : ShortcutActions::allCases()) {
        SCOPED_TRACE(ShortcutActions::rawValue(action).toStdString());
        EXPECT_EQ(kind(action), Kind::active);
        EXPECT_EQ(s.activeCombo(action), ShortcutActions::defaultCombo(action));
        EXPECT_TRUE(s.isEnabled(action));
    }
    const qsizetype actions = ShortcutActions::allCases().size();
    EXPECT_EQ(sim.hotKeys->registrations().size(), actions);
    const auto calculator = sim.hotKeys->find(18, 0x900);
    ASSERT_TRUE(calculator);
    EXPECT_EQ(sim.hotKeys->registrations().first().request.signature, GlobalShortcuts::signature);
    const QStringList lines = sim.log->messages(GlobalShortcuts::logCategory);
    ASSERT_EQ(lines.size(), actions);
    EXPECT_EQ(lines.first(), QStringLiteral("calculator active"));
    EXPECT_EQ(lines.last(), QStringLiteral("quickPaste9 active"));
}

TEST_F(GlobalShortcutsTest, BeforeAnyPassNothingIsActiveOrRegistered)
{
    EXPECT_EQ(shortcuts().status(A::calculator), std::nullopt);
    EXPECT_EQ(shortcuts().activeCombo(A::calculator), std::nullopt);
    EXPECT_TRUE(sim.hotKeys->registrations().isEmpty());
}

TEST_F(GlobalShortcutsTest, EachStatusCarriesItsReason)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        A action;
        Kind kind;
        const char* message; // "" for none
    };
    const Case cases[] = {
        {"duplicate of an earlier action",
         [this] {
             shortcuts().set(KeyCombo{18, 0x900}, A::timer);
         },
         A::timer, Kind::duplicate, "Already used for Calculator."},
        {"the earlier one off frees the combination",
         [this] {
             shortcuts().set(KeyCombo{18, 0x900}, A::timer);
             shortcuts().setEnabled(false, A::calculator);
         },
         A::timer, Kind::active, ""},
        {"disabled shows nothing", [this] { shortcuts().setEnabled(false, A::calculator); },
         A::calculator, Kind::disabled, ""},
        {"quick paste duplicate",
         [this] {
             shortcuts().set(KeyCombo{18, 0xB00}, A::quickPaste2);
         },
         A::quickPaste2, Kind::duplicate, "Already used for Quick Paste: Paste 2nd newest item."},
        {"kept by the desktop",
         [this] {
             shortcuts().set(KeyCombo{49, 0x100}, A::timer);
         },
         A::timer, Kind::reserved, "Used by the desktop (Spotlight)."},
        {"Linux paste key",
         [this] {
             shortcuts().set(KeyCombo{9, 0x1000}, A::timer);
         },
         A::timer, Kind::reserved, "Used by the desktop (Paste)."},
        {"option and shift only",
         [this] {
             shortcuts().set(KeyCombo{40, 0xA00}, A::timer);
         },
         A::timer, Kind::typing, "Needs Super or Ctrl, so ordinary typing isn't caught."},
        {"a function key alone",
         [this] {
             shortcuts().set(KeyCombo{96, 0}, A::timer);
         },
         A::timer, Kind::typing, "Needs Super or Ctrl, so ordinary typing isn't caught."},
        {"unassigned", [this] { shortcuts().set(std::nullopt, A::timer); }, A::timer,
         Kind::unassigned, ""},
        {"tool off", [this] { setOn(SettingsTab::timer, false); }, A::timer, Kind::toolOff,
         "Off while Timer is turned off in Settings."},
        {"disabled wins over tool off",
         [this] {
             setOn(SettingsTab::timer, false);
             shortcuts().setEnabled(false, A::timer);
         },
         A::timer, Kind::disabled, ""},
        {"clipboard off: quick pastes off", [this] { setOn(SettingsTab::clipboard, false); },
         A::quickPaste5, Kind::toolOff, "Off while Clipboard is turned off in Settings."},
        {"clipboard off: the tool stays for Kavo List",
         [this] { setOn(SettingsTab::clipboard, false); }, A::clipboard, Kind::active, ""},
        {"both off",
         [this] {
             setOn(SettingsTab::clipboard, false);
             setOn(SettingsTab::kavoList, false);
         },
         A::clipboard, Kind::toolOff,
         "Off while Clipboard & Kavo List are both turned off in Settings."},
        {"weather off, calendar on", [this] { setOn(SettingsTab::weather, false); },
         A::weatherCalendar, Kind::active, ""},
        {"held by another client",
         [this] {
             sim.hotKeys->occupied.insert({19, 0x900});
         },
         A::worldClock, Kind::unavailable, "Can't be registered — another app is using it."},
        {"an unavailable action blocks no later one",
         [this] {
             sim.hotKeys->occupied.insert({40, 0x1100});
             shortcuts().set(KeyCombo{40, 0x1100}, A::worldClock);
             shortcuts().set(KeyCombo{40, 0x1100}, A::currency);
         },
         A::currency, Kind::unavailable, "Can't be registered — another app is using it."},
        {"a scripted system shortcut",
         [this] {
             auto host = std::make_shared<ScriptedGlobalShortcutsHost>();
             host->systemShortcutsSource = [] {
                 return QList<std::pair<KeyCombo, QString>>{
                     {{21, 0x900}, GlobalShortcuts::symbolicName(120)}};
             };
             GlobalShortcutsHost::install(host);
             shortcuts().registerAll();
         },
         A::timer, Kind::reserved, "Used by the desktop (Switch to Desktop)."},
        {"the clipboard's own key outside the shipping app",
         [this] {
             NavigationLinks::shared().clipboardHotkey = [] { return KeyCombo{9, 0x900}; };
             shortcuts().set(KeyCombo{9, 0x900}, A::timer);
         },
         A::timer, Kind::usedBy,
         "Already used for opening Clipboard History (Clipboard settings)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        started();
        c.arrange();
        QCoreApplication::processEvents();
        shortcuts().registerAll();
        EXPECT_EQ(kind(c.action), c.kind);
        EXPECT_EQ(message(c.action), QString::fromUtf8(c.message));
        EXPECT_EQ(shortcuts().activeCombo(c.action).has_value(), c.kind == Kind::active);
        // Start the next case from nothing.
        GlobalShortcuts::resetSharedForTesting();
        sim.defaults->standardSuite.values = {};
        sim.hotKeys->occupied.clear();
        NavigationLinks::shared().clipboardHotkey = {};
        for (auto& [member, value] : on_)
            value = true;
    }
}

TEST_F(GlobalShortcutsTest, WithoutTheHandlerNoKeyIsGrabbed)
{
    shortcuts().registerAll();
    EXPECT_TRUE(sim.hotKeys->registrations().isEmpty());
    EXPECT_EQ(kind(A::calculator), Kind::unavailable);
    EXPECT_EQ(kind(A::timer), Kind::unavailable);
}

TEST_F(GlobalShortcutsTest, AHeldKeyPerformsOnceAndEachActionDoesItsJob)
{
    QList<A> performed;
    auto host = std::make_shared<ScriptedGlobalShortcutsHost>();
    host->performOverride = [&performed](A a) { performed << a; };
    GlobalShortcutsHost::install(host);
    started();
    sim.hotKeys->press(18, 0x900);
    shortcuts().pressed(A::calculator); // a repeat reaching the registry still performs once
    sim.hotKeys->release(18, 0x900);
    sim.hotKeys->press(18, 0x900);
    sim.hotKeys->press(40, 0x900); // not ours
    EXPECT_EQ(performed, (QList<A>{A::calculator, A::calculator}));
    EXPECT_EQ(shortcuts().fired(), performed);
    // Another owner's key never reaches the registry.
    QList<quint32> other;
    Platform::hotKeys().setHandler(Platform::fourCharCode("CLHP"),
                                   [&other](quint32 id, bool) { other << id; });
    ASSERT_TRUE(Platform::hotKeys().registerHotKey(Platform::fourCharCode("CLHP"), 3, 9, 0x300));
    sim.hotKeys->press(9, 0x300);
    EXPECT_EQ(other, (QList<quint32>{3}));
    EXPECT_EQ(shortcuts().fired().size(), 2);

    host->performOverride = {};
    QStringList pasted;
    NavigationLinks::shared().quickPaste = [&pasted](int n) { pasted << QString::number(n); };
    shortcuts().perform(A::quickPaste1);
    shortcuts().perform(A::quickPaste9);
    EXPECT_EQ(pasted, (QStringList{"1", "9"}));
}

TEST_F(GlobalShortcutsTest, AToolShortcutShowsRaisesAndHides)
{
    started();
    auto& calculator = FloatingTools::host(FloatingToolID::calculator);
    sim.hotKeys->press(18, 0x900);
    sim.hotKeys->release(18, 0x900);
    EXPECT_TRUE(calculator.isVisible());
    // Covered by another app's window: raised, not hidden.
    const auto content = *calculator.compositionFrame();
    sim.windowList->others = {{9, nullptr, 0, 1, {content.x + 5, content.y + 5, 40, 40}}};
    ASSERT_FALSE(calculator.isFrontmost());
    sim.hotKeys->press(18, 0x900);
    sim.hotKeys->release(18, 0x900);
    EXPECT_TRUE(calculator.isVisible());
    sim.windowList->others = {};
    sim.hotKeys->press(18, 0x900);
    sim.hotKeys->release(18, 0x900);
    EXPECT_TRUE(waitFor([&] { return !calculator.isVisible(); }));
}

TEST_F(GlobalShortcutsTest, NavigationShortcutOpensAndClosesThePanel)
{
    started();
    auto& navigation = CapsuleNavigation::shared();
    shortcuts().perform(A::navigation);
    EXPECT_TRUE(navigation.isOpen());
    shortcuts().perform(A::navigation);
    EXPECT_FALSE(navigation.isOpen());
}

TEST_F(GlobalShortcutsTest, EachSwitchChangeRunsOnePassAfterIt)
{
    started();
    shortcuts().observeToolSwitches();
    const int before = shortcuts().passCount();
    setOn(SettingsTab::timer, false);
    EXPECT_EQ(shortcuts().passCount(), before) << "the pass comes after the change";
    QCoreApplication::processEvents();
    EXPECT_EQ(shortcuts().passCount(), before + 1);
    EXPECT_EQ(kind(A::timer), Kind::toolOff);
    EXPECT_FALSE(sim.hotKeys->find(21, 0x900));
    setOn(SettingsTab::timer, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(shortcuts().passCount(), before + 2);
    EXPECT_EQ(kind(A::timer), Kind::active);
    EXPECT_TRUE(shortcuts().isEnabled(A::timer)) << "its own switch is left alone";
}

TEST_F(GlobalShortcutsTest, RecordingReleasesEveryGrabAndEndsWithOnePass)
{
    started();
    shortcuts().beginRecording();
    shortcuts().beginRecording(); // a second recorder
    EXPECT_TRUE(sim.hotKeys->registrations().isEmpty());
    EXPECT_EQ(kind(A::calculator), Kind::active) << "statuses stay";
    shortcuts().set(KeyCombo{40, 0x1100}, A::calculator);
    EXPECT_TRUE(sim.hotKeys->registrations().isEmpty()) << "still recording";
    shortcuts().endRecording();
    EXPECT_TRUE(sim.hotKeys->registrations().isEmpty());
    const int passes = shortcuts().passCount();
    shortcuts().endRecording();
    EXPECT_EQ(shortcuts().passCount(), passes + 1);
    EXPECT_EQ(sim.hotKeys->registrations().size(), ShortcutActions::allCases().size());
    EXPECT_TRUE(sim.hotKeys->find(40, 0x1100));
    shortcuts().endRecording(); // unbalanced: harmless
}

TEST_F(GlobalShortcutsTest, SavingWritesEveryCurrentActionAndRestoreDefaultsResetsAll)
{
    store(R"({"kavoList": {"combo": {"keyCode": 28, "modifiers": 2304}, "enabled": true},
              "weather": {"enabled": true}})");
    sim.defaults->standardSuite.setBool(GlobalShortcuts::renumberedKey, true);
    GlobalShortcuts::resetSharedForTesting();
    started();
    shortcuts().set(std::nullopt, A::timer);
    shortcuts().setEnabled(false, A::calculator);
    const QJsonObject saved =
        sim.defaults->standardSuite.values.value(GlobalShortcuts::storeKey).toObject();
    EXPECT_EQ(saved.size(), ShortcutActions::allCases().size());
    EXPECT_FALSE(saved.contains(QStringLiteral("kavoList")));
    EXPECT_FALSE(saved.value(QStringLiteral("timer")).toObject().contains(QStringLiteral("combo")));
    EXPECT_EQ(saved.value(QStringLiteral("calculator")).toObject(),
              json(R"({"combo": {"keyCode": 18, "modifiers": 2304}, "enabled": false})"));
    shortcuts().restoreDefaults();
    for (const auto action : ShortcutActions::allCases()) {
        EXPECT_EQ(shortcuts().combo(action), ShortcutActions::defaultCombo(action));
        EXPECT_TRUE(shortcuts().isEnabled(action));
    }
    // A fresh start reads back what was saved.
    GlobalShortcuts::resetSharedForTesting();
    EXPECT_EQ(shortcuts().combo(A::timer), ShortcutActions::defaultCombo(A::timer));
}

TEST_F(GlobalShortcutsTest, LoadingDecodesEntryByEntryAndRenumbersOnce)
{
    // The calculator's entry lacks "enabled": only it falls back to its default.
    store(R"({"calculator": {"combo": {"keyCode": 40, "modifiers": 4352}},
              "timer": {"enabled": false},
              "desktop": {"combo": {"keyCode": 25, "modifiers": 2304}, "enabled": true},
              "kavoLaunch": {"combo": {"keyCode": 29, "modifiers": 2304}, "enabled": false},
              "clipboard": {"combo": {"keyCode": 26, "modifiers": 2304}, "enabled": true},
              "kavoList": {"combo": {"keyCode": 28, "modifiers": 2304}, "enabled": true}})");
    auto& s = shortcuts();
    EXPECT_EQ(s.combo(A::calculator), ShortcutActions::defaultCombo(A::calculator));
    EXPECT_TRUE(s.isEnabled(A::calculator));
    EXPECT_EQ(s.combo(A::timer), std::nullopt) << "an entry without a combination has none";
    EXPECT_FALSE(s.isEnabled(A::timer));
    EXPECT_EQ(s.combo(A::desktop), (KeyCombo{26, 0x900}));
    EXPECT_EQ(s.combo(A::kavoLaunch), (KeyCombo{28, 0x900}));
    EXPECT_FALSE(s.isEnabled(A::kavoLaunch));
    EXPECT_EQ(s.combo(A::clipboard), (KeyCombo{22, 0x900}));
    const QJsonObject written =
        sim.defaults->standardSuite.values.value(GlobalShortcuts::storeKey).toObject();
    EXPECT_FALSE(written.contains(QStringLiteral("kavoList")));
    EXPECT_TRUE(sim.defaults->standardSuite.boolValue(GlobalShortcuts::renumberedKey));

    // Old data stored later is never renumbered again.
    store(R"({"desktop": {"combo": {"keyCode": 25, "modifiers": 2304}, "enabled": true}})");
    EXPECT_EQ(shortcuts().combo(A::desktop), (KeyCombo{25, 0x900}));
}

TEST_F(GlobalShortcutsTest, RenumberingMergesTheClipboardEntries)
{
    using Map = GlobalShortcuts::StoredMap;
    const KeyCombo ctrlCmdK{40, 0x1100};
    const KeyCombo ctrlOptL{37, 0x1800};
    struct Case {
        const char* name;
        Map in;
        Stored clipboard;
    };
    const Case cases[] = {
        {"both at their old places",
         {{"clipboard", {KeyCombo{26, 0x900}, true}}, {"kavoList", {KeyCombo{28, 0x900}, true}}},
         {KeyCombo{22, 0x900}, true}},
        {"the user's own clipboard key wins, either flag",
         {{"clipboard", {ctrlCmdK, false}}, {"kavoList", {KeyCombo{28, 0x900}, true}}},
         {ctrlCmdK, true}},
        {"only kavoList", {{"kavoList", {ctrlOptL, false}}}, {ctrlOptL, false}},
        {"neither has a combination",
         {{"clipboard", {std::nullopt, false}}, {"kavoList", {std::nullopt, false}}},
         {KeyCombo{22, 0x900}, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Map out = GlobalShortcuts::renumbered(c.in);
        EXPECT_FALSE(out.contains(QStringLiteral("kavoList")));
        EXPECT_EQ(out.value(QStringLiteral("clipboard")), c.clipboard);
    }
    const Map desktop = GlobalShortcuts::renumbered({{"desktop", {std::nullopt, true}}});
    EXPECT_EQ(desktop.value(QStringLiteral("desktop")).combo, std::nullopt);
    EXPECT_FALSE(desktop.contains(QStringLiteral("clipboard")));
}

TEST_F(GlobalShortcutsTest, WeatherAndCalendarMergeIntoOneAction)
{
    using Map = GlobalShortcuts::StoredMap;
    const KeyCombo ctrlCmdC{8, 0x1100};
    const KeyCombo ctrlCmdW{13, 0x1100};
    struct Case {
        const char* name;
        Map in;
        std::optional<Stored> out;
    };
    const Case cases[] = {
        {"neither", {}, std::nullopt},
        {"only weather", {{"weather", {ctrlCmdW, false}}}, Stored{ctrlCmdW, false}},
        {"calendar on with a key",
         {{"calendar", {ctrlCmdC, true}}, {"weather", {ctrlCmdW, true}}},
         Stored{ctrlCmdC, true}},
        {"calendar off, weather on",
         {{"calendar", {ctrlCmdC, false}}, {"weather", {ctrlCmdW, true}}},
         Stored{ctrlCmdW, true}},
        {"calendar on without a key",
         {{"calendar", {std::nullopt, true}}},
         Stored{std::nullopt, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GlobalShortcuts::migratedWeatherCalendar(c.in), c.out);
    }
    // Loading takes the merge for a missing weatherCalendar entry and writes nothing for it.
    sim.defaults->standardSuite.setBool(GlobalShortcuts::renumberedKey, true);
    store(R"({"calendar": {"combo": {"keyCode": 8, "modifiers": 4352}, "enabled": false},
              "weather": {"combo": {"keyCode": 13, "modifiers": 4352}, "enabled": true}})");
    EXPECT_EQ(shortcuts().combo(A::weatherCalendar), ctrlCmdW);
    EXPECT_TRUE(shortcuts().isEnabled(A::weatherCalendar));
    EXPECT_TRUE(sim.defaults->standardSuite.values.value(GlobalShortcuts::storeKey)
                    .toObject()
                    .contains(QStringLiteral("calendar")));
}

TEST(GlobalShortcutsNames, SymbolicHotKeyNumbersNameTheirFeature)
{
    const std::pair<int, const char*> cases[] = {
        {7, "Keyboard navigation"}, {184, "Screenshots"},   {32, "Mission Control"},
        {61, "Input Sources"},      {64, "Spotlight"},      {82, "Spaces"},
        {133, "Switch to Desktop"}, {162, "Accessibility"}, {175, "Focus"},
        {190, "Notifications"},     {222, "Stage Manager"}, {-1, "a system shortcut"},
        {15, "a system shortcut"},
    };
    for (const auto& [n, name] : cases)
        EXPECT_EQ(GlobalShortcuts::symbolicName(n), QString::fromUtf8(name)) << n;
}
