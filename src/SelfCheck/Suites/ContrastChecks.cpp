// The surface contrast captures: every floating tool open at once, photographed under each
// surface contrast in the dark and then the light look. Nothing is judged in the pictures; the
// one line says whether every capture had the tools it was meant to show.

#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Appearance.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Snapshot.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QStringList>

namespace FloatingCalculatorSelfTest {

namespace contrast {
namespace {

using Look = Platform::Appearance::Override;
using PositionChoice = FloatingToolSettings::PositionChoice;
using EdgeChoice = FloatingToolSettings::EdgeChoice;

struct Step {
    FloatingSurfaceContrast contrast;
    QString word;
};

const QList<Step>& steps()
{
    static const QList<Step> table{{FloatingSurfaceContrast::subtle, QStringLiteral("subtle")},
                                   {FloatingSurfaceContrast::balanced, QStringLiteral("balanced")},
                                   {FloatingSurfaceContrast::high, QStringLiteral("high")}};
    return table;
}

// The tools the suite opens: all of them; a run's fixture file may name fewer, as a run where
// one failed to open would have.
QList<FloatingToolID> toolsShown()
{
    const auto value =
        SuiteFixtures::value(QStringLiteral("contrastChecks"), QStringLiteral("tools shown"));
    if (!value)
        return FloatingToolIDs::allCases();
    QList<FloatingToolID> tools;
    for (const auto& raw : value->toArray())
        if (const auto tool = FloatingToolIDs::fromRawValue(raw.toString()))
            tools.append(*tool);
    return tools;
}

// The tools whose panel a capture should hold but does not, by raw value.
QStringList missingPanels()
{
    QStringList missing;
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        if (!FloatingTools::host(tool).isVisible())
            missing.append(FloatingToolIDs::rawValue(tool));
    return missing;
}

} // namespace
} // namespace contrast

void contrastChecks(const SelfCheckContext&)
{
    using namespace contrast;
    auto& settings = FloatingToolSettings::shared();
    const FloatingSurfaceContrast saved = settings.surfaceContrast();
    // Whatever ends the suite, the look, the contrast, the panels and the five placement
    // choices are put back as this suite leaves them.
    const auto restore = qScopeGuard([&settings, saved] {
        Snapshot::setLook(Look::none);
        settings.setSurfaceContrast(saved);
        for (const FloatingToolID tool : FloatingToolIDs::allCases())
            FloatingTools::host(tool).close();
        settle(500);
        for (const FloatingToolID tool :
             {FloatingToolID::calculator, FloatingToolID::currency, FloatingToolID::timer})
            settings.setPositionChoice(PositionChoice::tolvaneDefault(), tool);
        for (const FloatingToolID tool :
             {FloatingToolID::worldClock, FloatingToolID::weatherCalendar})
            settings.setEdgeChoice(EdgeChoice::tolvaneDefault(), tool);
    });

    settings.setPositionChoice(PositionChoice::custom(FloatingOpeningPosition::topLeft),
                               FloatingToolID::calculator);
    settings.setPositionChoice(PositionChoice::custom(FloatingOpeningPosition::bottomLeft),
                               FloatingToolID::currency);
    settings.setPositionChoice(PositionChoice::custom(FloatingOpeningPosition::bottomRight),
                               FloatingToolID::timer);
    settings.setEdgeChoice(EdgeChoice::custom(FloatingCollectionEdge::top),
                           FloatingToolID::worldClock);
    settings.setEdgeChoice(EdgeChoice::custom(FloatingCollectionEdge::bottom),
                           FloatingToolID::weatherCalendar);
    for (const FloatingToolID tool : toolsShown()) {
        FloatingTools::host(tool).show();
        settle(400);
    }

    // A capture without one of the tools would be taken for a good picture of all of them.
    QStringList lacking;
    for (const bool dark : {true, false}) {
        Snapshot::setLook(dark ? Look::dark : Look::light);
        for (const Step& step : steps()) {
            settings.setSurfaceContrast(step.contrast);
            settle(600);
            const QString name = QStringLiteral("contrast-") +
                                 (dark ? QStringLiteral("dark") : QStringLiteral("light")) +
                                 QLatin1Char('-') + step.word;
            const QStringList missing = missingPanels();
            if (!missing.isEmpty())
                lacking.append(name + QStringLiteral(" lacks ") + missing.join(u','));
            shot(name);
        }
    }
    check(lacking.isEmpty(),
          QStringLiteral("contrast captures taken (dark/light × subtle/balanced/high)"),
          [&lacking] { return lacking.join(QStringLiteral("; ")); });
}

} // namespace FloatingCalculatorSelfTest
