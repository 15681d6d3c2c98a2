#include "Onboarding/OnboardingState.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/RunKinds.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/UserDefaults.h"

#include <QDir>

#include <memory>

namespace {
// Seconds between the Unix epoch and 1 January 2001 00:00 UTC, the stored dates' origin.
constexpr double referenceOffset = 978307200.0;

const QStringList& statusNames()
{
    static const QStringList names{QStringLiteral("notSeen"), QStringLiteral("completed"),
                                   QStringLiteral("skipped"), QStringLiteral("existingUser")};
    return names;
}
} // namespace

QString OnboardingState::rawValue(WelcomeStatus status)
{
    return statusNames().value(int(status));
}

std::optional<OnboardingState::WelcomeStatus> OnboardingState::fromRawValue(const QString& raw)
{
    const int index = statusNames().indexOf(raw);
    if (index < 0)
        return std::nullopt;
    return WelcomeStatus(index);
}

OnboardingState::OnboardingState(Platform::UserDefaults& defaults) : defaults_(defaults)
{
    if (const auto stored = defaults_.string(statusKey))
        status_ = fromRawValue(*stored).value_or(WelcomeStatus::notSeen);
    lastTourChapter_ = int(defaults_.integer(lastChapterKey));
}

OnboardingState& OnboardingState::shared()
{
    // Built over the installed defaults; a test that installs a new platform gets a new state.
    static std::unique_ptr<OnboardingState> state;
    auto& defaults = Platform::userDefaults();
    if (!state || &state->defaults_ != &defaults)
        state = std::make_unique<OnboardingState>(defaults);
    return *state;
}

void OnboardingState::setLastTourChapter(int chapter)
{
    defaults_.setInteger(lastChapterKey, chapter);
    if (chapter == lastTourChapter_)
        return;
    lastTourChapter_ = chapter;
    emit lastTourChapterChanged();
}

void OnboardingState::set(WelcomeStatus status)
{
    const bool changed = status != status_;
    status_ = status;
    defaults_.setString(statusKey, rawValue(status));
    defaults_.setDouble(dateKey,
                        Platform::clock().now().toMSecsSinceEpoch() / 1000.0 - referenceOffset);
    // How the user left the welcome must survive a quit that follows at once.
    defaults_.synchronize();
    if (changed)
        emit welcomeStatusChanged();
}

void OnboardingState::skipWelcome()
{
    if (status_ != WelcomeStatus::completed)
        set(WelcomeStatus::skipped);
}

void OnboardingState::noteLaunch(bool hadPriorInstall)
{
    // Any text stored counts as a decision, even one this version cannot read.
    if (defaults_.string(statusKey))
        return;
    set(hadPriorInstall ? WelcomeStatus::existingUser : WelcomeStatus::notSeen);
}

void OnboardingState::noteLaunch()
{
    // The launch log keeps the order of the start-up steps.
    Platform::log().debug(QStringLiteral("launch"), QStringLiteral("OnboardingState.noteLaunch"));
    auto& process = Platform::process();
    if (!RunKinds::hasFloatingTools())
        return;
    if (process.hasArgument(QStringLiteral("--floating-selftest")))
        return;
    if (process.hasArgument(QStringLiteral("--onboarding-simulate-new-install"))) {
        shared().set(WelcomeStatus::notSeen);
        process.writeStandardError("ONBOARDING launch: welcome notSeen (simulated new install)\n");
        return;
    }
    // Not created here: a missing folder simply holds nothing.
    const QString data = DataDirectory::location();
    const bool prior = detectPriorInstall(Platform::userDefaults().keys(), data);
    shared().noteLaunch(prior);
    process.writeStandardError("ONBOARDING launch: welcome " +
                               rawValue(shared().welcomeStatus()).toUtf8() + "\n");
}

bool OnboardingState::detectPriorInstall(const QStringList& domainKeys,
                                         const std::optional<QString>& dataDirectory)
{
    static const QStringList foreign{QStringLiteral("onboarding."), QStringLiteral("NS"),
                                     QStringLiteral("Apple"), QStringLiteral("com.apple")};
    for (const QString& key : domainKeys) {
        const bool theirs = std::any_of(foreign.begin(), foreign.end(), [&](const QString& p) {
            return key.startsWith(p, Qt::CaseSensitive);
        });
        if (!theirs)
            return true;
    }
    if (!dataDirectory)
        return false;
    // An unreadable or missing folder lists nothing, which is what it counts as.
    const QStringList names =
        QDir(*dataDirectory)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(names.begin(), names.end(), [](const QString& name) {
        return name.endsWith(QStringLiteral(".store")) || name.endsWith(QStringLiteral(".json"));
    });
}
