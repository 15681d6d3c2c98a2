// The privacy lock's part of the model self-test, and the proof that completion handlers the
// app hands to system services may be called on another thread: the ones that update the
// app bring their update back to the main thread.

#include "AppSupport/BackgroundCallbacks.h"
#include "AppSupport/CheckWaits.h"
#include "Floating/StatusItems/OwnModule.h"
#include "Privacy/PrivacyLockModel.h"
#include "SelfCheck/SelfTest.h"

#include <QBuffer>
#include <QImage>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace SelfTest {

namespace {

// The longest a callback may take to come back; a slow one fails its check, never hangs.
constexpr int hopLimitMilliseconds = 2000;

bool authenticate(PrivacyLockModel& privacy)
{
    auto answer = std::make_shared<std::optional<bool>>();
    privacy.authenticate(QStringLiteral("test"), [answer](bool ok) { *answer = ok; });
    CheckWaits::until([answer] { return answer->has_value(); }, hopLimitMilliseconds);
    return answer->value_or(false);
}

// Runs `work` on a worker thread and lets the event loop turn until it returned.
// Runs `work` on a pool thread and waits for it; false when it had not returned within the
// wait, so a check of a call that hangs fails instead of passing on what was never done.
bool offMain(std::function<void()> work)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    QThreadPool::globalInstance()->start([work = std::move(work), done] {
        work();
        done->store(true);
    });
    CheckWaits::until([done] { return done->load(); }, 60'000, 5);
    return done->load();
}

bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

QByteArray tealPNG()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(QColor(0x30, 0xB0, 0xC7));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? buffer.data() : QByteArray();
}

} // namespace

void testPrivacy(Report& report, PrivacyLockModel& privacy)
{
    report.check(QStringLiteral("locking is off by default for both modules"),
                 !privacy.clipboardLockEnabled() && !privacy.kavoListLockEnabled());
    report.check(QStringLiteral("an unlocked module reports unlocked with no prior authentication"),
                 privacy.isUnlocked(OwnModule::clipboard));
    privacy.setClipboardLockEnabled(true);
    report.check(QStringLiteral("turning on a module's lock is reflected on the model"),
                 privacy.clipboardLockEnabled());
    report.check(QStringLiteral("a freshly locked module is not unlocked"),
                 !privacy.isUnlocked(OwnModule::clipboard));
    report.check(QStringLiteral("locking Clipboard leaves Kavo List unaffected"),
                 privacy.isUnlocked(OwnModule::kavoList));

    privacy.authenticateOverrideForTesting = [] { return false; };
    const bool refused = authenticate(privacy);
    report.check(QStringLiteral("a failed authentication does not unlock"),
                 !refused && !privacy.isUnlocked(OwnModule::clipboard));
    privacy.authenticateOverrideForTesting = [] { return true; };
    const bool accepted = authenticate(privacy);
    report.check(QStringLiteral("a successful authentication unlocks every locked module"),
                 accepted && privacy.isUnlocked(OwnModule::clipboard));
    privacy.lockNow();
    report.check(QStringLiteral("lockNow locks again immediately"),
                 !privacy.isUnlocked(OwnModule::clipboard));
    privacy.setUnlockPolicy(UnlockPolicy::timed(0));
    authenticate(privacy);
    report.check(QStringLiteral("a timed unlock with no time left is already expired"),
                 !privacy.isUnlocked(OwnModule::clipboard));

    privacy.setUnlockPolicy(UnlockPolicy::untilQuit());
    privacy.setClipboardLockEnabled(false);
    privacy.authenticateOverrideForTesting = nullptr;
}

void testBackgroundCallbacks(Report& report, const std::function<int()>& presentNotification)
{
    auto presentation = std::make_shared<std::atomic<int>>(-1);
    offMain([presentation, presentNotification] {
        presentation->store(presentNotification ? presentNotification() : -1);
    });
    report.check(QStringLiteral("a notification's presentation is answered off the main thread "
                                "(Timer alert while in front)"),
                 presentation->load() == 16 + 8 + 2);

    const bool answered =
        offMain([] { BackgroundCallbacks::ignoreAuthorization(true, std::nullopt); });
    report.check(QStringLiteral("Timer's notification-permission answer arrives off the main "
                                "thread without trouble"),
                 answered);

    auto ranOnMain = std::make_shared<Box<std::optional<bool>>>();
    const auto answer =
        BackgroundCallbacks::onMain([ranOnMain] { ranOnMain->value = onMainThread(); });
    offMain([answer] { answer(true, std::nullopt); });
    CheckWaits::until([ranOnMain] { return ranOnMain->value.has_value(); }, hopLimitMilliseconds);
    report.check(QStringLiteral("onboarding's notification-permission answer, off the main thread, "
                                "runs its update on the main thread"),
                 ranOnMain->value == true);

    const QByteArray png = tealPNG();
    auto dropped = std::make_shared<Box<std::optional<std::pair<QByteArray, bool>>>>();
    const auto loaded = BackgroundCallbacks::loadedData(
        [dropped](QByteArray data) { dropped->value = std::make_pair(data, onMainThread()); });
    // A dropped picture's provider answers on a thread of its own choosing.
    QThreadPool::globalInstance()->start([loaded, png] { loaded(png, std::nullopt); });
    CheckWaits::until([dropped] { return dropped->value.has_value(); }, hopLimitMilliseconds);
    report.check(QStringLiteral("a dropped picture loads (NSItemProvider calls back on its own "
                                "queue) and is applied on the main thread"),
                 dropped->value && dropped->value->first == png && dropped->value->second,
                 [dropped] {
                     if (!dropped->value)
                         return QStringLiteral("nil");
                     return dropped->value->second ? QStringLiteral("Optional(true)")
                                                   : QStringLiteral("Optional(false)");
                 });
}

} // namespace SelfTest
