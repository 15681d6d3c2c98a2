// The font guard reads the font library's configuration before the toolkit starts, so its cost
// is part of every start: it should stay within a few milliseconds of the library's own reading
// of the same files. Two configurations, each read by the guard and by the library:
// - "hostile": a 0.9 MB user configuration of 10,000 rules that includes itself twice, beside a
//   named pipe among the user's fonts (so the guard writes a configuration of its own, which the
//   library then parses in place of its own reading);
// - "system": the installed configuration with the user's folders of this run, where nothing is
//   in the way (the guard only looks).
#include "Platform/linux/xdg/ToolkitFonts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

namespace ToolkitFonts = Platform::linux_backend::ToolkitFonts;

namespace {

struct Hostile {
    QTemporaryDir dir;
    ToolkitFonts::Places places;
    QString root;

    Hostile()
    {
        const QString home = dir.path() + QStringLiteral("/home");
        places = {home, home + QStringLiteral("/.local/share"), home + QStringLiteral("/.config"),
                  home + QStringLiteral("/.cache"), dir.path() + QStringLiteral("/etc")};
        QDir().mkpath(places.configFolder);
        QDir().mkpath(places.configHome + QStringLiteral("/fontconfig"));
        QDir().mkpath(places.dataHome + QStringLiteral("/fonts"));
        ::mkfifo(QFile::encodeName(places.dataHome + QStringLiteral("/fonts/Broken.ttf")), 0600);
        root = places.configFolder + QStringLiteral("/fonts.conf");
        // Named by full path: the library would resolve an "xdg" name in this process's own
        // folders.
        write(root,
              "<?xml version='1.0'?><fontconfig><dir>" +
                  QFile::encodeName(places.dataHome + QStringLiteral("/fonts")) +
                  "</dir><include ignore_missing='yes'>" +
                  QFile::encodeName(places.configHome + QStringLiteral("/fontconfig/fonts.conf")) +
                  "</include></fontconfig>\n");
        const QByteArray self =
            "<include ignore_missing='yes'>" +
            QFile::encodeName(places.configHome + QStringLiteral("/fontconfig/fonts.conf")) +
            "</include>\n";
        QByteArray user = "<?xml version='1.0'?>\n<fontconfig>\n" + self;
        for (int i = 0; i < 10'000; ++i)
            user += "<match><test name='size'><int>" + QByteArray::number(i) +
                    "</int></test><edit name='size'><int>12</int></edit></match>\n";
        user += self + "</fontconfig>\n";
        write(places.configHome + QStringLiteral("/fontconfig/fonts.conf"), user);
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
};

ToolkitFonts::Places systemPlaces()
{
    const QString home = QDir::homePath();
    return {home, home + QStringLiteral("/.local/share"), home + QStringLiteral("/.config"),
            home + QStringLiteral("/.cache"), QStringLiteral("/etc/fonts")};
}

void guardReads(benchmark::State& state, const QString& root, const ToolkitFonts::Places& places)
{
    for (auto _ : state) {
        const auto guarded = ToolkitFonts::guardedConfig(root, places);
        benchmark::DoNotOptimize(guarded.config.size());
    }
}

void libraryReads(benchmark::State& state, const QString& root)
{
    for (auto _ : state) {
        FcConfig* config = FcConfigCreate();
        benchmark::DoNotOptimize(FcConfigParseAndLoad(
            config, reinterpret_cast<const FcChar8*>(QFile::encodeName(root).constData()), FcTrue));
        FcConfigDestroy(config);
    }
}

// What the library spends on the configuration the guard wrote: it replaces its own reading.
void libraryParsesWritten(benchmark::State& state, const QString& root,
                          const ToolkitFonts::Places& places)
{
    const QByteArray written = ToolkitFonts::guardedConfig(root, places).config;
    for (auto _ : state) {
        FcConfig* config = FcConfigCreate();
        benchmark::DoNotOptimize(FcConfigParseAndLoadFromMemory(
            config, reinterpret_cast<const FcChar8*>(written.constData()), FcTrue));
        FcConfigDestroy(config);
    }
}

void GuardHostile(benchmark::State& state)
{
    static Hostile hostile;
    guardReads(state, hostile.root, hostile.places);
}
void LibraryHostile(benchmark::State& state)
{
    static Hostile hostile;
    libraryReads(state, hostile.root);
}
void LibraryParsesGuardsHostile(benchmark::State& state)
{
    static Hostile hostile;
    libraryParsesWritten(state, hostile.root, hostile.places);
}
void GuardSystem(benchmark::State& state)
{
    guardReads(state, QStringLiteral("/etc/fonts/fonts.conf"), systemPlaces());
}
void LibrarySystem(benchmark::State& state)
{
    libraryReads(state, QStringLiteral("/etc/fonts/fonts.conf"));
}

} // namespace

BENCHMARK(GuardHostile)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryHostile)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryParsesGuardsHostile)->Unit(benchmark::kMillisecond);
BENCHMARK(GuardSystem)->Unit(benchmark::kMillisecond);
BENCHMARK(LibrarySystem)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
