// Benchmarks of the calendar: a year of a 50-event calendar folder with repeating events read
// through the vdir store and the bridge (budget: 50 ms), and the first showing of the list panel
// over 2,000 events (budget: 100 ms, median).

#include "Calendar/CalendarListView.h"
#include "Calendar/CalendarModel.h"
#include "Calendar/EventKitBridge.h"
#include "Floating/Look/FloatingSurface.h"
#include "Platform/linux/VdirEventStore.h"
#include "Platform/sim/Simulations.h"

#include <QApplication>
#include <QDir>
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
