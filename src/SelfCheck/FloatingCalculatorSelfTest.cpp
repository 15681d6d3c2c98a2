#include "SelfCheck/FloatingCalculatorSelfTest.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/CheckWaits.h"
#include "AppSupport/LaunchLog.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Bundle.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Screens.h"
#include "Platform/SessionEvents.h"
#include "Platform/Spaces.h"
#include "Platform/UserDefaults.h"
#include "SelfCheck/CheckText.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>

namespace FloatingCalculatorSelfTest {

namespace {

qint64 failureCount = 0;
// Time spent paused, which no limit counts.
qint64 pausedMilliseconds = 0;

// What the watchdog's thread needs to say about a blocked main thread.
class Watch {
public:
    void setStep(std::string name)
    {
        std::lock_guard lock(mutex_);
        step_ = std::move(name);
    }
    std::string currentStep()
    {
        std::lock_guard lock(mutex_);
        return step_;
    }

    std::atomic<qint64> failures{0};
    std::atomic<std::chrono::steady_clock::rep> lastBeat{0};
    bool started = false;

private:
    std::mutex mutex_;
    std::string step_ = "the run";
};
Watch& watch()
{
    static Watch instance;
    return instance;
}

void beat()
{
    watch().lastBeat = std::chrono::steady_clock::now().time_since_epoch().count();
}

void line(const QString& text)
{
    Platform::process().writeStandardOutput((text + u'\n').toUtf8());
}

qint64 now()
{
    return Platform::clock().monotonicMilliseconds();
}

void pauseWhile(const std::function<bool()>& condition, const QString& why)
{
    if (!condition())
        return;
    const qint64 started = now();
    line(QStringLiteral("FLOATTEST PAUSED ") + why);
    while (condition())
        CheckWaits::sleep(1000);
    line(QStringLiteral("FLOATTEST RESUMED"));
    CheckWaits::sleep(1500);
    pausedMilliseconds += now() - started;
}

void done()
{
    // The process ends without unwinding: what a suite put back in the last moments would
    // otherwise still wait for the defaults' coalesced write.
    Platform::userDefaults().synchronize();
    line(QStringLiteral("FLOATTEST DONE failures=%1").arg(failureCount));
    Platform::process().exit(failureCount == 0 ? 0 : 1);
}

} // namespace

qint64 failures()
{
    return failureCount;
}

void check(bool ok, const QString& name, const std::function<QString()>& detail)
{
    if (ok) {
        line(QStringLiteral("FLOATTEST PASS ") + name);
        return;
    }
    ++failureCount;
    watch().failures = failureCount;
    line(QStringLiteral("FLOATTEST FAIL ") + name + u' ' + (detail ? detail() : QString()));
}

void info(const QString& text)
{
    line(QStringLiteral("FLOATTEST INFO ") + text);
}

void note(const QString& text)
{
    line(QStringLiteral("FLOATTEST NOTE ") + text);
}

void shot(const QString& name)
{
    line(QStringLiteral("FLOATTEST SHOT ") + name);
    CheckWaits::sleep(1600);
    waitForDesktopSpace();
}

bool screenIsLocked()
{
    auto& session = Platform::sessionEvents();
    session.start();
    return session.isScreenLocked();
}

void waitForDesktopSpace()
{
    pauseWhile(screenIsLocked,
               QStringLiteral("the screen is locked \u2014 waiting for it to be unlocked"));
    auto& spaces = Platform::spaces();
    pauseWhile([&spaces] { return spaces.isAvailable() && spaces.isFullScreenSpace(); },
               QStringLiteral("a full-screen Space is active \u2014 waiting for the Desktop"));
}

void settle(int milliseconds)
{
    CheckWaits::sleep(milliseconds);
    waitForDesktopSpace();
}

void runStep(const QString& name, const SelfCheckContext& context, int limitSeconds)
{
    const auto& all = suites();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&name](const Suite& suite) { return suite.name == name; });
    if (found == all.end() || !found->body) {
        info(name + QStringLiteral(" not built yet"));
        return;
    }
    runSuite(*found, context, std::max(limitSeconds, found->limitSeconds));
}

void runSuite(const Suite& suite, const SelfCheckContext& context, int limitSeconds)
{
    watch().setStep(suite.name.toStdString());
    const qint64 started = now();
    const qint64 pausedBefore = pausedMilliseconds;
    suite.body(context);
    const qint64 took = now() - started - (pausedMilliseconds - pausedBefore);
    if (took > qint64(limitSeconds) * 1000)
        check(false, QStringLiteral("%1 finished within %2 s").arg(suite.name).arg(limitSeconds));
}

std::optional<Key> chosenKey(const QStringList& arguments)
{
    for (const Key& key : keys())
        if (arguments.contains(onlyPrefix + key.key))
            return key;
    return std::nullopt;
}

void runAll(const SelfCheckContext& context)
{
    waitForDesktopSpace();
    if (const auto key = chosenKey(Platform::process().arguments())) {
        for (const QString& step : key->steps)
            runStep(step, context);
        return;
    }
    QStringList screens;
    for (const auto& screen : Platform::screens().screens())
        screens.append(screen.name + QStringLiteral(" frame=") + CheckText::frame(screen.frame) +
                       QStringLiteral(" visible=") + CheckText::frame(screen.visibleFrame));
    info(QStringLiteral("screens=%1 ").arg(screens.size()) + CheckText::quotedList(screens));
    info(QStringLiteral("bundle=") + Platform::bundle().identifier().value_or(QStringLiteral("?")) +
         QStringLiteral(" store=") + AppStoreOverride::directory().value_or(QStringLiteral("-")));
    check(FloatingTools::isIsolated(),
          QStringLiteral("running isolated (own bundle ID + scratch store)"));
    for (const QString& step : fullRun())
        runStep(step, context);
}

void run(const SelfCheckContext& context)
{
    LaunchLog::record(QStringLiteral("FloatingCalculatorSelfTest.run"));
    Platform::process().setStandardOutputLineBuffered();
    QTimer::singleShot(0, context.owner, [context] {
        if (screenIsLocked()) {
            line(QStringLiteral(
                "FLOATTEST NOT RUN the screen is locked \u2014 unlock it and run again"));
            Platform::process().exit(3);
            return;
        }
        startWatchdog();
        // A termination request mid-run ends the run at its next wait, failed and saying so,
        // instead of racing through every wait that is left.
        CheckQuit::install(std::make_shared<ScriptedCheckQuit>([] {
            check(false,
                  QString::fromStdString(watch().currentStep()) + QStringLiteral(" finished"),
                  [] { return QStringLiteral("(the app was asked to quit)"); });
            done();
        }));
        runAll(context);
        CheckQuit::install(nullptr);
        done();
    });
}

void startWatchdog(int limitSeconds)
{
    Watch& w = watch();
    if (w.started || !QCoreApplication::instance())
        return;
    w.started = true;
    beat();
    // The beat comes from the main thread's event loop, which every wait of a suite turns.
    auto* heart = new QTimer(QCoreApplication::instance());
    QObject::connect(heart, &QTimer::timeout, [] { beat(); });
    heart->start(1000);
    std::thread([limitSeconds] {
        Watch& state = watch();
        const auto limit = std::chrono::seconds(limitSeconds);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const auto last = std::chrono::steady_clock::time_point(
                std::chrono::steady_clock::duration(state.lastBeat.load()));
            if (std::chrono::steady_clock::now() - last <= limit)
                continue;
            const std::string text =
                "FLOATTEST FAIL " + state.currentStep() + " finished within " +
                std::to_string(limitSeconds) +
                " s \nFLOATTEST DONE failures=" + std::to_string(state.failures.load() + 1) + "\n";
            // The main thread is stuck: write past its buffers and end here.
            std::fflush(stdout);
            [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, text.data(), text.size());
            ::_exit(1);
        }
    }).detach();
}

void resetForTesting()
{
    failureCount = 0;
    pausedMilliseconds = 0;
    watch().failures = 0;
}

} // namespace FloatingCalculatorSelfTest
