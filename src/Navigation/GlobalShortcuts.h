#pragma once

#include "Floating/Panels/FloatingToolID.h"
#include "Navigation/KeyCombo.h"
#include "Navigation/ShortcutAction.h"
#include "Platform/HotKeys.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

inline size_t qHash(ShortcutAction action, size_t seed = 0)
{
    return qHash(int(action), seed);
}

// The app's one registry of global keyboard shortcuts: per action the user's combination and
// on/off switch, stored in "shortcuts.v1"; a registration pass that decides, for every action
// in order, whether it can be active and, if not, why; the hot keys themselves (signature
// "TLNV", identifier = the action's index); and what a press does: open, raise or hide a tool
// on the current desktop, show or hide the navigation, or queue a quick paste.
//
// A pass runs at start-up (shipping app and prototype launches), on every edit, on every
// change of a tool's switch and of the clipboard's own hot key. Main thread only.
class GlobalShortcuts : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 signature = Platform::fourCharCode("TLNV");
    static inline const QString storeKey = QStringLiteral("shortcuts.v1");
    static inline const QString renumberedKey = QStringLiteral("shortcuts.renumbered.v2");
    static inline const QString logCategory = QStringLiteral("shortcuts");

    // Why an action is or is not active.
    struct Status {
        enum class Kind {
            reserved,
            duplicate,
            usedBy,
            toolOff,
            active,
            disabled,
            unassigned,
            typing,
            unavailable
        };
        Kind kind = Kind::unassigned;
        QString name;                                      // reserved, usedBy, toolOff
        ShortcutAction other = ShortcutAction::calculator; // duplicate

        bool operator==(const Status& o) const
        {
            return kind == o.kind && name == o.name &&
                   (kind != Kind::duplicate || other == o.other);
        }
        std::optional<QString> message() const;
        QString rawValue() const; // the case name, as the log writes it
    };

    // The stored record of one action.
    struct Stored {
        std::optional<KeyCombo> combo;
        bool enabled = true;
        bool operator==(const Stored&) const = default;
        QJsonObject toJson() const;
        // "enabled" is required; a "combo" that is present must be whole.
        static std::optional<Stored> fromJson(const QJsonValue& value);
    };
    using StoredMap = QMap<QString, Stored>;

    static GlobalShortcuts& shared();
    // A fresh registry loaded from the installed defaults (tests).
    static void resetSharedForTesting();
    ~GlobalShortcuts() override;

    std::optional<KeyCombo> combo(ShortcutAction action) const { return combos_.value(action); }
    bool isEnabled(ShortcutAction action) const { return enabled_.value(action, true); }
    // None before the first pass.
    std::optional<Status> status(ShortcutAction action) const;
    const QList<ShortcutAction>& fired() const { return fired_; }
    // The combination only while the action is active: an inactive action shows none anywhere.
    std::optional<KeyCombo> activeCombo(ShortcutAction action) const;

    void set(std::optional<KeyCombo> combo, ShortcutAction action);
    void setEnabled(bool enabled, ShortcutAction action);
    void restoreDefaults();

    void registerAll();
    void installHandler();
    void observeToolSwitches();
    bool isHandlerInstalled() const { return handlerInstalled_; }

    void pressed(ShortcutAction action);
    void released(ShortcutAction action);
    void perform(ShortcutAction action);
    static void toggle(FloatingToolID tool);

    // While a shortcut is being recorded no key is grabbed, so the combination being typed
    // reaches the recorder even when it is the action's own; the statuses stay. The last
    // recorder to stop runs one pass.
    void beginRecording();
    void endRecording();
    bool isRecording() const { return recorders_ > 0; }

    // Whether the tool behind an action is on, and the name a `toolOff` status gives it.
    static bool toolIsOn(ShortcutAction action);
    static QString toolName(ShortcutAction action);

    // The combinations the system keeps: the built-ins plus what the installed
    // `GlobalShortcutsHost` gives (there is no system file to read here; tests script it).
    static QHash<KeyCombo, QString> macOSShortcuts();
    static const QList<std::pair<KeyCombo, QString>>& defaultReserved();
    static QString symbolicName(int number);
    // The app's other hot keys (the clipboard's own, outside the shipping app and prototypes).
    static QHash<KeyCombo, QString> otherTolvaneShortcuts();

    static StoredMap renumbered(StoredMap stored);
    static std::optional<Stored> migratedWeatherCalendar(const StoredMap& stored);
    static StoredMap decode(const QJsonValue& value);

    int passCount() const { return passes_; }

signals:
    void changed();

private:
    GlobalShortcuts();
    void load();
    void save();
    void schedulePass();
    // The steps of `registerAll` after its rules have settled what they can.
    void releaseHotKeys();
    void registerTogether(const QList<ShortcutAction>& actions,
                          QHash<ShortcutAction, Status>& next);
    void registerBehindUnavailable(QHash<ShortcutAction, Status>& next);
    void publish(const QHash<ShortcutAction, Status>& next);

    QHash<ShortcutAction, std::optional<KeyCombo>> combos_;
    QHash<ShortcutAction, bool> enabled_;
    QHash<ShortcutAction, Status> status_;
    QList<ShortcutAction> fired_;
    QHash<ShortcutAction, Platform::HotKeyRef> refs_;
    QSet<ShortcutAction> held_;
    bool handlerInstalled_ = false;
    bool observing_ = false;
    bool passPending_ = false;
    int recorders_ = 0;
    int passes_ = 0;
};
