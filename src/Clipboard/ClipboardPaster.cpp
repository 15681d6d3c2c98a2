#include "Clipboard/ClipboardPaster.h"

#include "AppSupport/StandIn.h"
#include "Floating/StatusItems/SystemPrompt.h"
#include "Platform/KeyEvents.h"
#include "Platform/KeyboardFocus.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/System.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace ClipboardPaster {

namespace {

struct State {
    Wait wait;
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
    if (const auto& custom = state().wait) {
        custom(milliseconds, std::move(then));
        return;
    }
    QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(then));
}

void setWaitForTesting(Wait wait)
{
    state().wait = std::move(wait);
}

void startTrackingOtherApps()
{
    StandIn::record(QStringLiteral("ClipboardPaster.startTrackingOtherApps"));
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
    if (!Platform::System::isAccessibilityTrusted()) {
        finish();
        return;
    }
    returnKeyboardToFrontApp(
        [finish] { wait(beforeKeysMilliseconds, [finish] { postPasteKeys(finish); }); });
}

void postPasteKeys(std::function<void()> then)
{
    const auto finish = [then] {
        if (then)
            then();
    };
    const auto send = [] {
        return Platform::keyEvents().post(QString::fromLatin1(pasteKeyName),
                                          Platform::KeyEvents::control);
    };
    const auto sendTwice = [send, finish] {
        if (send()) {
            finish();
            return;
        }
        wait(resendMilliseconds, [send, finish] {
            if (!send())
                Platform::log().warning(QStringLiteral("clipboard"),
                                        QStringLiteral("The paste keys could not be sent"));
            finish();
        });
    };
    auto& apps = Platform::activeApps();
    const auto target = apps.frontmost();
    if (target && !target->isOwn && Platform::KeyboardFocus::isIn(target->window) == false) {
        // Another window took the keyboard between the hand-back and now: the keys would land
        // there.
        Platform::log().info(QStringLiteral("clipboard"),
                             QStringLiteral("The paste target does not hold the keyboard; it is "
                                            "asked to take it before the keys go"));
        apps.activate(*target);
        wait(handBackSettleMilliseconds, sendTwice);
        return;
    }
    sendTwice();
}

void requestAccess()
{
    // X11 lets every client synthesise keys: after the step-aside there is nothing to ask.
    SystemPrompt::stepAside();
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
}

} // namespace ClipboardPaster
