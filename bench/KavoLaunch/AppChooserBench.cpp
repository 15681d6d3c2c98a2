// The Fave Apps chooser over 1,000, 10,000 and 50,000 installed desktop entries, offscreen: the
// main thread's own time (its CPU time, so the reading off it does not count) from the chooser
// made to its list filled in and painted, which should stay under 100 ms at 10,000 entries and
// grow no faster than the entries; "wallMs" is the time until the list shows, reading included.

#include "KavoLaunch/AppChooser.h"
#include "Platform/sim/SimLaunchServices.h"
#include "Platform/sim/Simulations.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>

namespace {

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A data folder with `count` application entries.
struct Entries {
    explicit Entries(int count)
    {
        const QString folder = dir.filePath(QStringLiteral("share/applications/"));
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i) {
            QFile file(folder + QStringLiteral("org.bench.App%1.desktop").arg(i));
            if (!file.open(QIODevice::WriteOnly))
                std::abort();
            file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=App %1\n"
                                      "Icon=bench-app%1\nExec=/bin/true %F\nCategories=Utility;\n")
                           .arg((i * 7919) % count)
                           .toUtf8());
        }
        environment.dataHome = dir.filePath(QStringLiteral("share"));
        environment.searchPath = {QStringLiteral("/usr/bin"), QStringLiteral("/bin")};
    }
    QTemporaryDir dir;
    Platform::DesktopEntries::Environment environment;
};

Entries& entries(int count)
{
    static std::map<int, std::unique_ptr<Entries>> made;
    auto& slot = made[count];
    if (!slot)
        slot = std::make_unique<Entries>(count);
    return *slot;
}

Platform::sim::Installed& sim()
{
    static Platform::sim::Installed installed = Platform::sim::installSimulations();
    return installed;
}

void OpenToFilledList(benchmark::State& state)
{
    sim().applications->environment = entries(int(state.range(0))).environment;
    double wall = 0;
    int shown = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double start = threadSeconds();
        auto dialog = std::make_unique<AppChooserDialog>();
        dialog->show();
        QCoreApplication::processEvents();
        if (!dialog->isLoaded()) {
            // Waiting costs the main thread nothing: the loop sleeps until the list comes.
            QEventLoop loop;
            QObject::connect(dialog.get(), &AppChooserDialog::loaded, &loop, &QEventLoop::quit);
            loop.exec();
        }
        dialog->repaint();
        QCoreApplication::processEvents();
        state.SetIterationTime(threadSeconds() - start);
        wall += double(timer.nsecsElapsed()) / 1e6;
        shown = dialog->model().rowCount();
        dialog.reset();
        QCoreApplication::processEvents();
    }
    state.counters["wallMs"] = wall / double(state.iterations());
    state.counters["rows"] = shown;
}
BENCHMARK(OpenToFilledList)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sim();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
