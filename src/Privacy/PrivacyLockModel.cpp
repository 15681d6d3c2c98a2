#include "Privacy/PrivacyLockModel.h"

#include "AppSupport/LaunchLog.h"
#include "Platform/Authentication.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/SessionEvents.h"
#include "Privacy/PrivacyPreferencesStore.h"

#include <QPointer>

#include <limits>

namespace {
const QString category = QStringLiteral("privacy");

QDateTime now()
{
    return Platform::clock().now();
}
} // namespace

PrivacyLockModel::PrivacyLockModel(QObject* parent) : QObject(parent)
{
    LaunchLog::record(QStringLiteral("PrivacyLockModel.init"));
    expiry_.setSingleShot(true);
    expiry_.setTimerType(Qt::PreciseTimer);
    connect(&expiry_, &QTimer::timeout, this, &PrivacyLockModel::tick);

    const auto loaded = PrivacyPreferencesStore::load();
    preferences_ = loaded.preferences;
    if (loaded.status == PrivacyPreferencesStore::LoadStatus::unreadable) {
        // A file we cannot read may have held locks the user wants: keep the content locked
        // rather than open it silently, and write that down, so that the next launch does not
        // start unlocked. (The bad file is aside already; one that could not move stays, and
        // the write then leaves it alone.)
        preferences_.clipboardLockEnabled = true;
        preferences_.kavoListLockEnabled = true;
        save();
        Platform::log().warning(
            category, loaded.movedAsidePath.isEmpty()
                          ? QStringLiteral("Privacy.json is unreadable and could not be moved "
                                           "aside; both locks are on until set again")
                          : QStringLiteral("Privacy.json is unreadable, moved aside to %1; both "
                                           "locks are on until set again")
                                .arg(loaded.movedAsidePath));
    }
    observeSleepAndScreenLock();
}

QString PrivacyLockModel::displayName(OwnModule module)
{
    switch (module) {
    case OwnModule::clipboard:
        return QStringLiteral("Clipboard");
    case OwnModule::kavoList:
        return QStringLiteral("Kavo List");
    default:
        return OwnModules::rawValue(module);
    }
}

void PrivacyLockModel::setClipboardLockEnabled(bool on)
{
    const bool differs = preferences_.clipboardLockEnabled != on;
    preferences_.clipboardLockEnabled = on;
    save();
    if (differs)
        emit changed();
}

void PrivacyLockModel::setKavoListLockEnabled(bool on)
{
    const bool differs = preferences_.kavoListLockEnabled != on;
    preferences_.kavoListLockEnabled = on;
    save();
    if (differs)
        emit changed();
}

void PrivacyLockModel::setUnlockPolicy(const UnlockPolicy& policy)
{
    const bool differs = !(preferences_.unlockPolicy == policy);
    preferences_.unlockPolicy = policy;
    save();
    armExpiry();
    if (differs)
        emit changed();
}

bool PrivacyLockModel::isLockEnabled(OwnModule module) const
{
    switch (module) {
    case OwnModule::clipboard:
        return preferences_.clipboardLockEnabled;
    case OwnModule::kavoList:
        return preferences_.kavoListLockEnabled;
    default:
        return false;
    }
}

void PrivacyLockModel::setLockEnabled(OwnModule module, bool on)
{
    if (module == OwnModule::clipboard)
        setClipboardLockEnabled(on);
    else if (module == OwnModule::kavoList)
        setKavoListLockEnabled(on);
}

bool PrivacyLockModel::isWeaker(const UnlockPolicy& candidate, const UnlockPolicy& current)
{
    // How long an unlock may last, longest last: a set time, then until sleep, then until quit.
    const auto reach = [](const UnlockPolicy& policy) -> qint64 {
        switch (policy.kind) {
        case UnlockPolicy::Kind::timed:
            return policy.minutes;
        case UnlockPolicy::Kind::untilSleep:
            return qint64(std::numeric_limits<int>::max()) + 1;
        case UnlockPolicy::Kind::untilQuit:
            return qint64(std::numeric_limits<int>::max()) + 2;
        }
        return 0;
    };
    return reach(candidate) > reach(current);
}

void PrivacyLockModel::requestLockEnabled(OwnModule module, bool on, std::function<void(bool)> done)
{
    if (on || !isLockEnabled(module)) {
        setLockEnabled(module, on);
        if (done)
            done(true);
        return;
    }
    QPointer<PrivacyLockModel> self(this);
    authenticate(QStringLiteral("Turn Off the Password for ") + displayName(module),
                 [self, module, done = std::move(done)](bool success) {
                     if (self && success)
                         self->setLockEnabled(module, false);
                     if (done)
                         done(self && success);
                 });
}

void PrivacyLockModel::requestClear(OwnModule module, std::function<void(bool)> done)
{
    // The lock guards wiping as it guards reading: whoever may not see the history may not
    // empty it either.
    if (isUnlocked(module)) {
        done(true);
        return;
    }
    QPointer<PrivacyLockModel> self(this);
    authenticate(QStringLiteral("Clear the ") + displayName(module) + QStringLiteral(" History"),
                 [self, done = std::move(done)](bool success) { done(self && success); });
}

void PrivacyLockModel::requestUnlockPolicy(const UnlockPolicy& policy,
                                           std::function<void(bool)> done)
{
    const bool guarded = preferences_.clipboardLockEnabled || preferences_.kavoListLockEnabled;
    if (!guarded || !isWeaker(policy, preferences_.unlockPolicy)) {
        setUnlockPolicy(policy);
        if (done)
            done(true);
        return;
    }
    QPointer<PrivacyLockModel> self(this);
    authenticate(QStringLiteral("Stay Unlocked Longer"),
                 [self, policy, done = std::move(done)](bool success) {
                     if (self && success)
                         self->setUnlockPolicy(policy);
                     if (done)
                         done(self && success);
                 });
}

bool PrivacyLockModel::isUnlocked(OwnModule module) const
{
    if (!isLockEnabled(module))
        return true;
    if (!unlockedAt_)
        return false;
    const UnlockPolicy& policy = preferences_.unlockPolicy;
    if (!policy.isTimed())
        return true;
    const double elapsed = double(unlockedAt_->msecsTo(now())) / 1000.0;
    return elapsed < double(policy.minutes) * 60.0;
}

void PrivacyLockModel::authenticate(const QString& reason, std::function<void(bool)> done)
{
    waiting_.append(std::move(done));
    if (waiting_.size() > 1)
        return; // the open request answers this one too
    if (authenticateOverrideForTesting) {
        finishAuthentication(authenticateOverrideForTesting());
        return;
    }
    QPointer<PrivacyLockModel> self(this);
    Platform::authentication().authenticate(
        reason, [self](const Platform::Authentication::Answer& answer) {
            if (!self)
                return;
            using Outcome = Platform::Authentication::Outcome;
            if (answer.outcome == Outcome::unavailable)
                Platform::log().info(category,
                                     QStringLiteral("authenticate refused: device owner "
                                                    "authentication unavailable, error=%1")
                                         .arg(answer.detail));
            else if (answer.outcome == Outcome::failure)
                Platform::log().info(category,
                                     QStringLiteral("authenticate failed: %1").arg(answer.detail));
            self->finishAuthentication(answer.outcome == Outcome::success);
        });
}

void PrivacyLockModel::finishAuthentication(bool success)
{
    if (success)
        setUnlockedAt(now());
    const auto waiting = std::exchange(waiting_, {});
    for (const auto& done : waiting) {
        if (done)
            done(success);
    }
}

void PrivacyLockModel::lockNow()
{
    setUnlockedAt(std::nullopt);
}

void PrivacyLockModel::tick()
{
    const UnlockPolicy& policy = preferences_.unlockPolicy;
    if (!unlockedAt_ || !policy.isTimed())
        return;
    if (unlockedAt_->msecsTo(now()) >= qint64(policy.minutes) * 60 * 1000)
        setUnlockedAt(std::nullopt);
    else
        armExpiry();
}

void PrivacyLockModel::setUnlockedAt(std::optional<QDateTime> at)
{
    const bool differs = unlockedAt_ != at;
    unlockedAt_ = std::move(at);
    armExpiry();
    if (differs)
        emit changed();
}

void PrivacyLockModel::armExpiry()
{
    const UnlockPolicy& policy = preferences_.unlockPolicy;
    if (!unlockedAt_ || !policy.isTimed()) {
        expiry_.stop();
        return;
    }
    const qint64 remaining = qint64(policy.minutes) * 60 * 1000 - unlockedAt_->msecsTo(now());
    expiry_.start(int(std::clamp<qint64>(remaining, 0, std::numeric_limits<int>::max())));
}

void PrivacyLockModel::save()
{
    PrivacyPreferencesStore::save(preferences_);
}

void PrivacyLockModel::observeSleepAndScreenLock()
{
    LaunchLog::record(QStringLiteral("PrivacyLockModel.observeSleepAndScreenLock"));
    auto& events = Platform::sessionEvents();
    connect(&events, &Platform::SessionEvents::willSleep, this,
            &PrivacyLockModel::relockOnSessionEvent);
    connect(&events, &Platform::SessionEvents::screenLocked, this,
            &PrivacyLockModel::relockOnSessionEvent);
    events.start();
}

void PrivacyLockModel::relockOnSessionEvent()
{
    if (preferences_.unlockPolicy.kind != UnlockPolicy::Kind::untilQuit)
        setUnlockedAt(std::nullopt);
}
