#include "Platform/linux/x11/X11ConnectionLoss.h"

#include "Platform/linux/x11/X11Connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <pthread.h>
#include <unistd.h>

// Xlib defines macros (None, Bool, Status) that clash with Qt, so it comes last.
#include <X11/Xlib.h>

namespace Platform::linux_backend::x11 {

namespace {

std::atomic<bool> lost{false};
std::atomic<bool> handedOver{false};
// Set once on the main thread and never destroyed: the exit hook may run while static objects
// are being torn down, an installed interface's slot among them, so this is not one. Nothing
// replaces it after the launch has handed it in; a test never sets it.
std::function<void()>* quitSteps = nullptr;
pthread_t mainThread{};
bool installed = false;

// One line, whichever path notices first.
void say()
{
    static std::atomic<bool> said{false};
    if (!said.exchange(true))
        std::fputs("Tolvane: the X server went away; quitting\n", stderr);
}

bool onMainThread()
{
    return installed && pthread_equal(pthread_self(), mainThread);
}

// Main thread only: the quit steps are under way.
bool leaving = false;
QtMessageHandler earlierHandler = nullptr;

// Runs the app's quit steps once and ends the process before anything else is destroyed.
[[noreturn]] void leaveNow()
{
    say();
    if (!leaving && quitSteps) {
        leaving = true;
        (*quitSteps)();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(0);
}

bool connectionBroken()
{
    auto* c = connection();
    return c && xcb_connection_has_error(c);
}

// Qt warns on the main thread that its connection broke and calls exit() right after. The exit
// handlers run newest first, so every static object made after our exit hook was last
// registered (a launch slowed past the hook's second registration, a tool first opened later)
// would be destroyed before the quit steps that may still use it: the quit steps run here,
// before exit() is reached.
void noticeWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Qt hands back its default handler when none was installed before, so there always is one.
    earlierHandler(type, context, message);
    if (type == QtWarningMsg && onMainThread() && !leaving && connectionBroken()) {
        lost = true;
        leaveNow();
    }
}

// Whoever ends the process once the server is gone (Qt from its event loop, Xlib's default on a
// display that is not ours) comes through here: on the main thread the app's quit steps run and
// the process ends with them; another thread waits for the main thread to do so.
void onExit()
{
    if (!lost.load()) {
        if (!connectionBroken())
            return; // an ordinary end
        lost = true;
    }
    if (onMainThread())
        leaveNow();
    noteConnectionLost();
    // Bounded: should the main thread never get to its quit steps, the process still ends.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(0);
}

void keepDisplay(Display*, void*)
{
    // Returning leaves the display dead: every later Xlib call on it fails at once.
    noteConnectionLost();
}

// Does nothing: a write to the closed socket of a server that is gone then fails with EPIPE
// instead of ending the process. A handler, not SIG_IGN, so the programs the app starts get the
// default back when they begin.
void ignorePipe(int) {}

int ioError(Display*)
{
    noteConnectionLost();
    // Xlib now calls the display's exit handler: ours keeps the process, Xlib's own exits, and
    // that exit comes through `onExit`.
    return 0;
}

} // namespace

bool isConnectionLost()
{
    return lost.load();
}

void noteConnectionLost()
{
    lost = true;
    if (handedOver.exchange(true))
        return;
    // Exit handlers run last first: registered again now, the hook comes before the destructors
    // of everything made since the app started.
    std::atexit(onExit);
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [] {
            say();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}

void surviveLoss(void* display)
{
    if (display)
        XSetIOErrorExitHandler(static_cast<Display*>(display), keepDisplay, nullptr);
}

void* openDisplay(const QByteArray& name)
{
    Display* d = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    surviveLoss(d);
    return d;
}

void handleConnectionLoss(std::function<void()> steps)
{
    if (installed || !qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    installed = true;
    mainThread = pthread_self();
    quitSteps = new std::function<void()>(std::move(steps));
    struct sigaction pipe {};
    if (::sigaction(SIGPIPE, nullptr, &pipe) == 0 && pipe.sa_handler == SIG_DFL) {
        pipe.sa_handler = ignorePipe;
        sigemptyset(&pipe.sa_mask);
        pipe.sa_flags = SA_RESTART;
        ::sigaction(SIGPIPE, &pipe, nullptr);
    }
    XSetIOErrorHandler(ioError);
    earlierHandler = qInstallMessageHandler(noticeWarning);
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        surviveLoss(x11->display());
    std::atexit(onExit);
    // Again once the launch has made its own objects, for the same reason.
    QTimer::singleShot(3000, qGuiApp, [] { std::atexit(onExit); });
}

} // namespace Platform::linux_backend::x11
