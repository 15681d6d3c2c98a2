// The icon lookup (`Platform::AppIcons::currentLookup`) is taken on the main thread, at the
// first icon of the Fave Apps chooser, of the app's symbols and of the tray: it walks the
// desktop's icon theme and the themes it inherits. Three homes, each walked as a first opening
// does:
// - "plain": the user's folders empty, the installed themes only;
// - "hostile/8MB": 19 themes in the user's icon folder, each inheriting the next, every
//   index.theme 8 MB with its "Inherits" line last (the desktop's theme first);
// - "hostile/900KB": the same chain of files of 900 KB each.
// Besides the time it gives the growth of the process's peak memory over the hostile walks.
// The "toolkit" rows time, in the same homes, what the start's icon guard costs and then the
// toolkit's own first icons (the two a dialog's buttons ask for, in no theme), whose loader
// parses every index.theme along the chain of the theme the guard leaves it.
// Target: a walk within a frame (16 ms) in each home, the guard and the first icons too.
#include "Platform/AppIcons.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/linux/xdg/ToolkitThemes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int chainLength = 19;

QTemporaryDir& home()
{
    static QTemporaryDir dir;
    return dir;
}

// Themes "Adwaita", "Chain1" … "Chain18" in ~/.icons, each inheriting the next.
void plantChain(qint64 indexBytes)
{
    const QString icons = home().path() + QStringLiteral("/home/.icons");
    QByteArray filler;
    const QByteArray line = "# " + QByteArray(97, 'x') + '\n';
    while (filler.size() + line.size() < indexBytes - 64)
        filler += line;
    for (int i = 0; i < chainLength; ++i) {
        const QString name = i == 0 ? QStringLiteral("Adwaita") : QStringLiteral("Chain%1").arg(i);
        QDir().mkpath(icons + u'/' + name);
        QFile file(icons + u'/' + name + QStringLiteral("/index.theme"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write("[Icon Theme]\nName=" + name.toUtf8() + '\n' + filler);
        if (i + 1 < chainLength)
            file.write("Inherits=Chain" + QByteArray::number(i + 1) + '\n');
    }
}

long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

void walk(benchmark::State& state)
{
    for (auto _ : state) {
        const Platform::AppIcons::Lookup lookup = Platform::AppIcons::currentLookup();
        benchmark::DoNotOptimize(lookup.themes.size());
        state.counters["themes"] = double(lookup.themes.size());
    }
}

void hostile(benchmark::State& state, qint64 indexBytes)
{
    plantChain(indexBytes);
    const long before = peakKilobytes();
    walk(state);
    state.counters["peak growth MB"] = double(peakKilobytes() - before) / 1024.0;
}

class QuietLog final : public Platform::Log {
public:
    void write(Level, const QString&, const QString&) override {}
};

// Each round starts from the search and theme the toolkit had before the guard.
void toolkit(benchmark::State& state, qint64 indexBytes)
{
    if (indexBytes > 0)
        plantChain(indexBytes);
    // The search as an X11 session's toolkit has it: the offscreen platform leaves out the
    // user's ~/.icons, where the chain is.
    QStringList folders = QIcon::themeSearchPaths();
    const QStringList offscreen = folders;
    folders.prepend(home().path() + QStringLiteral("/home/.icons"));
    const QString theme = QIcon::themeName();
    double guard = 0;
    double first = 0;
    for (auto _ : state) {
        QIcon::setThemeSearchPaths(folders);
        QIcon::setThemeName(theme);
        QElapsedTimer timer;
        timer.start();
        Platform::linux_backend::ToolkitThemes::guardIconThemes();
        guard += double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        const QIcon ok = QIcon::fromTheme(QStringLiteral("dialog-ok"));
        const QIcon cancel = QIcon::fromTheme(QStringLiteral("dialog-cancel"));
        first += double(timer.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(ok.isNull() && cancel.isNull());
    }
    state.counters["guard ms"] = guard / double(state.iterations());
    state.counters["first icons ms"] = first / double(state.iterations());
    QIcon::setThemeSearchPaths(offscreen);
    QIcon::setThemeName(theme);
}

} // namespace

int main(int argc, char** argv)
{
    // The home is chosen before the toolkit reads where icons live.
    const QString root = home().path() + QStringLiteral("/home");
    QDir().mkpath(root + QStringLiteral("/.icons"));
    qputenv("HOME", QFile::encodeName(root));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/.local/share")));
    // Where the guard keeps the folders it found clean.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/.cache")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Platform::Services services;
    services.log = std::make_shared<QuietLog>();
    Platform::install(services);
    benchmark::RegisterBenchmark("IconThemes/plain", walk)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("IconThemes/toolkit/plain", toolkit, 0)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("IconThemes/hostile/8MB", hostile, 8 * 1024 * 1024)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("IconThemes/toolkit/hostile/8MB", toolkit, 8 * 1024 * 1024)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("IconThemes/hostile/900KB", hostile, 900 * 1024)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("IconThemes/toolkit/hostile/900KB", toolkit, 900 * 1024)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
