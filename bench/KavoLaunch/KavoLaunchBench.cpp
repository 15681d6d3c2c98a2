// Benchmarks of KavoLaunch's readers on the real disk: a recently-used record of 5,000 entries
// (half of them present files under the home) read and turned into Recent Documents' entries,
// as one rebuild does (budget: 50 ms, median); and 2,000 desktop entries listed from the
// applications folders (budget: 200 ms, median).

#include "KavoLaunch/RecentDocuments.h"
#include "Platform/DesktopEntries.h"
#include "Platform/linux/files/StatxFileMetadata.h"
#include "Platform/linux/xdg/XbelRecentFiles.h"
#include "Platform/sim/Simulations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int recentCount = 5000;
constexpr int entryCount = 2000;

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write(bytes);
}

struct World {
    QTemporaryDir dir;
    QString home;
    QString record;
    Platform::DesktopEntries::Environment environment;
    World()
    {
        home = dir.filePath(QStringLiteral("home"));
        record = home + QStringLiteral("/.local/share/recently-used.xbel");
        static const char* const kinds[][2] = {{".pdf", "application/pdf"},
                                               {".png", "image/png"},
                                               {".txt", "text/plain"},
                                               {".zip", "application/zip"}};
        QByteArray xbel = "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\" "
                          "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
        for (int i = 0; i < recentCount; ++i) {
            const auto& kind = kinds[i % 4];
            const QString path =
                home + QStringLiteral("/Documents/File %1%2").arg(i).arg(QLatin1String(kind[0]));
            if (i % 2 == 0)
                write(path, "x");
            const QString when =
                QDateTime::currentDateTimeUtc().addSecs(-i * 60).toString(Qt::ISODate);
            xbel += QStringLiteral(
                        "<bookmark href=\"%1\" added=\"%2\" modified=\"%2\" visited=\"%2\"><info>"
                        "<metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"%3\"/>"
                        "</metadata></info></bookmark>\n")
                        .arg(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), when,
                             QLatin1String(kind[1]))
                        .toUtf8();
        }
        xbel += "</xbel>\n";
        write(record, xbel);

        environment.dataHome = home + QStringLiteral("/.local/share");
        environment.dataDirs = {dir.filePath(QStringLiteral("usr/share"))};
        environment.searchPath = {QStringLiteral("/usr/bin")};
        for (int i = 0; i < entryCount; ++i) {
            const QString folder = (i % 2 ? environment.dataHome : environment.dataDirs.first()) +
                                   QStringLiteral("/applications/");
            write(folder + QStringLiteral("org.bench.App%1.desktop").arg(i),
                  QStringLiteral(
                      "[Desktop Entry]\nType=Application\nName=App %1\nName[de]=Programm %1\n"
                      "Icon=app%1\nExec=app%1 --open %F\nMimeType=text/plain;image/png;\n"
                      "Categories=Utility;\n[Desktop Action New]\nName=New\nExec=app%1 --new\n")
                      .arg(i)
                      .toUtf8());
        }
    }
};

World& world()
{
    static World* made = new World;
    return *made;
}

void BM_RecentRebuild(benchmark::State& state)
{
    auto& w = world();
    qsizetype shown = 0;
    for (auto _ : state) {
        const auto read = Platform::linux_backend::XbelRecentFiles::readRecord(w.record);
        const auto entries = RecentDocuments::entries(read.files, w.home, std::nullopt);
        shown = entries.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = double(shown);
}
BENCHMARK(BM_RecentRebuild)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_DesktopEntries(benchmark::State& state)
{
    auto& w = world();
    qsizetype listed = 0;
    for (auto _ : state) {
        const auto entries = Platform::DesktopEntries::list(w.environment);
        listed = entries.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = double(listed);
}
BENCHMARK(BM_DesktopEntries)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Platform::sim::installSimulations();
    Platform::Services s;
    s.fileMetadata = std::make_shared<Platform::linux_backend::StatxFileMetadata>();
    Platform::install(std::move(s));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
