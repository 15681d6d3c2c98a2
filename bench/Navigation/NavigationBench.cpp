// One registration pass of the global shortcuts with all eighteen actions active: every grab
// released, the statuses worked out, eighteen combinations grabbed in every lock state and
// checked in one round trip. A pass runs on every edit in the Keyboard Shortcuts page and on
// every tool switch; it should stay well under 10 ms against a local X server.

#include "Floating/Panels/FloatingSurface.h"
#include "Navigation/GlobalShortcuts.h"
#include "Platform/Platform.h"
#include "Platform/linux/LinuxServices.h"
#include "Platform/sim/Simulations.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void RegistrationPassWithEighteenActiveShortcuts(benchmark::State& state)
{
    auto& shortcuts = GlobalShortcuts::shared();
    shortcuts.installHandler();
    shortcuts.registerAll();
    for (const auto action : ShortcutActions::allCases()) {
        const auto status = shortcuts.status(action);
        if (!status || status->kind != GlobalShortcuts::Status::Kind::active) {
            state.SkipWithError("not every shortcut registered (is another client grabbing?)");
            return;
        }
    }
    for (auto _ : state)
        shortcuts.registerAll();
}
BENCHMARK(RegistrationPassWithEighteenActiveShortcuts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The real X11 hot keys; everything stored stays in memory.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    limitPaintingThreads();
    auto services = Platform::linux_backend::services(QStringLiteral("com.varnoli.bench"), {});
    services.defaults = std::make_shared<Platform::sim::MemoryUserDefaultsStore>();
    services.log = std::make_shared<Platform::sim::CapturedLog>();
    Platform::install(std::move(services));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Platform::uninstall();
    return 0;
}
