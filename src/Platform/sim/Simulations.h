#pragma once

// In-process, deterministic stand-ins for every platform service: what tests, the offscreen
// platform and the self-check runs use when no real backend is there. Each one records what
// the app asked of it so a test can check it.

#include "Platform/Application.h"
#include "Platform/Bundle.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Notifications.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Sandbox.h"
#include "Platform/Screens.h"
#include "Platform/UserDefaults.h"
#include "Platform/sim/SimAppearance.h"
#include "Platform/sim/SimAudioOutput.h"
#include "Platform/sim/SimDragPasteboard.h"
#include "Platform/sim/SimEventStore.h"
#include "Platform/sim/SimFileMetadata.h"
#include "Platform/sim/SimFilePromises.h"
#include "Platform/sim/SimFolderEvents.h"
#include "Platform/sim/SimHotKeys.h"
#include "Platform/sim/SimHttp.h"
#include "Platform/sim/SimInputTap.h"
#include "Platform/sim/SimKeyEvents.h"
#include "Platform/sim/SimLaunchServices.h"
#include "Platform/sim/SimLocation.h"
#include "Platform/sim/SimMenuBarWorld.h"
#include "Platform/sim/SimPasteboard.h"
#include "Platform/sim/SimPlaceSearch.h"
#include "Platform/sim/SimPrivacyServices.h"
#include "Platform/sim/SimScreenshots.h"
#include "Platform/sim/SimSettingsServices.h"
#include "Platform/sim/SimStatusBar.h"
#include "Platform/sim/SimThumbnails.h"
#include "Platform/sim/SimWindowing.h"

#include <QHash>
#include <QJsonObject>
#include <QList>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace Platform::sim {

class SimBundle final : public Bundle {
public:
    std::optional<QString> identifierValue;
    QJsonObject infoValue;
    std::optional<QString> identifier() const override { return identifierValue; }
    QJsonObject info() const override { return infoValue; }
};

class SimProcess final : public ProcessInfo {
public:
    QStringList argumentList{QStringLiteral("tolvane")};
    QHash<QString, QString> environment;
    QString host = QStringLiteral("test-host");
    QString realHome = QStringLiteral("/home/tester");
    // $HOME as the simulated process started with it; none: unset.
    std::optional<QString> startHome;
    QByteArray standardError;
    QByteArray standardOutput;
    std::optional<int> exitStatus;
    bool lineBuffered = false;
    double cpu = 0;

    QStringList arguments() const override { return argumentList; }
    std::optional<QString> rawEnvironmentValue(const QString& name) const override
    {
        const auto it = environment.constFind(name);
        if (it == environment.constEnd())
            return std::nullopt;
        return *it;
    }
    void setEnvironmentValue(const QString& name, const QString& value) override
    {
        environment.insert(name, value);
    }
    QString hostName() const override { return host; }
    QString realHomeDirectory() const override { return realHome; }
    void writeStandardError(const QByteArray& text) override { standardError += text; }
    void writeStandardOutput(const QByteArray& text) override { standardOutput += text; }
    void setStandardOutputLineBuffered() override { lineBuffered = true; }
    double cpuSeconds() const override { return cpu; }
    void exit(int status) override
    {
        if (!exitStatus)
            exitStatus = status;
    }

protected:
    std::optional<QString> startingHome() const override { return startHome; }
};

class SimPaths final : public Paths {
public:
    explicit SimPaths(QString root = QStringLiteral("/home/tester")) : root_(std::move(root)) {}
    QString home() const override { return root_; }
    QString configHome() const override { return root_ + QStringLiteral("/.config"); }
    QString dataHome() const override { return root_ + QStringLiteral("/.local/share"); }
    QString cacheHome() const override { return root_ + QStringLiteral("/.cache"); }
    QString stateHome() const override { return root_ + QStringLiteral("/.local/state"); }
    QString tempDirectory() const override { return root_ + QStringLiteral("/tmp"); }
    void setRoot(const QString& root) { root_ = root; }

private:
    QString root_;
};

class MemoryUserDefaults final : public UserDefaults {
public:
    std::optional<QJsonValue> value(const QString& key) const override
    {
        const auto it = values.constFind(key);
        if (it == values.constEnd())
            return std::nullopt;
        return *it;
    }
    void setValue(const QString& key, const QJsonValue& v) override
    {
        ++writes;
        values.insert(key, v);
    }
    void remove(const QString& key) override
    {
        ++writes;
        values.remove(key);
    }
    QStringList keys() const override { return values.keys(); }
    void synchronize() override {}

    QJsonObject values;
    int writes = 0;
};

class MemoryUserDefaultsStore final : public UserDefaultsStore {
public:
    UserDefaults& standard() override { return standardSuite; }
    UserDefaults& suite(const QString& name) override { return suites[name]; }
    void removeSuite(const QString& name) override { suites.erase(name); }
    void synchronize() override {}
    MemoryUserDefaults standardSuite;
    std::map<QString, MemoryUserDefaults> suites;
};

class SimClock final : public Clock {
public:
    QDateTime nowValue = QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
    QDateTime now() const override { return nowValue; }
    // Set, the monotonic clock goes its own way, so a test can set the wall clock under it;
    // unset, it follows `nowValue`.
    std::optional<qint64> monotonicValue;
    qint64 monotonicMilliseconds() const override
    {
        return monotonicValue ? *monotonicValue : Clock::monotonicMilliseconds();
    }
};

class CapturedLog final : public Log {
public:
    struct Entry {
        Level level;
        QString category;
        QString message;
    };
    QList<Entry> entries;
    // Runs as each line is written, before its writer goes on: a test acts at that moment.
    std::function<void(const Entry&)> onWrite;
    void write(Level level, const QString& category, const QString& message) override
    {
        const Entry entry{level, category, message};
        entries.append(entry);
        if (onWrite)
            onWrite(entry);
    }
    QStringList messages(const QString& category) const
    {
        QStringList result;
        for (const auto& e : entries) {
            if (e.category == category)
                result << e.message;
        }
        return result;
    }
};

class SimApplication final : public Application {
    Q_OBJECT
public:
    ActivationPolicy policy = ActivationPolicy::accessory;
    bool policyWasSet = false;
    int activations = 0;
    bool runningInstance = false;
    bool listening = false;
    int quits = 0;

    ActivationPolicy activationPolicy() const override { return policy; }
    void setActivationPolicy(ActivationPolicy p) override
    {
        policy = p;
        policyWasSet = true;
    }
    void activate() override { ++activations; }
    int activationCount() const override { return activations; }
    bool handOffToRunningInstance() override { return runningInstance; }
    bool listenForReopen() override { return listening = true; }
    void quit() override { ++quits; }
};

class RecordedNotifications final : public Notifications {
public:
    Authorization state = Authorization::authorized;
    QList<Request> posted;
    int authorizationRequests = 0;
    Authorization authorization() const override { return state; }
    void requestAuthorization(std::function<void(bool)> done) override
    {
        ++authorizationRequests;
        if (done)
            done(mayPost());
    }
    // A prompt shows while the user has not decided, as where the system asks.
    RequestShows authorizationRequestShows() const override
    {
        return state == Authorization::notDetermined ? RequestShows::window : RequestShows::nothing;
    }
    void post(const Request& request) override { posted.append(request); }
    // Answers every query on the next turn of the event loop with `serverAnswers`, or, while
    // `holdsQueries` is set, keeps them until `answerHeldQueries`.
    bool serverAnswers = true;
    bool holdsQueries = false;
    int queries = 0;
    QList<std::function<void(bool)>> heldQueries;
    void queryAuthorization(std::function<void(bool)> done) override;
    void answerHeldQueries(bool authorized);
};

class SimScreens final : public Screens {
public:
    QList<Screen> list{{QStringLiteral("sim"), {0, 0, 1440, 900}, {0, 0, 1440, 876}, 1.0}};
    ScreenPoint pointer{720, 450};
    QList<Screen> screens() const override { return list; }
    ScreenPoint pointerLocation() const override { return pointer; }
    QRectF primaryQtGeometry() const override
    {
        if (list.isEmpty())
            return {};
        const auto& f = list.first().frame;
        return {0, 0, f.width, f.height};
    }
};

// Pretends to confine: after `apply`, opening a denied path answers EACCES. Paths that do not
// exist answer ENOENT; everything else opens for real.
class SimSandbox final : public Sandbox {
public:
    std::optional<Profile> applied;
    std::optional<QString> failure; // makes `apply` fail with this text
    bool enforcesDenials = true;    // false: the profile is taken but nothing is refused
    std::optional<QString> apply(const Profile& profile) override;
    // Answers as a process confined by `profile` would; `probed` keeps the last one asked.
    std::variant<int, QString> probe(const Profile& profile, const QString& path) const override;
    mutable std::optional<Profile> probed;
    int openReadOnly(const QString& path) const override;
    int stat(const QString& path) const override;
    bool restrictsMetadata() const override { return true; }

private:
    bool isDenied(const QString& path) const;
};

// Every simulation, installed; the pointers stay valid until the next install or uninstall.
struct Installed {
    SimBundle* bundle;
    SimProcess* process;
    SimPaths* paths;
    MemoryUserDefaultsStore* defaults;
    SimClock* clock;
    CapturedLog* log;
    SimApplication* application;
    RecordedNotifications* notifications;
    SimScreens* screens;
    SimSandbox* sandbox;
    SimPanelWindows* panelWindows;
    SimWindowList* windowList;
    SimSpaces* spaces;
    SimDisplaySleep* displaySleep;
    SimPointer* pointer;
    SimStatusBar* statusBar;
    SimWorkspace* workspace;
    SimLaunchAtLogin* launchAtLogin;
    SimSettingsPanes* settingsPanes;
    SimPermissions* permissions;
    SimColorPicker* colorPicker;
    SimAppearance* appearance;
    SimSymbols* symbols;
    SimHotKeys* hotKeys;
    SimInputTap* inputTap;
    SimPasteboard* pasteboard;
    RecordingAudioOutput* audioOutput;
    SimHttp* http;
    SimSound* sound;
    SimAuthentication* authentication;
    SimSessionEvents* sessionEvents;
    SimEventStore* eventStore;
    SimPlaceSearch* placeSearch;
    SimDragPasteboard* dragPasteboard;
    SimFilePromises* filePromises;
    SimThumbnails* thumbnails;
    SimMovieWriter* movieWriter;
    SimLocation* location;
    SimKeyEvents* keyEvents;
    SimActiveApps* activeApps;
    SimMenuBarAllowListStore* menuBarAllowListStore;
    SimMenuBarWorld* menuBarItems;

    SimFileMetadata* fileMetadata;
    SimFolderEvents* folderEvents;
    SimScreenshots* screenshots;

    SimApplications* applications;
    SimCloudFolders* cloudFolders;
    SimRecentFiles* recentFiles;
};
Installed installSimulations();

} // namespace Platform::sim
