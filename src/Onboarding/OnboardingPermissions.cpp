#include "Onboarding/OnboardingPermissions.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/RunKinds.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Platform/Bundle.h"
#include "Platform/EventStore.h"
#include "Platform/Location.h"
#include "Platform/MenuBarAllowListStore.h"
#include "Platform/Notifications.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"
#include "Platform/SettingsPanes.h"
#include "Platform/System.h"
#include "Shelf/ShelfPermissions.h"

#include <QPointer>

using P = OnboardingPermission;
using Status = OnboardingPermissionStatus;

namespace {
QString words(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

// MARK: facts

const QList<OnboardingPermission>& OnboardingPermissionFacts::allCases()
{
    static const QList<P> all{P::accessibility, P::fullDiskAccess, P::screenRecording, P::calendars,
                              P::location,      P::notifications,  P::inputMonitoring};
    return all;
}

QString OnboardingPermissionFacts::rawValue(OnboardingPermission permission)
{
    static const QStringList names{words("accessibility"),   words("fullDiskAccess"),
                                   words("screenRecording"), words("calendars"),
                                   words("location"),        words("notifications"),
                                   words("inputMonitoring")};
    return names.value(int(permission));
}

QList<OnboardingPermission> OnboardingPermissionFacts::applicable()
{
    QList<P> list = allCases();
    if (!Platform::System::isGeneration27OrLater())
        list.removeAll(P::fullDiskAccess);
    return list;
}

QString OnboardingPermissionFacts::name(OnboardingPermission permission)
{
    switch (permission) {
    case P::accessibility:
        return words("Accessibility");
    case P::fullDiskAccess:
        return words("Full Disk Access");
    case P::screenRecording:
        return words("Screen Recording");
    case P::calendars:
        return words("Calendars");
    case P::location:
        return words("Location");
    case P::notifications:
        return words("Notifications");
    case P::inputMonitoring:
        return words("Input Monitoring");
    }
    return {};
}

QString OnboardingPermissionFacts::symbol(OnboardingPermission permission)
{
    switch (permission) {
    case P::accessibility:
        return words("accessibility");
    case P::fullDiskAccess:
        return words("externaldrive");
    case P::screenRecording:
        return words("rectangle.dashed.badge.record");
    case P::calendars:
        return words("calendar");
    case P::location:
        return words("location");
    case P::notifications:
        return words("bell.badge");
    case P::inputMonitoring:
        return words("keyboard");
    }
    return {};
}

bool OnboardingPermissionFacts::isNeeded(OnboardingPermission permission)
{
    switch (permission) {
    case P::accessibility:
    case P::fullDiskAccess:
        return true;
    case P::screenRecording:
        return !Platform::System::isGeneration27OrLater();
    default:
        return false;
    }
}

QString OnboardingPermissionFacts::explanation(OnboardingPermission permission)
{
    switch (permission) {
    case P::accessibility:
        return words(
            "Lets the Shelf find and arrange your menu bar icons, lets Clipboard History and "
            "Quick Paste paste where you're typing, and lets Kavo List expand your "
            "shortcuts.");
    case P::fullDiskAccess:
        return words("Lets the Shelf hide the menu bar icons you move onto it.");
    case P::screenRecording:
        return Platform::System::isGeneration27OrLater()
                   ? words("Shows each app's own menu bar icon in the Shelf.")
                   : words("Lets the Shelf move menu bar icons.");
    case P::calendars:
        return words("Shows your appointments in Weather & Calendar and lets you add new ones.");
    case P::location:
        return words("Shows the weather where you are, wherever you go.");
    case P::notifications:
        return words("Lets Timer alert you when a countdown ends.");
    case P::inputMonitoring:
        return RunKinds::hasFloatingTools()
                   ? words("Plays your keyboard sounds in every app (Settings > Keyboard).")
                   : words("Plays your keyboard sounds in every app (Settings > Sounds).");
    }
    return {};
}

QString OnboardingPermissionFacts::linuxNote(OnboardingPermission permission)
{
    switch (permission) {
    case P::accessibility:
    case P::screenRecording:
    case P::inputMonitoring:
    case P::fullDiskAccess:
    case P::calendars:
        return {};
    case P::location:
        return words("Your desktop's location service asks you the first time.");
    case P::notifications:
        return words("Enabled while your desktop runs a notification server.");
    }
    return {};
}

bool OnboardingPermissionFacts::grantedByTheDesktop(OnboardingPermission permission)
{
    return permission != P::location && permission != P::notifications;
}

QList<OnboardingPermission> OnboardingPermissionFacts::walked()
{
    QList<P> list = applicable();
    list.removeIf([](P permission) { return grantedByTheDesktop(permission); });
    return list;
}

QString OnboardingPermissionFacts::grantedByTheDesktopNote()
{
    return words("Pasting where you're typing, expanding your Kavo List shortcuts, keyboard sounds "
                 "in every app, your calendar folders and the Shelf's icons need nothing turned "
                 "on here: they work from the start.");
}

QString OnboardingPermissionFacts::withoutSettingsPage(OnboardingPermission permission)
{
    switch (permission) {
    case P::location:
        return words("Turn location on in your desktop's privacy settings, or choose a city in "
                     "Settings > Weather.");
    case P::notifications:
        return words("Timer's alerts appear once your desktop runs a notification server.");
    default:
        return {};
    }
}

bool OnboardingPermissionFacts::hasSettingsPage(OnboardingPermission permission)
{
    const auto url = settingsURL(permission);
    return url && Platform::settingsPanes().canOpen(*url);
}

OnboardingPermissionFacts::SettingsPath
OnboardingPermissionFacts::settingsPath(OnboardingPermission permission)
{
    const QString privacy = words("Privacy");
    switch (permission) {
    case P::accessibility:
        return {privacy, words("Accessibility")};
    case P::fullDiskAccess:
        return {privacy, words("Full Disk Access")};
    case P::screenRecording:
        return {privacy, words("Screen & System Audio Recording")};
    case P::calendars:
        return {privacy, words("Calendars")};
    case P::location:
        return {privacy, words("Location Services")};
    case P::notifications:
        return {words("Notifications"), words("Tolvane")};
    case P::inputMonitoring:
        return {privacy, words("Input Monitoring")};
    }
    return {};
}

std::optional<QUrl> OnboardingPermissionFacts::settingsURL(OnboardingPermission permission)
{
    const QString security = words("x-apple.systempreferences:com.apple.preference.security?");
    QString text;
    switch (permission) {
    case P::accessibility:
        text = security + words("Privacy_Accessibility");
        break;
    case P::fullDiskAccess:
        text = security + words("Privacy_AllFiles");
        break;
    case P::screenRecording:
        text = security + words("Privacy_ScreenCapture");
        break;
    case P::calendars:
        text = security + words("Privacy_Calendars");
        break;
    case P::location:
        text = security + words("Privacy_LocationServices");
        break;
    case P::notifications:
        text = words("x-apple.systempreferences:com.apple.Notifications-Settings.extension?id=") +
               Platform::bundle().identifier().value_or(QString());
        break;
    case P::inputMonitoring:
        text = security + words("Privacy_ListenEvent");
        break;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool OnboardingPermissionFacts::asksInPlace(OnboardingPermission permission)
{
    return permission == P::calendars || permission == P::location ||
           permission == P::notifications;
}

// MARK: model

OnboardingPermissions& OnboardingPermissions::shared()
{
    static OnboardingPermissions permissions;
    return permissions;
}

void OnboardingPermissions::resetForTesting()
{
    OnboardingPermissionProbes::install(nullptr);
    OnboardingPermissionActions::install(nullptr);
    shared().statuses_.clear();
    shared().notificationStatus_ = Status::notDetermined;
}

OnboardingPermissions::Status OnboardingPermissions::status(OnboardingPermission permission) const
{
    return statuses_.value(permission, Status::notDetermined);
}

void OnboardingPermissions::setStatuses(const Statuses& statuses)
{
    if (statuses == statuses_)
        return;
    statuses_ = statuses;
    emit statusesChanged();
}

namespace {
Status grantedIf(bool yes)
{
    return yes ? Status::granted : Status::notGranted;
}

Status calendarStatus()
{
    switch (Platform::eventStore().authorizationStatus()) {
    case Platform::EventStoreAccess::notDetermined:
        return Status::notDetermined;
    case Platform::EventStoreAccess::fullAccess:
        return Status::granted;
    case Platform::EventStoreAccess::denied:
        break;
    }
    return Status::notGranted;
}

Status locationStatus()
{
    switch (Platform::location().authorizationStatus()) {
    case Platform::LocationAuthorization::notDetermined:
        return Status::notDetermined;
    case Platform::LocationAuthorization::authorized:
        return Status::granted;
    default:
        break;
    }
    return Status::notGranted;
}

// What `OnboardingPermissionActions::perform` puts on screen for the permission: the system's
// prompt, as the service that answers it says, else the settings page where there is one.
Platform::RequestShows shownBy(OnboardingPermission permission, bool undecided)
{
    switch (permission) {
    case P::accessibility:
        return Platform::permissions().accessibilityRequestShows();
    case P::calendars:
        if (undecided)
            return Platform::eventStore().fullAccessRequestShows();
        break;
    case P::location:
        if (undecided)
            return Platform::location().authorizationRequestShows();
        break;
    case P::notifications:
        if (undecided)
            return Platform::notifications().authorizationRequestShows();
        break;
    case P::fullDiskAccess:
    case P::screenRecording:
    case P::inputMonitoring:
        break;
    }
    return OnboardingPermissionFacts::hasSettingsPage(permission) ? Platform::RequestShows::window
                                                                  : Platform::RequestShows::nothing;
}
} // namespace

void OnboardingPermissions::refresh()
{
    if (const auto fixed = OnboardingPermissionProbes::current().fixedStatuses()) {
        setStatuses(*fixed);
        return;
    }
    Statuses probed;
    probed.insert(P::accessibility, grantedIf(Platform::permissions().isAccessibilityTrusted()));
    if (Platform::System::isGeneration27OrLater()) {
        // Reading the allow list is what "full disk access" comes down to here.
        probed.insert(P::fullDiskAccess,
                      grantedIf(Platform::menuBarAllowListStore().read().list.has_value()));
    }
    probed.insert(P::screenRecording, grantedIf(Platform::permissions().isScreenCaptureGranted()));
    probed.insert(P::calendars, calendarStatus());
    probed.insert(P::location, locationStatus());
    probed.insert(P::inputMonitoring,
                  grantedIf(Platform::permissions().isInputMonitoringGranted()));
    probed.insert(P::notifications, notificationStatus_);
    setStatuses(probed);

    QPointer<OnboardingPermissions> self(this);
    Platform::notifications().queryAuthorization([self](bool authorized) {
        // A hook set while the question was out wins over the late answer.
        if (!self || OnboardingPermissionProbes::current().fixedStatuses())
            return;
        self->notificationStatus_ = grantedIf(authorized);
        self->statuses_.insert(P::notifications, self->notificationStatus_);
        emit self->statusesChanged();
    });
}

void OnboardingPermissions::act(OnboardingPermission permission)
{
    const Status current = status(permission);
    if (current == Status::granted)
        return;
    const bool undecided = current == Status::notDetermined;
    SystemPrompt::stepAside(shownBy(permission, undecided));
    OnboardingPermissionActions::current().perform(permission,
                                                   undecided ? words("ask") : words("open"));
}

void OnboardingPermissionActions::perform(OnboardingPermission permission, const QString& action)
{
    if (AppStoreOverride::isOverridden())
        return;
    const bool undecided = action == words("ask");
    QPointer<OnboardingPermissions> self(&OnboardingPermissions::shared());
    switch (permission) {
    case P::accessibility:
        Permission::requestAccess();
        return;
    case P::calendars:
        if (undecided) {
            Platform::eventStore().requestFullAccess([self](bool, std::optional<QString>) {
                if (self)
                    self->refresh();
            });
            return;
        }
        break;
    case P::location:
        if (undecided) {
            Platform::location().requestAuthorization();
            return;
        }
        break;
    case P::notifications:
        if (undecided) {
            Platform::notifications().requestAuthorization([self](bool) {
                if (self)
                    self->refresh();
            });
            return;
        }
        break;
    case P::fullDiskAccess:
    case P::screenRecording:
    case P::inputMonitoring:
        break;
    }
    // Only a page this desktop really has: anything else would open nothing.
    if (OnboardingPermissionFacts::hasSettingsPage(permission))
        SystemPrompt::openSettings(OnboardingPermissionFacts::settingsURL(permission));
}
