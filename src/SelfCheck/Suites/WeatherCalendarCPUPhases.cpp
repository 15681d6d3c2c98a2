// The processor-use phases of the weather-and-calendar panel ("wccpu"): four steady states,
// each announced by a "FLOATTEST CPU <phase>" line and then left alone for 22 s, so a harness
// outside the app (bench/WeatherCalendar/cpu-phases.sh) can measure the app while it lasts.
// The app measures nothing; it only makes sure each phase has the panels it names, and its
// closing line fails when one did not.

#include "AppSupport/CheckWaits.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QStringList>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace cpuPhases {
namespace {

const QString suiteName = QStringLiteral("weatherCalendarCPUPhases");
constexpr int setUpMilliseconds = 3000;
constexpr int phaseMilliseconds = 22000;

using Position = FloatingToolSettings::PositionChoice;
using Edge = FloatingToolSettings::EdgeChoice;

const QList<FloatingToolID>& backgroundTools()
{
    static const QList<FloatingToolID> tools{FloatingToolID::calculator, FloatingToolID::currency,
                                             FloatingToolID::timer, FloatingToolID::worldClock};
    return tools;
}

void place()
{
    auto& s = FloatingToolSettings::shared();
    s.setPositionChoice(Position::custom(FloatingOpeningPosition::topLeft),
                        FloatingToolID::calculator);
    s.setPositionChoice(Position::custom(FloatingOpeningPosition::bottomLeft),
                        FloatingToolID::currency);
    s.setPositionChoice(Position::custom(FloatingOpeningPosition::bottomRight),
                        FloatingToolID::timer);
    s.setEdgeChoice(Edge::custom(FloatingCollectionEdge::top), FloatingToolID::worldClock);
    s.setEdgeChoice(Edge::custom(FloatingCollectionEdge::bottom), FloatingToolID::weatherCalendar);
}

void unplace()
{
    auto& s = FloatingToolSettings::shared();
    s.setPositionChoice(Position::tolvaneDefault(), FloatingToolID::calculator);
    s.setPositionChoice(Position::tolvaneDefault(), FloatingToolID::currency);
    s.setPositionChoice(Position::tolvaneDefault(), FloatingToolID::timer);
    s.setEdgeChoice(Edge::tolvaneDefault(), FloatingToolID::worldClock);
    s.setEdgeChoice(Edge::tolvaneDefault(), FloatingToolID::weatherCalendar);
}

// The daily cards the last phase asks for; a run's fixture file may ask for another count.
qint64 everythingDailyCount()
{
    if (const auto value = SuiteFixtures::value(suiteName, QStringLiteral("daily count")))
        return value->toInteger();
    return 7;
}

bool recorded(const QString& id)
{
    return listFrame(FloatingTools::host(FloatingToolID::weatherCalendar), id).has_value();
}

// What the phase lacks of the panels it names; empty when it has them all.
QStringList lacking(const QString& phase)
{
    QStringList missing;
    for (const FloatingToolID tool : backgroundTools())
        if (!FloatingTools::host(tool).isVisible())
            missing.append(FloatingToolIDs::rawValue(tool) + QStringLiteral(" is not open"));
    const auto& state = WeatherCalendarState::shared();
    const bool open = FloatingTools::host(FloatingToolID::weatherCalendar).isVisible();
    if (phase == QLatin1String("wc-closed")) {
        if (open)
            missing.append(QStringLiteral("the panel is open"));
        return missing;
    }
    if (!open || !recorded(QStringLiteral("wc.daily.strip")))
        missing.append(QStringLiteral("the panel is not shown"));
    const bool details = phase != QLatin1String("wc-open");
    if (details && !(state.detailsOpen() && recorded(QStringLiteral("wc.timeline"))))
        missing.append(QStringLiteral("no hours"));
    if (!details && state.detailsOpen())
        missing.append(QStringLiteral("the details are open"));
    if (phase == QLatin1String("wc-everything")) {
        const IntRange window = state.dailyWindow();
        const qint64 cards = window.upper - window.lower + 1;
        if (cards != 7)
            missing.append(QString::number(cards) + QStringLiteral(" daily cards"));
        const QDateTime tomorrow = PanelCalendar::dayStart(
            PanelCalendar::dateIn(WeatherCalendarState::now(), state.zone()).addDays(1),
            state.zone());
        if (state.selectedDate() != tomorrow)
            missing.append(QStringLiteral("tomorrow is not selected"));
    }
    return missing;
}

void phase(const QString& name, QStringList& problems)
{
    settle(setUpMilliseconds);
    for (const QString& missing : lacking(name))
        problems.append(name + QStringLiteral(": ") + missing);
    Platform::process().writeStandardOutput(
        (QStringLiteral("FLOATTEST CPU ") + name + u'\n').toUtf8());
    // Left alone: nothing of the runner's own may wake the app while the harness measures.
    CheckWaits::rest(phaseMilliseconds);
    waitForDesktopSpace();
}

} // namespace
} // namespace cpuPhases

void weatherCalendarCPUPhases(const SelfCheckContext&)
{
    using namespace cpuPhases;
    auto& state = WeatherCalendarState::shared();
    auto& host = FloatingTools::host(FloatingToolID::weatherCalendar);
    QStringList problems;

    place();
    for (const FloatingToolID tool : backgroundTools()) {
        FloatingTools::host(tool).show();
        settle(400);
    }
    state.resetForTesting();
    host.close();
    phase(QStringLiteral("wc-closed"), problems);

    host.show();
    phase(QStringLiteral("wc-open"), problems);

    state.openDetails();
    phase(QStringLiteral("wc-details"), problems);

    state.select(WeatherCalendarState::now().addDays(1));
    state.setDailyCount(everythingDailyCount());
    state.openDetails();
    phase(QStringLiteral("wc-everything"), problems);

    check(problems.isEmpty(), QStringLiteral("CPU phases run"),
          [&problems] { return problems.join(QStringLiteral("; ")); });

    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    state.resetForTesting();
    unplace();
}

} // namespace FloatingCalculatorSelfTest
