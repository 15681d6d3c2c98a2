// Benchmarks of the calendar: a year of a 50-event calendar folder with repeating events read
// through the vdir store and the bridge (budget: 50 ms), the first showing of the list panel
// over 2,000 events (budget: 100 ms, median), the launch of the model with the first showing
// of the list panel over a calendar folder with an endless every-second series and over one of
// 100,000 event files (budget: 100 ms on the main thread; the reads land later, off it, and
// their time is the "readsLandMs" counter), and the first showing of the list panel once the
// reads of the 100,000 files have landed (budget: 100 ms; about 300 events on the day shown).

#include "BenchCalendars.h"
#include "Calendar/CalendarListView.h"
#include "Calendar/CalendarModel.h"
#include "Calendar/EventKitBridge.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/linux/vdir/VdirEventStore.h"
#include "Platform/sim/Simulations.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));

// 50 events, one in five repeating weekly and one in five daily, the rest single.
void writeCalendar(const QString& folder)
{
    QDir().mkpath(folder);
    static const char* const rules[] = {"RRULE:FREQ=WEEKLY\r\n", "RRULE:FREQ=DAILY\r\n", "", "",
                                        ""};
    for (int i = 0; i < 50; ++i) {
        QFile file(folder + QStringLiteral("/event%1.ics").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return;
        const QByteArray day = QByteArray::number(1 + i % 28).rightJustified(2, '0');
        const QByteArray month = QByteArray::number(1 + i % 12).rightJustified(2, '0');
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\nBEGIN:VEVENT\r\n"
                   "UID:event" +
                   QByteArray::number(i) + "\r\nSUMMARY:Event " + QByteArray::number(i) +
                   "\r\nDTSTART;TZID=Europe/Berlin:2027" + month + day +
                   "T090000\r\nDTEND;TZID=Europe/Berlin:2027" + month + day + "T100000\r\n" +
                   rules[i % 5] + "END:VEVENT\r\nEND:VCALENDAR\r\n");
    }
}

void YearOfFiftyEventsWithRepeats(benchmark::State& state)
{
    QTemporaryDir dir;
    writeCalendar(dir.filePath(QStringLiteral("Calendars/work")));
    Platform::linux_backend::VdirEventStore store(berlin);
    store.setFolders({dir.filePath(QStringLiteral("Calendars"))});
    EventKitBridge bridge(store);
    const QDateTime from(QDate(2027, 1, 1), QTime(0, 0), berlin);
    const QDateTime to(QDate(2028, 1, 1), QTime(0, 0), berlin);
    qsizetype count = 0;
    for (auto _ : state) {
        const auto events = bridge.events(from, to);
        count = events.size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["occurrences"] = double(count);
}
BENCHMARK(YearOfFiftyEventsWithRepeats)->Unit(benchmark::kMillisecond);

void FirstShowOverTwoThousandEvents(benchmark::State& state)
{
    auto sim = Platform::sim::installSimulations();
    QTemporaryDir dir;
    sim.process->environment.insert(QStringLiteral("APP_STORE"), dir.path());
    QList<Platform::EventStoreEvent> events;
    const QDateTime today = sim.clock->nowValue;
    for (int i = 0; i < 2000; ++i) {
        Platform::EventStoreEvent e;
        e.identifier = QStringLiteral("e%1").arg(i);
        e.title = QStringLiteral("Event %1").arg(i);
        e.start = today.addSecs(qint64(i % 400) * 3600);
        e.end = e.start.addSecs(1800);
        e.calendarIdentifier = QStringLiteral("work");
        events << e;
    }
    sim.eventStore->eventList = events;
    sim.eventStore->calendarList = {{.identifier = "work",
                                     .title = "Work",
                                     .colorHex = "#0A84FF",
                                     .allowsContentModifications = true,
                                     .isLocal = true}};
    CalendarModel model;
    for (auto _ : state) {
        CalendarListView view(model, berlin);
        view.resize(320, 620);
        view.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(view.agenda()->listed().size());
    }
    Platform::uninstall();
}
BENCHMARK(FirstShowOverTwoThousandEvents)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The store, the model and the list panel as a launch makes them over the isolated store
// `storeFolder` (its "Calendars" holds the calendars), then the panel shown; only that is
// timed. The model's reads are then waited for ("readsLandMs" from the start).
void launchAndShow(benchmark::State& state, const QString& storeFolder)
{
    auto sim = Platform::sim::installSimulations();
    sim.process->environment.insert(QStringLiteral("APP_STORE"), storeFolder);
    sim.clock->nowValue = QDateTime(QDate(2027, 6, 15), QTime(9, 30), berlin);
    double landed = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Platform::linux_backend::VdirEventStore store(berlin);
        auto model = std::make_unique<CalendarModel>(store);
        {
            CalendarListView view(*model, berlin);
            view.resize(320, 620);
            view.show();
            QApplication::processEvents();
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
            while (model->isLoading())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            landed = double(timer.elapsed());
            benchmark::DoNotOptimize(view.agenda()->listed().size());
        }
        model.reset();
    }
    state.counters["readsLandMs"] = landed;
    Platform::uninstall();
}

// The app's usual case: the model was made at launch and its reads have landed; then the
// list panel is shown for the first time. Only the showing is timed.
void showAfterTheReads(benchmark::State& state, const QString& storeFolder)
{
    auto sim = Platform::sim::installSimulations();
    sim.process->environment.insert(QStringLiteral("APP_STORE"), storeFolder);
    sim.clock->nowValue = QDateTime(QDate(2027, 6, 15), QTime(9, 30), berlin);
    Platform::linux_backend::VdirEventStore store(berlin);
    CalendarModel model(store);
    while (model.isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    qsizetype listed = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CalendarListView view(model, berlin);
        view.resize(320, 620);
        view.show();
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        listed = view.agenda()->listed().size();
    }
    state.counters["listed"] = double(listed);
    Platform::uninstall();
}

// The 50 events and the endless series, written once per run.
const QString& endlessSeriesStore()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString work = dir.filePath(QStringLiteral("Calendars/work"));
        writeCalendar(work);
        BenchCalendars::writeEndlessSeries(work);
        return dir.path();
    }();
    return path;
}

void LaunchOverAnEndlessEverySecondSeries(benchmark::State& state)
{
    launchAndShow(state, endlessSeriesStore());
}
BENCHMARK(LaunchOverAnEndlessEverySecondSeries)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void LaunchOverAHundredThousandFiles(benchmark::State& state)
{
    launchAndShow(state, BenchCalendars::hundredThousandFilesStore());
}
BENCHMARK(LaunchOverAHundredThousandFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

void FirstShowAfterAHundredThousandFilesLanded(benchmark::State& state)
{
    showAfterTheReads(state, BenchCalendars::hundredThousandFilesStore());
}
BENCHMARK(FirstShowAfterAHundredThousandFilesLanded)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    limitPaintingThreads();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
