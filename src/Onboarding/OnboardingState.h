#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace Platform {
class UserDefaults;
}

// Whether the user has been through the welcome setup and which tour chapter they looked at
// last, kept in the identity's defaults under the "onboarding." keys; and the one decision per
// install of whether a launch is a new user's first or an existing user's upgrade. The app
// delegate notes each launch; the onboarding controller and its views write the status and the
// chapter. Main thread only.
class OnboardingState final : public QObject {
    Q_OBJECT
public:
    enum class WelcomeStatus { notSeen, completed, skipped, existingUser };
    static QString rawValue(WelcomeStatus status);
    static std::optional<WelcomeStatus> fromRawValue(const QString& raw);

    static inline const QString statusKey = QStringLiteral("onboarding.welcome.status");
    static inline const QString dateKey = QStringLiteral("onboarding.welcome.date");
    static inline const QString lastChapterKey = QStringLiteral("onboarding.tour.lastChapter");

    // Reads the stored status (notSeen when missing or unknown) and chapter; writes nothing.
    explicit OnboardingState(Platform::UserDefaults& defaults);

    // The one state over the standard defaults of the installed platform.
    static OnboardingState& shared();

    WelcomeStatus welcomeStatus() const { return status_; }
    int lastTourChapter() const { return lastTourChapter_; }
    // Writes the key every time; tells observers only of a change.
    void setLastTourChapter(int chapter);

    // The one writer of the status: stores its name and the moment, also when unchanged.
    void set(WelcomeStatus status);
    // Skipped, unless the welcome was finished.
    void skipWelcome();
    // Stores a first decision when none is stored yet (a known name or not).
    void noteLaunch(bool hadPriorInstall);

    // The launch decision of the shipping app and prototype launches, with its
    // "ONBOARDING launch: …" line; nothing at all in the self-check runs.
    static void noteLaunch();
    // Settings of the app's own (keys outside "onboarding.", "NS", "Apple", "com.apple") or a
    // store or JSON file directly in the data directory mean an earlier install.
    static bool detectPriorInstall(const QStringList& domainKeys,
                                   const std::optional<QString>& dataDirectory);

signals:
    void welcomeStatusChanged();
    void lastTourChapterChanged();

private:
    Platform::UserDefaults& defaults_;
    WelcomeStatus status_ = WelcomeStatus::notSeen;
    int lastTourChapter_ = 0;
};
