#include "Navigation/GlobalShortcuts.h"

#include "AppSupport/RunKinds.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/GlobalShortcutsHost.h"
#include "Navigation/NavigationLinks.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"

#include <QJsonObject>
#include <QTimer>

namespace Mod = Platform::HotKeyModifier;
using Kind = GlobalShortcuts::Status::Kind;

namespace {

std::unique_ptr<GlobalShortcuts>& instance()
{
    static std::unique_ptr<GlobalShortcuts> shortcuts;
    return shortcuts;
}

const QString comboKey = QStringLiteral("combo");
const QString enabledKey = QStringLiteral("enabled");

bool isQuickPaste(ShortcutAction action)
{
    return ShortcutActions::quickPastePosition(action).has_value();
}

} // namespace

// --- statuses --------------------------------------------------------------------------

std::optional<QString> GlobalShortcuts::Status::message() const
{
    switch (kind) {
    case Kind::reserved:
        return QStringLiteral("Used by the desktop (") + name + QStringLiteral(").");
    case Kind::duplicate:
        return QStringLiteral("Already used for ") +
               (isQuickPaste(other) ? QStringLiteral("Quick Paste: ") : QString()) +
               ShortcutActions::title(other) + u'.';
    case Kind::usedBy:
        return QStringLiteral("Already used for ") + name + u'.';
    case Kind::toolOff:
        return QStringLiteral("Off while ") + name +
               (name.contains(u'&') ? QStringLiteral(" are both turned off in Settings.")
                                    : QStringLiteral(" is turned off in Settings."));
    case Kind::typing:
        return QStringLiteral("Needs Super or Ctrl, so ordinary typing isn't caught.");
    case Kind::unavailable:
        return QStringLiteral("Can't be registered — another app is using it.");
    case Kind::active:
    case Kind::disabled:
    case Kind::unassigned:
        return std::nullopt;
    }
    return std::nullopt;
}

QString GlobalShortcuts::Status::rawValue() const
{
    static const char* const names[] = {"reserved", "duplicate",  "usedBy", "toolOff",    "active",
                                        "disabled", "unassigned", "typing", "unavailable"};
    return QString::fromLatin1(names[int(kind)]);
}

// --- the stored record ------------------------------------------------------------------

QJsonObject GlobalShortcuts::Stored::toJson() const
{
    QJsonObject object{{enabledKey, enabled}};
    if (combo)
        object.insert(comboKey, combo->toJson());
    return object;
}

std::optional<GlobalShortcuts::Stored> GlobalShortcuts::Stored::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue flag = object.value(enabledKey);
    if (!flag.isBool())
        return std::nullopt;
    Stored stored{std::nullopt, flag.toBool()};
    if (object.contains(comboKey)) {
        stored.combo = KeyCombo::fromJson(object.value(comboKey));
        if (!stored.combo)
            return std::nullopt;
    }
    return stored;
}

GlobalShortcuts::StoredMap GlobalShortcuts::decode(const QJsonValue& value)
{
    // Entry by entry: one damaged entry costs only its own action its setting.
    StoredMap map;
    if (!value.isObject())
        return map;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (auto stored = Stored::fromJson(it.value()))
            map.insert(it.key(), *stored);
    }
    return map;
}

GlobalShortcuts::StoredMap GlobalShortcuts::renumbered(StoredMap stored)
{
    const QString clipboard = QStringLiteral("clipboard");
    const QString kavoList = QStringLiteral("kavoList");
    constexpr KeyCombo oldClipboard{26, 0x900};
    constexpr KeyCombo oldKavoList{28, 0x900};
    if (!stored.isEmpty() && (stored.contains(clipboard) || stored.contains(kavoList))) {
        const auto c = stored.value(clipboard, Stored{std::nullopt, false});
        const auto k = stored.value(kavoList, Stored{std::nullopt, false});
        const bool hasC = stored.contains(clipboard);
        const bool hasK = stored.contains(kavoList);
        std::optional<KeyCombo> cCombo = hasC ? c.combo : std::nullopt;
        std::optional<KeyCombo> kCombo = hasK ? k.combo : std::nullopt;
        if (cCombo == oldClipboard)
            cCombo.reset();
        if (kCombo == oldKavoList)
            kCombo.reset();
        Stored merged;
        merged.combo = cCombo ? cCombo : (kCombo ? kCombo : KeyCombo{22, 0x900});
        merged.enabled = (hasC && c.enabled) || (hasK && k.enabled);
        stored.insert(clipboard, merged);
    }
    stored.remove(kavoList);
    const auto move = [&stored](const QString& key, KeyCombo from, KeyCombo to) {
        auto it = stored.find(key);
        if (it != stored.end() && it->combo == from)
            it->combo = to;
    };
    move(QStringLiteral("desktop"), {25, 0x900}, {26, 0x900});
    move(QStringLiteral("kavoLaunch"), {29, 0x900}, {28, 0x900});
    return stored;
}

std::optional<GlobalShortcuts::Stored>
GlobalShortcuts::migratedWeatherCalendar(const StoredMap& stored)
{
    const auto calendar = stored.constFind(QStringLiteral("calendar"));
    const auto weather = stored.constFind(QStringLiteral("weather"));
    const bool hasCalendar = calendar != stored.constEnd();
    const bool hasWeather = weather != stored.constEnd();
    if (!hasCalendar && !hasWeather)
        return std::nullopt;
    if (!hasCalendar)
        return *weather;
    if (calendar->combo && calendar->enabled)
        return Stored{calendar->combo, true};
    if (hasWeather && weather->combo && weather->enabled)
        return Stored{weather->combo, true};
    return *calendar;
}

// --- the registry -------------------------------------------------------------------------

GlobalShortcuts& GlobalShortcuts::shared()
{
    auto& shortcuts = instance();
    if (!shortcuts)
        shortcuts.reset(new GlobalShortcuts);
    return *shortcuts;
}

void GlobalShortcuts::resetSharedForTesting()
{
    instance().reset();
    GlobalShortcutsHost::install(nullptr);
}

GlobalShortcuts::GlobalShortcuts()
{
    load();
}

GlobalShortcuts::~GlobalShortcuts()
{
    if (!Platform::installed().hotKeys)
        return;
    auto& keys = Platform::hotKeys();
    for (const auto ref : std::as_const(refs_))
        keys.unregisterHotKey(ref);
    if (handlerInstalled_)
        keys.setHandler(signature, {});
}

void GlobalShortcuts::load()
{
    auto& defaults = Platform::userDefaults();
    StoredMap stored = decode(defaults.value(storeKey).value_or(QJsonValue()));
    if (!stored.isEmpty() && !defaults.boolValue(renumberedKey)) {
        stored = renumbered(stored);
        QJsonObject object;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            object.insert(it.key(), it->toJson());
        defaults.setValue(storeKey, object);
    }
    defaults.setBool(renumberedKey, true);
    for (const auto action : ShortcutActions::allCases()) {
        const QString raw = ShortcutActions::rawValue(action);
        if (const auto it = stored.constFind(raw); it != stored.constEnd()) {
            combos_.insert(action, it->combo);
            enabled_.insert(action, it->enabled);
            continue;
        }
        if (action == ShortcutAction::weatherCalendar) {
            if (const auto merged = migratedWeatherCalendar(stored)) {
                combos_.insert(action, merged->combo);
                enabled_.insert(action, merged->enabled);
                continue;
            }
        }
        combos_.insert(action, ShortcutActions::defaultCombo(action));
        enabled_.insert(action, true);
    }
}

void GlobalShortcuts::save()
{
    // A fresh record of exactly the current actions: retired keys go with the first write.
    QJsonObject object;
    for (const auto action : ShortcutActions::allCases()) {
        const Stored stored{combos_.value(action), enabled_.value(action, true)};
        object.insert(ShortcutActions::rawValue(action), stored.toJson());
    }
    Platform::userDefaults().setValue(storeKey, object);
}

std::optional<GlobalShortcuts::Status> GlobalShortcuts::status(ShortcutAction action) const
{
    const auto it = status_.constFind(action);
    if (it == status_.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<KeyCombo> GlobalShortcuts::activeCombo(ShortcutAction action) const
{
    const auto s = status(action);
    if (!s || s->kind != Kind::active)
        return std::nullopt;
    return combos_.value(action);
}

void GlobalShortcuts::set(std::optional<KeyCombo> combo, ShortcutAction action)
{
    if (combos_.value(action) != combo) {
        combos_.insert(action, combo);
        emit changed();
    }
    save();
    registerAll();
}

void GlobalShortcuts::setEnabled(bool enabled, ShortcutAction action)
{
    if (enabled_.value(action, true) != enabled) {
        enabled_.insert(action, enabled);
        emit changed();
    }
    save();
    registerAll();
}

void GlobalShortcuts::restoreDefaults()
{
    bool any = false;
    for (const auto action : ShortcutActions::allCases()) {
        const auto combo = std::optional<KeyCombo>(ShortcutActions::defaultCombo(action));
        any = any || combos_.value(action) != combo || !enabled_.value(action, true);
        combos_.insert(action, combo);
        enabled_.insert(action, true);
    }
    if (any)
        emit changed();
    save();
    registerAll();
}

bool GlobalShortcuts::toolIsOn(ShortcutAction action)
{
    const auto& links = NavigationLinks::shared();
    if (isQuickPaste(action))
        return links.isOn(SettingsTab::clipboard);
    // The two windows that each show two tools are on while either is.
    switch (action) {
    case ShortcutAction::weatherCalendar:
        return links.isOn(SettingsTab::weather) || links.isOn(SettingsTab::calendar);
    case ShortcutAction::clipboard:
        return links.isOn(SettingsTab::clipboard) || links.isOn(SettingsTab::kavoList);
    default:
        break;
    }
    const auto tool = ShortcutActions::tool(action);
    return !tool || links.isOn(FloatingToolIDs::settingsTab(*tool));
}

QString GlobalShortcuts::toolName(ShortcutAction action)
{
    if (isQuickPaste(action))
        return QStringLiteral("Clipboard");
    return ShortcutActions::title(action);
}

const QList<std::pair<KeyCombo, QString>>& GlobalShortcuts::defaultReserved()
{
    // The desktop's own key combinations that always stay its own: the eight of the stored
    // tables, plus the copy and paste keys of Linux applications.
    static const QList<std::pair<KeyCombo, QString>> table{
        {{49, 0x100}, QStringLiteral("Spotlight")},
        {{48, 0x100}, QStringLiteral("App Switcher")},
        {{53, 0x900}, QStringLiteral("Force Quit")},
        {{12, 0x1100}, QStringLiteral("Lock Screen")},
        {{9, 0x100}, QStringLiteral("Paste")},
        {{8, 0x100}, QStringLiteral("Copy")},
        {{7, 0x100}, QStringLiteral("Cut")},
        {{9, 0xB00}, QStringLiteral("Paste and Match Style")},
        {{8, 0x1000}, QStringLiteral("Copy")},
        {{9, 0x1000}, QStringLiteral("Paste")},
        {{7, 0x1000}, QStringLiteral("Cut")},
        {{9, 0x1200}, QStringLiteral("Paste and Match Style")},
    };
    return table;
}

QHash<KeyCombo, QString> GlobalShortcuts::macOSShortcuts()
{
    QHash<KeyCombo, QString> table;
    for (const auto& [combo, name] : defaultReserved())
        table.insert(combo, name);
    const auto builtIn = table;
    for (const auto& [combo, name] : GlobalShortcutsHost::current().systemShortcuts()) {
        if (!builtIn.contains(combo))
            table.insert(combo, name);
    }
    return table;
}

QString GlobalShortcuts::symbolicName(int n)
{
    if (n >= 7 && n <= 14)
        return QStringLiteral("Keyboard navigation");
    if ((n >= 28 && n <= 31) || n == 184)
        return QStringLiteral("Screenshots");
    if (n >= 32 && n <= 37)
        return QStringLiteral("Mission Control");
    if (n == 60 || n == 61)
        return QStringLiteral("Input Sources");
    if (n == 64 || n == 65)
        return QStringLiteral("Spotlight");
    if (n >= 79 && n <= 82)
        return QStringLiteral("Spaces");
    if (n >= 118 && n <= 133)
        return QStringLiteral("Switch to Desktop");
    if (n == 162)
        return QStringLiteral("Accessibility");
    if (n == 175)
        return QStringLiteral("Focus");
    if (n == 190)
        return QStringLiteral("Notifications");
    if (n == 222)
        return QStringLiteral("Stage Manager");
    return QStringLiteral("a system shortcut");
}

QHash<KeyCombo, QString> GlobalShortcuts::otherTolvaneShortcuts()
{
    QHash<KeyCombo, QString> map;
    const auto& links = NavigationLinks::shared();
    if (!links.isOn(SettingsTab::clipboard) || RunKinds::hasFloatingTools() ||
        !links.clipboardHotkey)
        return map;
    if (const auto combo = links.clipboardHotkey())
        map.insert(*combo, QStringLiteral("opening Clipboard History (Clipboard settings)"));
    return map;
}

namespace {

// What the rules of a pass look at besides the action: the desktop's reserved combinations, the
// app's other hot keys, and the combinations earlier actions of this pass want.
struct PassTables {
    QHash<KeyCombo, QString> system;
    QHash<KeyCombo, QString> others;
    QHash<KeyCombo, ShortcutAction> wanted;
};

using Status = GlobalShortcuts::Status;

Status statusOf(Kind kind, const QString& name = {},
                ShortcutAction other = ShortcutAction::calculator)
{
    return Status{kind, name, other};
}
// A rule gives the status it settles for an action, or none when it leaves the action to the
// next rule.
using Rule = std::optional<Status> (*)(const GlobalShortcuts&, ShortcutAction, const PassTables&);

std::optional<Status> switchedOffInItsRow(const GlobalShortcuts& shortcuts, ShortcutAction action,
                                          const PassTables&)
{
    if (shortcuts.isEnabled(action))
        return std::nullopt;
    return statusOf(Kind::disabled);
}

std::optional<Status> offWithItsTool(const GlobalShortcuts&, ShortcutAction action,
                                     const PassTables&)
{
    if (GlobalShortcuts::toolIsOn(action))
        return std::nullopt;
    return statusOf(Kind::toolOff, GlobalShortcuts::toolName(action));
}

std::optional<Status> withoutCombination(const GlobalShortcuts& shortcuts, ShortcutAction action,
                                         const PassTables&)
{
    if (shortcuts.combo(action))
        return std::nullopt;
    return statusOf(Kind::unassigned);
}

// Shift and Alt alone do not count: such a combination is ordinary typing.
std::optional<Status> caughtByTyping(const GlobalShortcuts& shortcuts, ShortcutAction action,
                                     const PassTables&)
{
    if ((shortcuts.combo(action)->modifiers & (Mod::command | Mod::control)) != 0)
        return std::nullopt;
    return statusOf(Kind::typing);
}

std::optional<Status> reservedByTheDesktop(const GlobalShortcuts& shortcuts, ShortcutAction action,
                                           const PassTables& tables)
{
    const auto it = tables.system.constFind(*shortcuts.combo(action));
    if (it == tables.system.constEnd())
        return std::nullopt;
    return statusOf(Kind::reserved, *it);
}

std::optional<Status> wantedByAnEarlierAction(const GlobalShortcuts& shortcuts,
                                              ShortcutAction action, const PassTables& tables)
{
    const auto it = tables.wanted.constFind(*shortcuts.combo(action));
    if (it == tables.wanted.constEnd())
        return std::nullopt;
    return statusOf(Kind::duplicate, QString(), *it);
}

std::optional<Status> usedByAnotherHotKey(const GlobalShortcuts& shortcuts, ShortcutAction action,
                                          const PassTables& tables)
{
    const auto it = tables.others.constFind(*shortcuts.combo(action));
    if (it == tables.others.constEnd())
        return std::nullopt;
    return statusOf(Kind::usedBy, *it);
}

// In order: the first rule that settles an action wins; an action none settles is registered.
constexpr Rule rules[] = {switchedOffInItsRow, offWithItsTool,       withoutCombination,
                          caughtByTyping,      reservedByTheDesktop, wantedByAnEarlierAction,
                          usedByAnotherHotKey};

std::optional<Status> settledByRules(const GlobalShortcuts& shortcuts, ShortcutAction action,
                                     const PassTables& tables)
{
    for (const Rule rule : rules) {
        if (auto status = rule(shortcuts, action, tables))
            return status;
    }
    return std::nullopt;
}

} // namespace

void GlobalShortcuts::registerAll()
{
    Platform::log().debug(QStringLiteral("launch"), QStringLiteral("GlobalShortcuts.registerAll"));
    releaseHotKeys();
    passPending_ = false;
    ++passes_;

    PassTables tables{macOSShortcuts(), otherTolvaneShortcuts(), {}};
    QHash<ShortcutAction, Status> next;
    QList<ShortcutAction> candidates;
    for (const auto action : ShortcutActions::allCases()) {
        if (const auto status = settledByRules(*this, action, tables)) {
            next.insert(action, *status);
            continue;
        }
        // Claimed before it is known to register: a later action with the same combination is
        // a duplicate unless this one turns out unavailable (`registerBehindUnavailable`).
        tables.wanted.insert(*combos_.value(action), action);
        candidates << action;
        next.insert(action, statusOf(Kind::unavailable));
    }

    if (isRecording()) {
        // The grabs are released while recording; the statuses stay what they were.
        for (const auto action : std::as_const(candidates))
            next.insert(action, status_.value(action, next.value(action)));
    } else {
        registerTogether(candidates, next);
        registerBehindUnavailable(next);
    }
    publish(next);
}

void GlobalShortcuts::releaseHotKeys()
{
    auto& keys = Platform::hotKeys();
    for (const auto ref : std::as_const(refs_))
        keys.unregisterHotKey(ref);
    refs_.clear();
    held_.clear();
}

void GlobalShortcuts::registerTogether(const QList<ShortcutAction>& actions,
                                       QHash<ShortcutAction, Status>& next)
{
    // Without the handler no key is grabbed: a press would do nothing.
    QList<std::optional<Platform::HotKeyRef>> results;
    if (handlerInstalled_ && !actions.isEmpty()) {
        QList<Platform::HotKeyRequest> requests;
        for (const auto action : actions) {
            const auto combo = *combos_.value(action);
            requests.append({signature, quint32(ShortcutActions::index(action)), combo.keyCode,
                             combo.modifiers});
        }
        results = Platform::hotKeys().registerHotKeys(requests);
    }
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const auto action = actions[i];
        if (i < results.size() && results[i]) {
            refs_.insert(action, *results[i]);
            next[action] = statusOf(Kind::active);
        } else {
            next[action] = statusOf(Kind::unavailable);
        }
    }
}

void GlobalShortcuts::registerBehindUnavailable(QHash<ShortcutAction, Status>& next)
{
    // Only an action that registered claims its combination: a later one that waited on an
    // unavailable one gets a request of its own, at most one per combination.
    QList<ShortcutAction> retry;
    QHash<KeyCombo, ShortcutAction> claimed;
    for (const auto action : ShortcutActions::allCases()) {
        const auto s = next.value(action);
        const auto combo = combos_.value(action);
        if (s.kind == Kind::active) {
            claimed.insert(*combo, action);
        } else if (s.kind == Kind::duplicate && !claimed.contains(*combo)) {
            if (next.value(s.other).kind == Kind::unavailable) {
                retry << action;
                claimed.insert(*combo, action);
            }
        } else if (s.kind == Kind::duplicate) {
            next[action].other = claimed.value(*combo);
        }
    }
    registerTogether(retry, next);
}

void GlobalShortcuts::publish(const QHash<ShortcutAction, Status>& next)
{
    auto& log = Platform::log();
    for (const auto action : ShortcutActions::allCases())
        log.info(logCategory,
                 ShortcutActions::rawValue(action) + u' ' + next.value(action).rawValue());
    if (next != status_) {
        status_ = next;
        emit changed();
    }
}

void GlobalShortcuts::installHandler()
{
    Platform::log().debug(QStringLiteral("launch"),
                          QStringLiteral("GlobalShortcuts.installHandler"));
    if (handlerInstalled_)
        return;
    handlerInstalled_ = true;
    Platform::hotKeys().setHandler(signature, [](quint32 id, bool down) {
        const auto& all = ShortcutActions::allCases();
        if (id >= quint32(all.size()) || !instance())
            return;
        if (down)
            instance()->pressed(all[int(id)]);
        else
            instance()->released(all[int(id)]);
    });
}

void GlobalShortcuts::observeToolSwitches()
{
    Platform::log().debug(QStringLiteral("launch"),
                          QStringLiteral("GlobalShortcuts.observeToolSwitches"));
    if (observing_)
        return;
    observing_ = true;
    connect(&NavigationLinks::shared(), &NavigationLinks::toolSwitchesChanged, this,
            &GlobalShortcuts::schedulePass);
}

void GlobalShortcuts::schedulePass()
{
    // Several switches changed in one go still make one pass, after the changes.
    if (passPending_)
        return;
    passPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (passPending_)
            registerAll();
    });
}

void GlobalShortcuts::pressed(ShortcutAction action)
{
    if (held_.contains(action))
        return;
    held_.insert(action);
    fired_.append(action);
    emit changed();
    perform(action);
}

void GlobalShortcuts::released(ShortcutAction action)
{
    held_.remove(action);
}

void GlobalShortcuts::perform(ShortcutAction action)
{
    GlobalShortcutsHost::current().perform(action);
}

void GlobalShortcuts::toggle(FloatingToolID tool)
{
    const FloatingToolHost::UserOpening byShortcut;
    FloatingTools::host(tool).toggle();
}

void GlobalShortcuts::beginRecording()
{
    if (recorders_++ > 0)
        return;
    releaseHotKeys();
}

void GlobalShortcuts::endRecording()
{
    if (recorders_ == 0)
        return;
    if (--recorders_ == 0)
        registerAll();
}
