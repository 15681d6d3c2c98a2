#pragma once

#include "AppSupport/Installed.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

// The permissions the welcome setup walks through, one at a time, with what each turns on and
// where the user finds it. On X11 most are granted by the window system itself.
enum class OnboardingPermission {
    accessibility,
    fullDiskAccess,
    screenRecording,
    calendars,
    location,
    notifications,
    inputMonitoring,
};

enum class OnboardingPermissionStatus { granted, notDetermined, notGranted };

namespace OnboardingPermissionFacts {
struct SettingsPath {
    QString section;
    QString pane;
    friend bool operator==(const SettingsPath&, const SettingsPath&) = default;
};

const QList<OnboardingPermission>& allCases();
QString rawValue(OnboardingPermission permission);
// What the walkthrough lists, in case order (Full Disk Access only on the newer generation).
QList<OnboardingPermission> applicable();
QString name(OnboardingPermission permission);
QString symbol(OnboardingPermission permission);
// "Needed" rather than "Optional".
bool isNeeded(OnboardingPermission permission);
QString explanation(OnboardingPermission permission);
// A few words on how this desktop answers it; empty when there is nothing to add.
QString linuxNote(OnboardingPermission permission);
// Granted by the desktop itself: X11 lets every program paste, watch the keyboard and read the
// bar's icons, and the calendars are plain folders. Nothing for the user to turn on.
bool grantedByTheDesktop(OnboardingPermission permission);
// What the walkthrough walks through: `applicable()` less what the desktop grants itself.
QList<OnboardingPermission> walked();
// Said once above the walk: what works here without anything turned on.
QString grantedByTheDesktopNote();
// What to do instead when the permission is off and this desktop has no page to open for it.
QString withoutSettingsPage(OnboardingPermission permission);
// Whether this desktop has a settings page for the permission that Tolvane can open.
bool hasSettingsPage(OnboardingPermission permission);
SettingsPath settingsPath(OnboardingPermission permission);
std::optional<QUrl> settingsURL(OnboardingPermission permission);
// The system asks the user itself the first time.
bool asksInPlace(OnboardingPermission permission);
} // namespace OnboardingPermissionFacts

// What asking for a permission does: the system's own prompt, else its settings page, by
// default; the self-check and tests install a `ScriptedOnboardingPermissionActions` that only
// notes each one. Main thread only.
class OnboardingPermissionActions : public Installed<OnboardingPermissionActions> {
public:
    virtual ~OnboardingPermissionActions() = default;
    // `action` is "ask" for a permission never asked for, else "open".
    virtual void perform(OnboardingPermission permission, const QString& action);
};

// Actions handed to `performs` instead of the system.
class ScriptedOnboardingPermissionActions final : public OnboardingPermissionActions {
public:
    explicit ScriptedOnboardingPermissionActions(
        std::function<void(OnboardingPermission permission, const QString& action)> performs)
        : performs_(std::move(performs))
    {}
    void perform(OnboardingPermission permission, const QString& action) override
    {
        performs_(permission, action);
    }

private:
    std::function<void(OnboardingPermission, const QString&)> performs_;
};

using OnboardingPermissionStatuses = QMap<OnboardingPermission, OnboardingPermissionStatus>;

// Where the permissions' states come from: the system's probes by default; the self-check and
// tests install a `FixedOnboardingPermissionStatuses` in place of every probe. Main thread only.
class OnboardingPermissionProbes : public Installed<OnboardingPermissionProbes> {
public:
    virtual ~OnboardingPermissionProbes() = default;
    // The states to take as they are; none probes the system.
    virtual std::optional<OnboardingPermissionStatuses> fixedStatuses() { return std::nullopt; }
};

// Fixed states; `statuses` may change while installed (a permission granted meanwhile).
class FixedOnboardingPermissionStatuses final : public OnboardingPermissionProbes {
public:
    explicit FixedOnboardingPermissionStatuses(OnboardingPermissionStatuses given)
        : statuses(std::move(given))
    {}
    std::optional<OnboardingPermissionStatuses> fixedStatuses() override { return statuses; }

    OnboardingPermissionStatuses statuses;
};

// The one shared model of the permissions' current states and the action that asks for one.
// The controller refreshes it when it presents the window and the walkthrough every 1.5 s while
// it is on screen; it runs no timer of its own. The notification state comes from an
// asynchronous query and so is published one refresh late. Main thread only.
class OnboardingPermissions final : public QObject {
    Q_OBJECT
public:
    using Status = OnboardingPermissionStatus;
    using Statuses = OnboardingPermissionStatuses;

    static OnboardingPermissions& shared();

    Status status(OnboardingPermission permission) const;
    const Statuses& statuses() const { return statuses_; }
    void setStatuses(const Statuses& statuses);

    void refresh();
    // Asks for a permission that is not granted, or opens where it is turned on.
    void act(OnboardingPermission permission);

    // Drops the shared model's states, its hook and the installed actions (tests only).
    static void resetForTesting();

signals:
    void statusesChanged();

private:
    Statuses statuses_;
    Status notificationStatus_ = Status::notDetermined;
};
