#pragma once

#include "Platform/Http.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

// What the update feed announces: the newest version and the page where a person gets it.
// The feed is a small JSON object, {"version": "1.4.2", "link": "https://…"}; the version is
// dotted numbers, the link an https URL.
struct UpdateRelease {
    QString version;
    QUrl link;
    friend bool operator==(const UpdateRelease&, const UpdateRelease&) = default;
};

struct UpdateCheckResult {
    enum class Outcome { upToDate, newerVersion, failed };
    Outcome outcome = Outcome::failed;
    // The feed's release, when it could be read.
    std::optional<UpdateRelease> release;
    // Why a check failed; empty otherwise.
    QString failure;
    bool userInitiated = false;
};

// Checks the configured feed once a day and on request, and tells the user of a newer version
// with a link to its page: a notification after a background check, a small window after a
// check the user asked for. It never downloads or runs anything (decision 10). Made by
// `Updates::start()` only; main thread only.
class UpdateController final : public QObject {
    Q_OBJECT
public:
    static constexpr int firstCheckDelayMilliseconds = 60'000;
    static constexpr int checkIntervalMilliseconds = 24 * 3600 * 1000;
    static constexpr qint64 maxFeedBytes = 64 * 1024;
    static constexpr int transferTimeoutMilliseconds = 30'000;
    static inline const QString automaticChecksKey = QStringLiteral("updates.automaticChecks");

    explicit UpdateController(QObject* parent = nullptr);
    ~UpdateController() override;

    // The user's option (on by default): background checks at all.
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool checks);

    // One check now. A check already running finishes for both requests.
    void check(bool userInitiated);
    bool isChecking() const { return checking_; }
    // A background check is due (the next daily one, or the first after launch).
    bool hasScheduledCheck() const { return timer_.isActive(); }
    const std::optional<UpdateCheckResult>& lastResult() const { return lastResult_; }
    int requestsMade() const { return requestsMade_; }
    // The window of the last check the user asked for, while it is open.
    QWidget* alertWindow() const { return alert_.data(); }

signals:
    void checkFinished(const UpdateCheckResult& result);

private:
    void scheduleBackgroundChecks();
    void replyFinished(const Platform::HttpResponse& response);
    void finish(UpdateCheckResult result);
    void announce(const UpdateCheckResult& result);
    void showAlert(const UpdateCheckResult& result);

    bool checking_ = false;
    bool userInitiated_ = false;
    QTimer timer_;
    std::optional<UpdateCheckResult> lastResult_;
    int requestsMade_ = 0;
    QPointer<QWidget> alert_;
};

// The app's update hook. It decides whether the checks run at all (a feed is configured and
// the run is neither a test-isolation run, nor a development build, nor a prototype launch),
// starts them once at launch and offers the check that "Check for Updates…" commands call.
class Updates final : public QObject {
    Q_OBJECT
public:
    static inline const QString feedKey = QStringLiteral("UpdateFeedURL");

    static Updates& shared();
    static void resetSharedForTesting();

    // The information list names an update feed ("UpdateFeedURL", a text that is not empty).
    static bool feedConfigured();
    // Whether the checks may run in this kind of run at all.
    static bool mayRun();
    // The configured feed when it is fit to fetch: https, or plain http to this machine only
    // (the loopback test server). None otherwise.
    static std::optional<QUrl> feedURL();
    // This build's version.
    static QString currentVersion();
    // Dotted numbers compared part by part ("1.10" is newer than "1.9", "1.2" equals "1.2.0");
    // none when either is not a version.
    static std::optional<int> compareVersions(const QString& a, const QString& b);
    // The feed's release; none when the document is not a feed.
    static std::optional<UpdateRelease> parseFeed(const QByteArray& document);

    // Makes the controller when the conditions hold; later calls do nothing.
    void start();
    // The user asked: the panels step aside, the app comes forward, then the check runs.
    // Nothing at all before `start()` made the controller.
    void checkForUpdates();
    bool isStarted() const { return controller_ != nullptr; }
    UpdateController* controller() const { return controller_.get(); }

private:
    Updates() = default;
    std::unique_ptr<UpdateController> controller_;
};
