// What text expansion adds to typing, on a real X server (run under xvfb-run): "omw", a space
// and the next key are pressed through XTEST into a text window of this process, and the time
// runs from that next key until the window holds "On my way! x", the snippet in place and the
// key after it. The median must stay under 15 ms.

#include "KavoList/TextExpansionMonitor.h"
#include "Platform/Platform.h"
#include "Platform/linux/x11/X11InputTap.h"
#include "Platform/sim/Simulations.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Runs the event loop until `done` holds; false after two seconds.
template <typename Done> bool runUntil(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 2000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void press(Display* display, KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(display, sym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
}

void FirstKeyAfterTheTriggerToTheSnippetInPlace(benchmark::State& state)
{
    Display* presser = XOpenDisplay(nullptr);
    if (!presser) {
        state.SkipWithError("no X display");
        return;
    }
    QPlainTextEdit edit;
    edit.resize(400, 120);
    edit.show();
    runUntil([&] { return edit.isVisible() && edit.windowHandle()->isExposed(); });
    XSetInputFocus(presser, static_cast<Window>(edit.winId()), RevertToParent, CurrentTime);
    XSync(presser, False);
    edit.setFocus();

    TextExpansionMonitor monitor;
    monitor.start(
        [](const QString& typed) -> std::optional<ReplacementExpansion> {
            if (typed.compare(QLatin1String("omw"), Qt::CaseInsensitive) != 0)
                return std::nullopt;
            return ReplacementExpansion::typed(QStringLiteral("On my way!"));
        },
        {});
    const QString expected = QStringLiteral("On my way! x");
    for (auto _ : state) {
        edit.clear();
        // Escape types nothing and starts the word over.
        for (KeySym sym : {XK_Escape, XK_o, XK_m, XK_w, XK_space})
            press(presser, sym);
        press(presser, XK_x);
        XFlush(presser);
        const auto from = std::chrono::steady_clock::now();
        if (!runUntil([&] { return edit.toPlainText() == expected; })) {
            state.SkipWithError("the snippet did not come");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());
    }
    monitor.stop();
    XCloseDisplay(presser);
}
BENCHMARK(FirstKeyAfterTheTriggerToTheSnippetInPlace)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(40)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    Platform::sim::installSimulations();
    Platform::Services real;
    real.inputTap = std::make_shared<Platform::linux_backend::X11InputTap>();
    Platform::install(real);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Platform::uninstall();
    return 0;
}
