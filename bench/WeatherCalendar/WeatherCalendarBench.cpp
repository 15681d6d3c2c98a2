// Benchmarks of the Weather & Calendar panel over 2,000 events in five months: one evaluation
// of the day strip (the band lanes and seven days' events; budget 2 ms) and the first showing
// of the panel offscreen (budget 100 ms), medians of five runs; and the first showing over a
// calendar folder with an endless every-second series (budget 100 ms on the main thread, the
// model's reads landing later off it: the "readsLandMs" counter).

#include "Calendar/CalendarModel.h"
#include "Floating/Pieces/FloatingCollectionLayout.h"
#include "Platform/linux/VdirEventStore.h"
#include "Platform/sim/Simulations.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/FloatingWeatherCalendarView.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelLayout.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));

// 2,000 events around "now": mostly half-hour meetings, every tenth all day, every
// twenty-fifth two days long, spread over five months.
QList<CalendarKit::CalendarEvent> events(const QDateTime& now)
{
    QList<CalendarKit::CalendarEvent> list;
    const QDateTime first = PanelCalendar::startOfDay(now, berlin).addDays(-75);
    for (int i = 0; i < 2000; ++i) {
        const QDateTime day = PanelCalendar::addDays(first, i % 150, berlin);
        CalendarKit::CalendarEvent e{.id = QStringLiteral("e%1").arg(i),
                                     .title = QStringLiteral("Event %1").arg(i),
                                     .calendarID = QStringLiteral("work")};
        if (i % 10 == 0) {
            e.start = day;
            e.end = PanelCalendar::addDays(day, 1, berlin);
            e.isAllDay = true;
        } else if (i % 25 == 0) {
            e.start = day.addSecs(9 * 3600);
            e.end = e.start.addSecs(2 * 86400);
        } else {
            e.start = day.addSecs((8 + i % 10) * 3600);
            e.end = e.start.addSecs(1800);
        }
        list << e;
    }
    return list;
}

struct World {
    World()
    {
        sim = Platform::sim::installSimulations();
        WeatherCalendarState::setUserZoneForTesting(berlin);
        sim.clock->nowValue = QDateTime(QDate(2027, 3, 10), QTime(10, 20), berlin);
        calendar = std::make_unique<CalendarModel>();
        calendar->setEventsForTesting(events(sim.clock->nowValue),
                                      {{.id = "work",
                                        .name = "Work",
                                        .colorHex = "#0A84FF",
                                        .allowsContentModifications = true}},
                                      {});
        weather = std::make_unique<WeatherModel>();
        weather->setForecastTimeZone(berlin);
        WeatherCalendarState::shared().setCityZone(berlin);
        WeatherCalendarState::shared().resetForTesting();
    }
    ~World()
    {
        weather.reset();
        calendar.reset();
        WeatherCalendarState::setUserZoneForTesting(std::nullopt);
        Platform::uninstall();
    }
    Platform::sim::Installed sim{};
    std::unique_ptr<CalendarModel> calendar;
    std::unique_ptr<WeatherModel> weather;
};

void DayStripEvaluation(benchmark::State& state)
{
    World world;
    auto& panel = WeatherCalendarState::shared();
    panel.setDailyCount(7);
    panel.setDailyWindow({0, 6});
    // The month lists are cached by the model after the first evaluation, as in the panel.
    for (auto _ : state) {
        const BandLanes lanes = DayStrip::bandLanes(panel, *world.calendar);
        qsizetype listed = 0;
        for (int d = 0; d < 7; ++d)
            listed +=
                panel.dayEvents(PanelCalendar::addDays(panel.today(), d, berlin), *world.calendar)
                    .size();
        benchmark::DoNotOptimize(lanes.size());
        benchmark::DoNotOptimize(listed);
    }
}
BENCHMARK(DayStripEvaluation)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void FirstShow(benchmark::State& state)
{
    World world;
    FloatingCollectionLayout layout;
    layout.setMaxLength(1440);
    WeatherCalendarState::shared().setDailyCount(7);
    WeatherCalendarState::shared().openDetails();
    for (auto _ : state) {
        world.calendar->setAccessForTesting(true); // a fresh month cache each time
        FloatingWeatherCalendarView view(*world.weather, *world.calendar,
                                         WeatherCalendarState::shared(), &layout);
        view.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(view.sizeHint());
    }
}
BENCHMARK(FirstShow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void FirstShowOverAnEndlessEverySecondSeries(benchmark::State& state)
{
    auto sim = Platform::sim::installSimulations();
    QTemporaryDir dir;
    sim.process->environment.insert(QStringLiteral("APP_STORE"), dir.path());
    WeatherCalendarState::setUserZoneForTesting(berlin);
    sim.clock->nowValue = QDateTime(QDate(2027, 3, 10), QTime(10, 20), berlin);
    const QString work = dir.filePath(QStringLiteral("Calendars/work"));
    QDir().mkpath(work);
    QFile file(work + QStringLiteral("/often.ics"));
    if (file.open(QIODevice::WriteOnly))
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\nBEGIN:VEVENT\r\n"
                   "UID:often\r\nSUMMARY:Often\r\nDTSTART:20200101T000000Z\r\n"
                   "DURATION:PT1S\r\nRRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    file.close();
    auto weather = std::make_unique<WeatherModel>();
    weather->setForecastTimeZone(berlin);
    WeatherCalendarState::shared().setCityZone(berlin);
    WeatherCalendarState::shared().resetForTesting();
    FloatingCollectionLayout layout;
    layout.setMaxLength(1440);
    WeatherCalendarState::shared().setDailyCount(7);
    double landed = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Platform::linux_backend::VdirEventStore store(berlin);
        auto calendar = std::make_unique<CalendarModel>(store);
        {
            FloatingWeatherCalendarView view(*weather, *calendar, WeatherCalendarState::shared(),
                                             &layout);
            view.show();
            QApplication::processEvents();
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
            while (calendar->isLoading())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            landed = double(timer.elapsed());
            benchmark::DoNotOptimize(view.sizeHint());
        }
        calendar.reset();
    }
    state.counters["readsLandMs"] = landed;
    weather.reset();
    WeatherCalendarState::setUserZoneForTesting(std::nullopt);
    Platform::uninstall();
}
BENCHMARK(FirstShowOverAnEndlessEverySecondSeries)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
