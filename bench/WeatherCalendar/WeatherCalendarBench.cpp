// Benchmarks of the Weather & Calendar panel over 2,000 events in five months: one evaluation
// of the day strip (the band lanes and seven days' events; budget 2 ms) and the first showing
// of the panel offscreen (budget 100 ms), medians of five runs; the first showing at launch
// over a calendar folder with an endless every-second series and over one of 100,000 event
// files (budget 100 ms on the main thread, the model's reads landing later off it: the
// "readsLandMs" counter); and a showing of the panel once the reads of the 100,000 files
// have landed (budget 100 ms).

#include "BenchCalendars.h"
#include "Calendar/CalendarModel.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Platform/linux/vdir/VdirEventStore.h"
#include "Platform/sim/Simulations.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/FloatingWeatherCalendarView.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelLayout.h"
#include "WeatherCalendar/WeatherCalendarState.h"
#include "WeatherCalendar/WeatherCalendarStateHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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
        WeatherCalendarUserZone::install(std::make_shared<FixedWeatherCalendarUserZone>(berlin));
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
        WeatherCalendarUserZone::install(nullptr);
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

// The panel's world over the isolated store `storeFolder` (its "Calendars" holds the
// calendars): the weather model and the panel's state as a launch makes them.
struct FolderWorld {
    explicit FolderWorld(const QString& storeFolder)
    {
        sim = Platform::sim::installSimulations();
        sim.process->environment.insert(QStringLiteral("APP_STORE"), storeFolder);
        WeatherCalendarUserZone::install(std::make_shared<FixedWeatherCalendarUserZone>(berlin));
        sim.clock->nowValue = QDateTime(QDate(2027, 3, 10), QTime(10, 20), berlin);
        weather = std::make_unique<WeatherModel>();
        weather->setForecastTimeZone(berlin);
        WeatherCalendarState::shared().setCityZone(berlin);
        WeatherCalendarState::shared().resetForTesting();
        layout.setMaxLength(1440);
        WeatherCalendarState::shared().setDailyCount(7);
    }
    ~FolderWorld()
    {
        weather.reset();
        WeatherCalendarUserZone::install(nullptr);
        Platform::uninstall();
    }
    std::unique_ptr<FloatingWeatherCalendarView> view(CalendarModel& calendar)
    {
        return std::make_unique<FloatingWeatherCalendarView>(
            *weather, calendar, WeatherCalendarState::shared(), &layout);
    }
    Platform::sim::Installed sim{};
    std::unique_ptr<WeatherModel> weather;
    FloatingCollectionLayout layout;
};

// The store and the calendar model as a launch makes them, then the panel shown; only that
// is timed. The model's reads are then waited for ("readsLandMs" from the start).
void launchAndShow(benchmark::State& state, const QString& storeFolder)
{
    FolderWorld world(storeFolder);
    double landed = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Platform::linux_backend::VdirEventStore store(berlin);
        auto calendar = std::make_unique<CalendarModel>(store);
        {
            const auto view = world.view(*calendar);
            view->show();
            QApplication::processEvents();
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
            while (calendar->isLoading())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            landed = double(timer.elapsed());
            benchmark::DoNotOptimize(view->sizeHint());
        }
        calendar.reset();
    }
    state.counters["readsLandMs"] = landed;
}

// The app's usual case: the calendar model was made at launch and every read the panel asks
// for has landed once; then the panel is shown anew. Only the showing is timed.
void showAfterTheReads(benchmark::State& state, const QString& storeFolder)
{
    FolderWorld world(storeFolder);
    Platform::linux_backend::VdirEventStore store(berlin);
    CalendarModel calendar(store);
    {
        const auto view = world.view(calendar);
        view->show();
        QApplication::processEvents();
        while (calendar.isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const auto view = world.view(calendar);
        view->show();
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(view->sizeHint());
    }
}

// The endless series alone, written once per run.
const QString& endlessSeriesStore()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        BenchCalendars::writeEndlessSeries(dir.filePath(QStringLiteral("Calendars/work")));
        return dir.path();
    }();
    return path;
}

void FirstShowOverAnEndlessEverySecondSeries(benchmark::State& state)
{
    launchAndShow(state, endlessSeriesStore());
}
BENCHMARK(FirstShowOverAnEndlessEverySecondSeries)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void FirstShowOverAHundredThousandFiles(benchmark::State& state)
{
    launchAndShow(state, BenchCalendars::hundredThousandFilesStore());
}
BENCHMARK(FirstShowOverAHundredThousandFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

void ShowAgainAfterAHundredThousandFilesLanded(benchmark::State& state)
{
    showAfterTheReads(state, BenchCalendars::hundredThousandFilesStore());
}
BENCHMARK(ShowAgainAfterAHundredThousandFilesLanded)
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
