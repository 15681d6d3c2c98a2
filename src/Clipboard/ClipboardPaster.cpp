#include "Clipboard/ClipboardPaster.h"

#include "AppSupport/LaunchLog.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Platform/KeyEvents.h"
#include "Platform/KeyboardFocus.h"
#include "Platform/Log.h"
#include "Platform/Pasteboard.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <memory>

void ClipboardPasteWaits::wait(int milliseconds, std::function<void()> then)
{
    QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(then));
}

namespace ClipboardPaster {

namespace {

struct State {
    bool tracking = false;
    std::optional<Platform::ActiveApps::App> lastOtherApp;
    QMetaObject::Connection observer;
};

State& state()
{
    static State s;
    return s;
}

// The remaining checks of the hand-back: a check passes at once when we no longer hold the
// keyboard and waits a little while we still do.
void checkKeyboardGone(int checksLeft, std::function<void()> then)
{
    if (checksLeft == 0) {
        wait(handBackSettleMilliseconds, std::move(then));
        return;
    }
    if (!Platform::activeApps().ownsKeyboard()) {
        checkKeyboardGone(checksLeft - 1, std::move(then));
        return;
    }
    wait(handBackCheckMilliseconds, [checksLeft, then = std::move(then)]() mutable {
        checkKeyboardGone(checksLeft - 1, std::move(then));
    });
}

// Gives the keyboard back to the app the user was typing in, when one of our panels has it, or
// when nobody has it: on X11 a panel that closed while it had the keyboard may leave no window
// active at all.
void returnKeyboardToFrontApp(std::function<void()> then)
{
    auto& apps = Platform::activeApps();
    if (!apps.ownsKeyboard() && apps.frontmost()) {
        then();
        return;
    }
    auto target = apps.frontmost();
    if (!target || target->isOwn)
        target = state().lastOtherApp;
    if (!target || !apps.isRunning(*target)) {
        then();
        return;
    }
    apps.activate(*target);
    checkKeyboardGone(handBackChecks, std::move(then));
}

} // namespace

void wait(int milliseconds, std::function<void()> then)
{
    ClipboardPasteWaits::current().wait(milliseconds, std::move(then));
}

void startTrackingOtherApps()
{
    LaunchLog::record(QStringLiteral("ClipboardPaster.startTrackingOtherApps"));
    auto& s = state();
    if (s.tracking)
        return;
    s.tracking = true;
    auto& apps = Platform::activeApps();
    if (const auto front = apps.frontmost(); front && !front->isOwn)
        s.lastOtherApp = front;
    s.observer = QObject::connect(&apps, &Platform::ActiveApps::activated, &apps,
                                  [](const Platform::ActiveApps::App& app) {
                                      if (!app.isOwn)
                                          state().lastOtherApp = app;
                                  });
    apps.startWatching();
}

std::optional<Platform::ActiveApps::App> lastOtherApp()
{
    return state().lastOtherApp;
}

void handKeyboardBack(std::function<void()> then)
{
    returnKeyboardToFrontApp(std::move(then));
}

void pasteAtCursor()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] { pasteAtCursorAwaiting({}); });
}

void pasteAtCursorAwaiting(std::function<void()> done)
{
    const auto finish = [done] {
        if (done)
            done();
    };
    if (!Platform::permissions().isAccessibilityTrusted()) {
        finish();
        return;
    }
    returnKeyboardToFrontApp(
        [finish] { wait(beforeKeysMilliseconds, [finish] { postPasteKeys(finish); }); });
}

bool shouldSendAgain(bool sent, std::optional<bool> targetHeldKeyboard, int tries)
{
    return tries < 2 && (!sent || targetHeldKeyboard == false);
}

namespace {

struct PasteRun {
    std::optional<Platform::ActiveApps::App> target;
    std::function<void()> then;
    int tries = 0;
};

std::optional<bool> targetHoldsKeyboard(const PasteRun& run)
{
    if (!run.target)
        return std::nullopt;
    return Platform::KeyboardFocus::current().isIn(run.target->window);
}

void sendPasteKeys(std::shared_ptr<PasteRun> run);

// Waits until the target holds the keyboard, asking it to take it at the first check that
// finds it elsewhere; after the last check the keys go anyway.
void awaitTargetFocus(std::shared_ptr<PasteRun> run, int checksLeft, bool asked)
{
    if (targetHoldsKeyboard(*run) != false) {
        sendPasteKeys(std::move(run));
        return;
    }
    if (checksLeft == 0) {
        Platform::log().info(QStringLiteral("clipboard"),
                             QStringLiteral("The paste target did not take the keyboard in "
                                            "time; the keys go to whatever holds it"));
        sendPasteKeys(std::move(run));
        return;
    }
    if (!asked) {
        // Another window took the keyboard between the hand-back and now: the keys would land
        // there.
        Platform::log().info(QStringLiteral("clipboard"),
                             QStringLiteral("The paste target does not hold the keyboard; it is "
                                            "asked to take it before the keys go"));
        Platform::activeApps().activate(*run->target);
    }
    wait(focusCheckMilliseconds, [run = std::move(run), checksLeft]() mutable {
        awaitTargetFocus(std::move(run), checksLeft - 1, true);
    });
}

void sendPasteKeys(std::shared_ptr<PasteRun> run)
{
    // The post returns once the display has handled the keys, so the focus read next is the
    // one they met.
    const bool sent =
        Platform::keyEvents().post(QString::fromLatin1(pasteKeyName), Platform::KeyEvents::control);
    ++run->tries;
    const auto held = sent ? targetHoldsKeyboard(*run) : std::nullopt;
    if (shouldSendAgain(sent, held, run->tries)) {
        Platform::log().info(QStringLiteral("clipboard"),
                             sent ? QStringLiteral("The paste target lost the keyboard while the "
                                                   "keys went; they are sent once more")
                                  : QStringLiteral("The paste keys could not be sent; they are "
                                                   "sent once more"));
        wait(resendMilliseconds, [run = std::move(run)]() mutable {
            awaitTargetFocus(std::move(run), focusChecks, false);
        });
        return;
    }
    if (!sent) {
        Platform::log().warning(QStringLiteral("clipboard"),
                                QStringLiteral("The paste keys could not be sent"));
        if (run->then)
            run->then();
        return;
    }
    // A busy target reads the clipboard a while after the keys reach it; whatever the caller
    // puts back must wait for that.
    Platform::pasteboard().general().whenOfferTaken(takenDeadlineMilliseconds,
                                                    QCoreApplication::instance(), [run](bool) {
                                                        if (run->then)
                                                            run->then();
                                                    });
}

} // namespace

void postPasteKeys(std::function<void()> then)
{
    auto run = std::make_shared<PasteRun>();
    run->then = std::move(then);
    const auto target = Platform::activeApps().frontmost();
    if (target && !target->isOwn)
        run->target = target;
    awaitTargetFocus(std::move(run), focusChecks, false);
}

void requestAccess()
{
    // X11 lets every client synthesise keys: there is nothing to ask, and so no step-aside.
    SystemPrompt::stepAside(Platform::permissions().accessibilityRequestShows());
}

void openAccessibilitySettings()
{
    SystemPrompt::openSettings(QUrl(QStringLiteral(
        "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility")));
}

void resetForTesting()
{
    auto& s = state();
    if (s.observer)
        QObject::disconnect(s.observer);
    s = State{};
    ClipboardPasteWaits::install(nullptr);
}

} // namespace ClipboardPaster
