// Where the small floating tools open and how they keep apart: the placement rule on made-up
// screens, Last Position, the currency converter's and the World Clock's opening and anchoring,
// two tools that want one spot, the calculator's tape at every opening position, and a World
// Clock full of cities. Every suite puts back the choices it changed, also when it ends early.

#include "AppSupport/AppStoreOverride.h"
#include "Calculator/CalculatorModel.h"
#include "Currency/CurrencyModel.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingPlacement.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/CollectionPasses.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/SuiteConditions.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"
#include "WorldClock/WorldClockModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QScopeGuard>

#include <cmath>

namespace FloatingCalculatorSelfTest {

using Platform::ScreenPoint;
using Platform::ScreenRect;
using Platform::ScreenSize;

namespace {

using Position = FloatingOpeningPosition;
using Edge = FloatingCollectionEdge;
using PositionChoice = FloatingToolSettings::PositionChoice;
using EdgeChoice = FloatingToolSettings::EdgeChoice;
constexpr double spotInset = 16;
const QString noFrame = QStringLiteral("no panel or screen");

FloatingToolHost& hostOf(FloatingToolID tool)
{
    return FloatingTools::host(tool);
}

// A number as a detail writes it: the shortest text that reads back, whole ones with ".0".
QString number(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    QString text = QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

// "(x, y, w, h)" and "(x, y)", the plain forms of the details.
QString plainForm(const ScreenRect& r)
{
    return u'(' + number(r.x) + QStringLiteral(", ") + number(r.y) + QStringLiteral(", ") +
           number(r.width) + QStringLiteral(", ") + number(r.height) + u')';
}

QString plainForm(ScreenPoint p)
{
    return u'(' + number(p.x) + QStringLiteral(", ") + number(p.y) + u')';
}

ScreenRect grown(const ScreenRect& r, double by)
{
    return r.insetBy(-by, -by);
}

bool holds(const ScreenRect& outer, const ScreenRect& inner)
{
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

bool overlap(const std::optional<ScreenRect>& a, const std::optional<ScreenRect>& b)
{
    return a && b && a->intersects(*b);
}

ScreenPoint origin(const ScreenRect& r)
{
    return {r.x, r.y};
}

double distance(ScreenPoint a, ScreenPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

ScreenRect centred(ScreenSize size, const ScreenRect& visible)
{
    return {visible.midX() - size.width / 2, visible.midY() - size.height / 2, size.width,
            size.height};
}

std::optional<ScreenRect> visibleFrame()
{
    const auto screen = FloatingToolSettings::screenWithPointer();
    return screen ? std::optional(screen->visibleFrame) : std::nullopt;
}

// Moves a panel as a drag by the user would: its frame origin set from outside the host.
void drag(FloatingToolHost& host, ScreenPoint to)
{
    if (FloatingPanel* panel = host.panel()) {
        ScreenRect frame = panel->frame();
        frame.x = to.x;
        frame.y = to.y;
        panel->setFrame(frame);
    }
}

QString kindName(FloatingPlacement::Kind kind)
{
    switch (kind) {
    case FloatingPlacement::Kind::preferred:
        return QStringLiteral("preferred");
    case FloatingPlacement::Kind::sideBySide:
        return QStringLiteral("sideBySide");
    case FloatingPlacement::Kind::aboveBelow:
        return QStringLiteral("aboveBelow");
    case FloatingPlacement::Kind::standard:
        return QStringLiteral("standard");
    case FloatingPlacement::Kind::overlapFallback:
        return QStringLiteral("overlapFallback");
    }
    return {};
}

// A fixture the run may replace (see SuiteFixtures): a number, a point or a position.
double fixtureNumber(const QString& suite, const QString& name, double fallback)
{
    const auto value = SuiteFixtures::value(suite, name);
    return value && value->isDouble() ? value->toDouble() : fallback;
}

ScreenPoint fixturePoint(const QString& suite, const QString& name, ScreenPoint fallback)
{
    const auto value = SuiteFixtures::value(suite, name);
    if (!value || !value->isArray() || value->toArray().size() != 2)
        return fallback;
    return {value->toArray().at(0).toDouble(), value->toArray().at(1).toDouble()};
}

std::optional<Position> fixturePosition(const QString& suite, const QString& name)
{
    const auto value = SuiteFixtures::value(suite, name);
    return value ? FloatingOpeningPositions::fromRawValue(value->toString()) : std::nullopt;
}

// Settles, and then waits for a move the host animates (after a new position choice) to end: on a
// busy machine it may outlast the settling time. The window server's reports of the move's steps
// can still arrive after the last one was set, each putting the window back for a moment, so the
// wait ends only once the frame holds still.
void settleMoved(const FloatingToolHost& host, int milliseconds)
{
    settle(milliseconds);
    waitUntil(2000, [&host] { return !host.isAnimatingMove(); });
    if (const FloatingPanel* panel = host.panel())
        waitForStableFrame(*panel, 2000);
}

// Shows a hidden edge collection, or moves an open one to its new edge.
void showOrReanchor(FloatingToolHost& host)
{
    if (host.isVisible())
        host.applyPositionPreference();
    else
        host.show();
}

} // namespace

bool inScratchStore(const QString& what)
{
    const auto store = AppStoreOverride::directory();
    const bool scratch =
        FloatingTools::isIsolated() && store && DataDirectory::location() == *store;
    if (!scratch)
        check(false, what + QStringLiteral(" change only in a scratch store"),
              [] { return QStringLiteral("data in ") + DataDirectory::location(); });
    return scratch;
}

// ---- The placement rule on made-up screens --------------------------------------------------

void placementRuleChecks(const SelfCheckContext&)
{
    using FloatingPlacement::Kind;
    struct Screen {
        QString name;
        ScreenRect visible;
    };
    QList<Screen> screens{
        {QStringLiteral("13-inch 1470x919"), {0, 0, 1470, 881}},
        {QStringLiteral("15-inch 1710x1069"), {0, 0, 1710, 1031}},
        {QStringLiteral("this Mac 1920x1205"), {0, 0, 1920, 1205}},
        {QStringLiteral("27-inch 2560x1440"), {0, 25, 2560, 1390}},
        {QStringLiteral("ultrawide 3440x1440"), {0, 25, 3440, 1390}},
        {QStringLiteral("second display left of main"), {-1920, 0, 1920, 1080}},
    };
    // A run may bring screens of its own: [{"name": ..., "visible": [x, y, w, h]}, ...].
    if (const auto given =
            SuiteFixtures::value(QStringLiteral("placementRuleChecks"), QStringLiteral("screens"));
        given && given->isArray()) {
        screens.clear();
        for (const QJsonValue& entry : given->toArray()) {
            const QJsonArray v = entry.toObject().value(QStringLiteral("visible")).toArray();
            screens.append(
                {entry.toObject().value(QStringLiteral("name")).toString(),
                 {v.at(0).toDouble(), v.at(1).toDouble(), v.at(2).toDouble(), v.at(3).toDouble()}});
        }
    }
    const ScreenSize calculator{508, 468};
    const ScreenSize currency{340, 440};
    struct Order {
        QString name;
        ScreenSize first;
        ScreenSize second;
    };
    const Order orders[] = {
        {QStringLiteral("Calculator then Currency"), calculator, currency},
        {QStringLiteral("Currency then Calculator"), currency, calculator},
    };
    const int spacing = int(FloatingPlacement::gap);
    for (const Screen& screen : screens) {
        const ScreenRect& v = screen.visible;
        for (const Order& order : orders) {
            const auto first = FloatingPlacement::resolve(centred(order.first, v), v, {});
            const auto second =
                FloatingPlacement::resolve(centred(order.second, v), v, {first.frame});
            const QString prefix =
                QStringLiteral("rule: ") + screen.name + QStringLiteral(", ") + order.name;
            check(!grown(first.frame, spacing - 0.5).intersects(second.frame) &&
                      holds(grown(v, 0.5), second.frame) && second.kind == Kind::sideBySide,
                  prefix +
                      QStringLiteral(" \u2192 side by side, %1 pt apart, on screen").arg(spacing),
                  [&] { return kindName(second.kind) + u' ' + plainForm(second.frame); });
            const double gap = first.frame.maxX() <= second.frame.minX()
                                   ? second.frame.minX() - first.frame.maxX()
                                   : first.frame.minX() - second.frame.maxX();
            check(std::fabs(gap - spacing) < 0.6,
                  prefix + QStringLiteral(" spacing is %1 pt").arg(spacing),
                  [gap] { return number(gap); });
        }
    }

    const ScreenRect small{0, 0, 900, 560};
    const auto fallback =
        FloatingPlacement::resolve(centred(currency, small), small, {centred(calculator, small)});
    check(fallback.kind == Kind::overlapFallback && holds(small, fallback.frame),
          QStringLiteral("rule: no room (900x560) \u2192 overlap fallback, still fully on screen"),
          [&] { return kindName(fallback.kind); });

    const ScreenRect narrow{0, 0, 700, 1400};
    const ScreenRect obstacle = centred(currency, narrow);
    const auto elsewhere = FloatingPlacement::resolve(obstacle, narrow, {obstacle});
    check(elsewhere.kind == Kind::aboveBelow || elsewhere.kind == Kind::standard,
          QStringLiteral("rule: no room beside (700 wide) \u2192 another free spot (") +
              kindName(elsewhere.kind) + u')',
          [&] { return plainForm(elsewhere.frame); });
    check(!elsewhere.frame.intersects(obstacle), QStringLiteral("rule: that spot doesn't overlap"));
}

// ---- Last Position --------------------------------------------------------------------------

void lastPositionChecks(const SelfCheckContext&)
{
    auto& settings = FloatingToolSettings::shared();
    auto& host = hostOf(FloatingToolID::calculator);
    const auto tool = FloatingToolID::calculator;
    const auto restore = qScopeGuard(
        [&settings, tool] { settings.setPositionChoice(PositionChoice::tolvaneDefault(), tool); });

    settings.setPositionChoice(PositionChoice::custom(Position::lastPosition), tool);
    open();
    if (!host.panel()) {
        check(false, QStringLiteral("calculator panel"));
        return;
    }
    const ScreenRect before = host.panel()->frame();
    const ScreenPoint target = fixturePoint(
        QStringLiteral("lastPositionChecks"), QStringLiteral("drag target"),
        before.x == 300 && before.y == 260 ? ScreenPoint{360, 300} : ScreenPoint{300, 260});
    drag(host, target);
    settle(300);
    closeAndWait();
    open();
    const ScreenPoint reopened = host.panel() ? origin(host.panel()->frame()) : ScreenPoint{};
    check(distance(reopened, target) < 1,
          QStringLiteral("Last Position reopens where it was dragged"),
          [&] { return plainForm(reopened) + QStringLiteral(" vs ") + plainForm(target); });

    const auto saved = settings.lastOrigin(tool);
    settings.setPositionChoice(PositionChoice::custom(Position::topLeft), tool);
    host.applyPositionPreference();
    settleMoved(host, 600);
    checkPosition(Position::topLeft,
                  QStringLiteral("Position control choice moves it at once (Top Left)"));

    drag(host, {600, 300});
    settle(300);
    check(settings.lastOrigin(tool) == saved,
          QStringLiteral(
              "dragging with an explicit position doesn't overwrite the saved Last Position"));
    closeAndWait();
    open();
    checkPosition(Position::topLeft,
                  QStringLiteral("explicit Top Left reopens at Top Left after a drag"));
    shot(QStringLiteral("calculator-topLeft-with-position-control"));
    closeAndWait();
}

// ---- The currency converter and the World Clock ---------------------------------------------

void currencyChecks(const SelfCheckContext& context)
{
    auto& settings = FloatingToolSettings::shared();
    auto& host = hostOf(FloatingToolID::currency);
    const auto tool = FloatingToolID::currency;
    const auto restore = qScopeGuard(
        [&settings, tool] { settings.setPositionChoice(PositionChoice::tolvaneDefault(), tool); });
    // Where the converter stands against where `spot` puts it; a missing panel or screen is a
    // failure of its own.
    const auto at =
        [&host](const QString& name,
                const std::function<ScreenPoint(const ScreenRect&, const ScreenRect&)>& spot) {
            const auto composition = host.compositionFrame();
            const auto visible = visibleFrame();
            if (!composition || !visible) {
                check(false, name, [] { return noFrame; });
                return;
            }
            check(distance(origin(*composition), spot(*composition, *visible)) < 1, name,
                  [&] { return plainForm(*composition); });
        };

    settings.setGlobalPosition(Position::center);
    settings.setPositionChoice(PositionChoice::tolvaneDefault(), tool);
    host.show();
    settle(2500);
    at(QStringLiteral("Currency opens at Center"), [](const ScreenRect& c, const ScreenRect& v) {
        return ScreenPoint{v.midX() - c.width / 2, v.midY() - c.height / 2};
    });
    const CurrencyModel* model = context.currency;
    check(model && model->table().has_value(),
          QStringLiteral("Currency has rates (fetched on open)"),
          [model] { return model ? model->fetchError().value_or(QString()) : QString(); });
    shot(QStringLiteral("currency-center"));

    settings.setPositionChoice(
        PositionChoice::custom(
            fixturePosition(QStringLiteral("currencyChecks"), QStringLiteral("chosen position"))
                .value_or(Position::bottomRight)),
        tool);
    host.applyPositionPreference();
    settleMoved(host, 600);
    at(QStringLiteral("Currency Position \u2192 Bottom Right moves it"),
       [](const ScreenRect& c, const ScreenRect& v) {
           return ScreenPoint{v.maxX() - spotInset - c.width, v.minY() + spotInset};
       });
    shot(QStringLiteral("currency-bottomRight"));
    host.close();
    settle(400);
}

void worldClockChecks(const SelfCheckContext& context)
{
    auto& settings = FloatingToolSettings::shared();
    auto& host = hostOf(FloatingToolID::worldClock);
    const auto tool = FloatingToolID::worldClock;
    const auto restore = qScopeGuard([&settings, tool] {
        settings.setEdgeChoice(EdgeChoice::tolvaneDefault(), tool);
        settings.setGlobalCollectionEdge(Edge::top);
    });

    const double edgeInset =
        fixtureNumber(QStringLiteral("worldClockChecks"), QStringLiteral("inset"), spotInset);
    const qsizetype cities = context.worldClock ? context.worldClock->zones().size() : 0;
    info(QStringLiteral("world clock zones=%1").arg(cities));
    check(cities != 0, QStringLiteral("World Clock has cities to show"));

    for (const Edge edge : {Edge::top, Edge::bottom, Edge::left, Edge::right}) {
        const QString title = FloatingCollectionEdges::title(edge);
        settings.setEdgeChoice(EdgeChoice::custom(edge), tool);
        showOrReanchor(host);
        settleMoved(host, 900);
        const auto w = host.compositionFrame();
        const auto v = visibleFrame();
        if (!w || !v) {
            check(false, QStringLiteral("world clock ") + title + QStringLiteral(" frame"));
            continue;
        }
        const auto near = [](double a, double b) { return std::fabs(a - b) < 1; };
        bool anchored = false;
        switch (edge) {
        case Edge::top:
            anchored = near(w->maxY(), v->maxY() - edgeInset) && near(w->midX(), v->midX());
            break;
        case Edge::bottom:
            anchored = near(w->minY(), v->minY() + edgeInset) && near(w->midX(), v->midX());
            break;
        case Edge::left:
            anchored = near(w->minX(), v->minX() + edgeInset) && near(w->midY(), v->midY());
            break;
        case Edge::right:
            anchored = near(w->maxX(), v->maxX() - edgeInset) && near(w->midY(), v->midY());
            break;
        }
        check(anchored, QStringLiteral("World Clock anchored ") + title,
              [&] { return plainForm(*w) + QStringLiteral(" visible ") + plainForm(*v); });
        const bool horizontal = FloatingCollectionEdges::isHorizontal(edge);
        check(horizontal ? w->width > w->height : w->height > w->width,
              QStringLiteral("World Clock ") +
                  (horizontal ? QStringLiteral("row") : QStringLiteral("column")) +
                  QStringLiteral(" at ") + title,
              [&] { return plainForm(*w); });
        check(holds(v->insetBy(15, 15), *w),
              QStringLiteral("World Clock fits on screen at ") + title,
              [&] { return plainForm(*w); });
        info(QStringLiteral("world clock ") + title + QStringLiteral(" objects=") +
             CheckText::frame(*w));
        shot(QStringLiteral("worldclock-") + FloatingCollectionEdges::rawValue(edge));
    }
    check(host.panel() && !host.panel()->isMovable(),
          QStringLiteral("World Clock can't be dragged (anchored)"));

    settings.setEdgeChoice(EdgeChoice::tolvaneDefault(), tool);
    settings.setGlobalCollectionEdge(Edge::top);
    host.applyPositionPreference();
    settleMoved(host, 800);
    const auto w = host.compositionFrame();
    const auto v = visibleFrame();
    if (!w || !v)
        check(false, QStringLiteral("Tolvane Default \u2192 global Top"), [] { return noFrame; });
    else
        check(std::fabs(w->maxY() - (v->maxY() - spotInset)) < 1,
              QStringLiteral("Tolvane Default \u2192 global Top"));
    host.close();
    settle(400);
}

// ---- Two tools that want one spot ------------------------------------------------------------

void collisionChecks(const SelfCheckContext& context)
{
    auto& settings = FloatingToolSettings::shared();
    auto& calculator = hostOf(FloatingToolID::calculator);
    auto& currency = hostOf(FloatingToolID::currency);
    auto& clock = hostOf(FloatingToolID::worldClock);
    CalculatorModel* model = context.calculator;
    const auto restore = qScopeGuard([&settings] {
        settings.setPositionChoice(PositionChoice::tolvaneDefault(), FloatingToolID::calculator);
        settings.setPositionChoice(PositionChoice::tolvaneDefault(), FloatingToolID::currency);
        settings.setEdgeChoice(EdgeChoice::tolvaneDefault(), FloatingToolID::worldClock);
    });
    const auto setTape = [model](bool shows) {
        if (model)
            model->setShowsFloatingTape(shows);
    };
    const auto closeBoth = [&] {
        calculator.close();
        currency.close();
        settle(500);
    };
    const auto apart = [&](const QString& name) {
        check(!overlap(calculator.compositionFrame(), currency.compositionFrame()), name);
    };

    settings.setGlobalPosition(Position::center);
    settings.setPositionChoice(PositionChoice::tolvaneDefault(), FloatingToolID::calculator);
    const auto currencyChoice =
        fixturePosition(QStringLiteral("collisionChecks"), QStringLiteral("currency choice"));
    settings.setPositionChoice(currencyChoice ? PositionChoice::custom(*currencyChoice)
                                              : PositionChoice::tolvaneDefault(),
                               FloatingToolID::currency);
    setTape(true);

    struct Pass {
        std::optional<Edge> edge;
        QString label;
        QString shotWord; // empty: no captures
    };
    const Pass passes[] = {
        {std::nullopt, QStringLiteral("no World Clock"), QStringLiteral("none")},
        {Edge::top, QStringLiteral("World Clock Top"), QStringLiteral("top")},
        {Edge::bottom, QStringLiteral("World Clock Bottom"), {}},
        {Edge::left, QStringLiteral("World Clock Left"), {}},
        {Edge::right, QStringLiteral("World Clock Right"), {}},
    };
    struct Order {
        FloatingToolID first;
        FloatingToolID second;
    };
    const Order orders[] = {{FloatingToolID::calculator, FloatingToolID::currency},
                            {FloatingToolID::currency, FloatingToolID::calculator}};
    const QString dash = QStringLiteral(" \u2014 ");
    for (const Pass& pass : passes) {
        if (pass.edge) {
            settings.setEdgeChoice(EdgeChoice::custom(*pass.edge), FloatingToolID::worldClock);
            showOrReanchor(clock);
            settle(900);
        }
        for (const Order& order : orders) {
            auto& first = hostOf(order.first);
            auto& second = hostOf(order.second);
            const QString orderText = FloatingToolIDs::title(order.first) +
                                      QStringLiteral(" then ") +
                                      FloatingToolIDs::title(order.second);
            const QString prefix = pass.label + QStringLiteral(": ") + orderText + dash;
            first.show();
            settle(500);
            const auto firstBefore = first.compositionFrame();
            second.show();
            settle(500);
            check(first.compositionFrame() == firstBefore,
                  prefix + QStringLiteral("the open one isn't moved"));
            apart(prefix + QStringLiteral("no overlap"));
            if (pass.edge) {
                const auto strip = clock.compositionFrame();
                check(!overlap(calculator.compositionFrame(), strip) &&
                          !overlap(currency.compositionFrame(), strip),
                      prefix + QStringLiteral("neither under the World Clock"));
            }
            const auto visible = visibleFrame();
            const auto onScreen = [&visible](const FloatingToolHost& host) {
                const auto frame = host.compositionFrame();
                return visible && frame && holds(grown(*visible, 0.5), *frame);
            };
            check(onScreen(calculator) && onScreen(currency),
                  prefix + QStringLiteral("both fully on screen"),
                  [&visible]() -> QString { return visible ? QString() : noFrame; });
            info(pass.label + u' ' + orderText + QStringLiteral(" calc=") +
                 text(calculator.compositionFrame()) + QStringLiteral(" currency=") +
                 text(currency.compositionFrame()));
            if (!pass.shotWord.isEmpty())
                shot(QStringLiteral("collision-") + pass.shotWord + u'-' +
                     FloatingToolIDs::rawValue(order.first) + QStringLiteral("-first"));
            check(settings.positionChoice(order.second).isTolvaneDefault() &&
                      settings.globalPosition() == Position::center,
                  prefix + QStringLiteral("saved positions unchanged"));
            closeBoth();
        }
    }
    clock.close();
    settle(400);

    // The tape grows the calculator beside an open converter.
    settings.setEdgeChoice(EdgeChoice::tolvaneDefault(), FloatingToolID::worldClock);
    setTape(false);
    settle(400);
    calculator.show();
    settle(500);
    currency.show();
    settle(500);
    const auto currencyBefore = currency.compositionFrame();
    apart(QStringLiteral("tape hidden: side by side"));
    setTape(true);
    settleMoved(calculator, 800);
    check(currency.compositionFrame() == currencyBefore,
          QStringLiteral("showing the tape doesn't move Currency"));
    {
        const auto frame = calculator.compositionFrame();
        const auto visible = visibleFrame();
        check(frame && visible && holds(grown(*visible, 0.5), *frame),
              QStringLiteral(
                  "showing the tape keeps Calculator on screen without moving it for Currency"),
              [&]() -> QString {
                  if (!frame || !visible)
                      return noFrame;
                  return text(frame) + QStringLiteral(" vs ") + text(currencyBefore);
              });
    }
    shot(QStringLiteral("collision-tape-shown-next-to-currency"));
    closeBoth();

    // Both in the same corner.
    settings.setPositionChoice(PositionChoice::custom(Position::topRight),
                               FloatingToolID::calculator);
    settings.setPositionChoice(PositionChoice::custom(Position::topRight),
                               FloatingToolID::currency);
    calculator.show();
    settle(500);
    currency.show();
    settle(500);
    apart(QStringLiteral("both Top Right \u2192 side by side"));
    check(settings.positionChoice(FloatingToolID::currency) ==
              PositionChoice::custom(Position::topRight),
          QStringLiteral("Currency's Top Right preference kept"));
    closeBoth();

    // A remembered spot on top of the calculator.
    if (const auto frame = calculator.compositionFrame())
        settings.setLastOrigin(origin(*frame), FloatingToolID::currency);
    const auto remembered = settings.lastOrigin(FloatingToolID::currency);
    settings.setPositionChoice(PositionChoice::custom(Position::lastPosition),
                               FloatingToolID::currency);
    calculator.show();
    settle(500);
    currency.show();
    settle(500);
    apart(QStringLiteral("Last Position on top of the calculator \u2192 moved aside"));
    check(settings.lastOrigin(FloatingToolID::currency) == remembered,
          QStringLiteral("Last Position's saved spot unchanged by the adjustment"));
    closeBoth();
}

// ---- The calculator's tape at every opening position ----------------------------------------

void tapePositionChecks(const SelfCheckContext& context)
{
    auto& settings = FloatingToolSettings::shared();
    auto& calculator = hostOf(FloatingToolID::calculator);
    auto& currency = hostOf(FloatingToolID::currency);
    auto& clock = hostOf(FloatingToolID::worldClock);
    CalculatorModel* model = context.calculator;
    const auto restore = qScopeGuard([&settings, model] {
        if (model)
            model->setShowsFloatingTape(true);
        settings.setPositionChoice(PositionChoice::tolvaneDefault(), FloatingToolID::calculator);
        settings.setEdgeChoice(EdgeChoice::tolvaneDefault(), FloatingToolID::worldClock);
    });
    const auto tapeShown = [model] { return model && model->showsFloatingTape(); };
    const auto setTape = [model](bool shows) {
        if (model)
            model->setShowsFloatingTape(shows);
    };
    const auto tapeState = [&] {
        return tapeShown() ? QStringLiteral("shown") : QStringLiteral("hidden");
    };
    const auto choose = [&](Position position) {
        settings.setPositionChoice(PositionChoice::custom(position), FloatingToolID::calculator);
        calculator.applyPositionPreference();
    };
    const QString dash = QStringLiteral(" \u2014 ");
    const double inset =
        fixtureNumber(QStringLiteral("tapePositionChecks"), QStringLiteral("inset"), spotInset);
    const auto verify = [&](Position position, const QString& name) {
        const auto objects = visibleObjects(calculator);
        const auto visible = visibleFrame();
        if (!objects || !visible) {
            check(false, name, [] { return QStringLiteral("no frame"); });
            return;
        }
        const ScreenPoint expected = FloatingOpeningPositions::origin(
            position, {objects->width, objects->height}, *visible, inset);
        const double off = distance(origin(*objects), expected);
        check(off < 1.5, name, [&] {
            return QStringLiteral("visible ") + CheckText::frame(*objects) +
                   QStringLiteral(" expected ") +
                   CheckText::frame(
                       ScreenRect{expected.x, expected.y, objects->width, objects->height});
        });
        check(holds(grown(*visible, 1), *objects),
              name + dash + QStringLiteral("fully in the usable area (not under World Clock)"),
              [&] { return CheckText::frame(*objects); });
        if (clock.isVisible() && clock.panel())
            check(!overlap(clock.compositionFrame(), objects),
                  name + dash + QStringLiteral("controls not under the World Clock"));
    };

    settings.setGlobalPosition(Position::center);
    settings.setPositionChoice(PositionChoice::tolvaneDefault(), FloatingToolID::currency);
    settings.setEdgeChoice(EdgeChoice::custom(Edge::top), FloatingToolID::worldClock);
    clock.show();
    settle(900);
    setTape(true);
    calculator.show();
    settle(500);

    choose(Position::topLeft);
    settleMoved(calculator, 600);
    verify(Position::topLeft, QStringLiteral("repro: Top Left with tape"));
    shot(QStringLiteral("repro-topLeft-tape"));
    setTape(false);
    settleMoved(calculator, 700);
    verify(Position::topLeft,
           QStringLiteral("repro: Top Left after hiding the tape (no jump toward Center)"));
    shot(QStringLiteral("repro-topLeft-no-tape"));
    choose(Position::bottomLeft);
    settleMoved(calculator, 600);
    verify(Position::bottomLeft,
           QStringLiteral("repro: Bottom Left after that (not Bottom Center)"));
    setTape(true);
    settleMoved(calculator, 700);
    verify(Position::bottomLeft, QStringLiteral("repro: tape reopened at Bottom Left"));
    calculator.close();
    settle(400);

    const auto positions = {Position::center, Position::topLeft, Position::topRight,
                            Position::bottomLeft, Position::bottomRight};
    const auto positionLoop = [&](const QString& label, bool currencyOpen) {
        for (const Position position : positions) {
            const QString title = FloatingOpeningPositions::title(position);
            const auto currencyBefore = currency.compositionFrame();
            choose(position);
            settleMoved(calculator, 600);
            verify(position,
                   label + QStringLiteral(": ") + title + QStringLiteral(", tape ") + tapeState());
            for (int toggle = 0; toggle < 3; ++toggle) {
                setTape(!tapeShown());
                settleMoved(calculator, 600);
                verify(position, label + QStringLiteral(": ") + title +
                                     QStringLiteral(" after toggling tape \u2192 ") + tapeState());
            }
            if (currencyOpen)
                check(currency.compositionFrame() == currencyBefore,
                      label + QStringLiteral(": ") + title + dash +
                          QStringLiteral("Currency not moved"));
        }
    };
    const auto currencyPasses = [&](const QString& clockLabel) {
        calculator.show();
        settle(500);
        positionLoop(clockLabel + QStringLiteral(", Currency closed"), false);
        calculator.close();
        settle(400);
        currency.show();
        settle(500);
        calculator.show();
        settle(500);
        positionLoop(clockLabel + QStringLiteral(", Currency open"), true);
        calculator.close();
        settle(400);
    };
    if (!clock.isVisible()) {
        clock.show();
        settle(900);
    }
    currency.close();
    settle(400);
    currencyPasses(QStringLiteral("clock Top"));
    clock.close();
    settle(400);
    currency.close();
    settle(400);
    currencyPasses(QStringLiteral("no clock"));
    currency.close();
    clock.close();
    settle(400);

    // A calculator the user put somewhere stays there.
    setTape(true);
    settings.setPositionChoice(PositionChoice::custom(Position::topRight),
                               FloatingToolID::calculator);
    calculator.show();
    settle(500);
    drag(calculator, {400, 300});
    settle(400);
    const auto topRight = [&]() -> std::optional<ScreenPoint> {
        const auto objects = visibleObjects(calculator);
        return objects ? std::optional(ScreenPoint{objects->maxX(), objects->maxY()})
                       : std::nullopt;
    };
    const auto corner = topRight();
    setTape(false);
    settleMoved(calculator, 600);
    const auto cornerNow = topRight();
    check(cornerNow == corner,
          QStringLiteral("dragged calculator: hiding the tape keeps it where it was put (no snap "
                         "to the corner)"),
          [&] {
              const auto optional = [](const std::optional<ScreenPoint>& p) {
                  if (!p)
                      return QStringLiteral("nil");
                  return QStringLiteral("Optional((") + number(p->x) + QStringLiteral(", ") +
                         number(p->y) + QStringLiteral("))");
              };
              return optional(corner) + QStringLiteral(" \u2192 ") + optional(cornerNow);
          });
    check(settings.positionChoice(FloatingToolID::calculator) ==
              PositionChoice::custom(Position::topRight),
          QStringLiteral("dragging doesn't change the chosen position"));
    calculator.close();
    settle(400);
    calculator.show();
    settle(500);
    verify(Position::topRight,
           QStringLiteral("reopened after the drag \u2192 chosen Top Right again"));
    calculator.close();
    settle(400);
}

// ---- A World Clock full of cities -----------------------------------------------------------

void worldClockFitChecks(const SelfCheckContext& context)
{
    auto& settings = FloatingToolSettings::shared();
    auto& host = hostOf(FloatingToolID::worldClock);
    WorldClockModel* model = context.worldClock;
    // The suite rewrites the user's list of cities: only in a scratch store, and with sync off
    // for its length, so no other device takes the list.
    if (!model || !inScratchStore(QStringLiteral("world clock cities")))
        return;
    const bool synced = context.syncEnabled && context.syncEnabled();
    if (synced && context.setSyncEnabled)
        context.setSyncEnabled(false);
    const auto syncBack = qScopeGuard([&context, synced] {
        if (synced && context.setSyncEnabled)
            context.setSyncEnabled(true);
    });
    const QList<WorldClockKit::WorldClockZone> saved = model->zones();
    const auto restore = qScopeGuard([&] {
        model->setZones(saved);
        host.close();
        settle(400);
        settings.setEdgeChoice(EdgeChoice::tolvaneDefault(), FloatingToolID::worldClock);
    });
    hostOf(FloatingToolID::weatherCalendar).close();

    struct Case {
        QString label;
        int cities;
    };
    const Case cases[] = {{QStringLiteral("8 cities"), 8},
                          {QStringLiteral("10 cities (8 shown)"), 10}};
    const QList<WorldClockKit::WorldClockZone> extra{
        {QStringLiteral("America/Chicago"), QStringLiteral("Chicago")},
        {QStringLiteral("Europe/Paris"), QStringLiteral("Paris")},
        {QStringLiteral("Asia/Singapore"), QStringLiteral("Singapore")}};
    constexpr int shownAtMost = 8;
    const int shapesPerClock = int(fixtureNumber(QStringLiteral("worldClockFitChecks"),
                                                 QStringLiteral("shapes per clock"), 2));
    for (const Case& c : cases) {
        QList<WorldClockKit::WorldClockZone> zones = saved.mid(0, shownAtMost);
        for (const WorldClockKit::WorldClockZone& zone : extra)
            if (zones.size() < c.cities)
                zones.append(zone);
        model->setZones(zones);
        for (const Edge edge : {Edge::left, Edge::right, Edge::top}) {
            const QString title = FloatingCollectionEdges::title(edge);
            settings.setEdgeChoice(EdgeChoice::custom(edge), FloatingToolID::worldClock);
            showOrReanchor(host);
            settle(1200);
            const auto screen = FloatingToolSettings::screenWithPointer();
            const auto objects = visibleObjects(host);
            if (!screen || !objects) {
                check(false, QStringLiteral("world clock ") + title + QStringLiteral(" frame"));
                continue;
            }
            const QString prefix =
                QStringLiteral("World Clock ") + c.label + QStringLiteral(" at ") + title;
            check(holds(grown(screen->visibleFrame, 0.5), *objects),
                  prefix + QStringLiteral(": every clock fully on screen"),
                  [&] { return CheckText::frame(*objects); });
            const QList<QRectF> shapes = regionRects(host);
            const qsizetype shown = std::min<qsizetype>(zones.size(), shownAtMost);
            check(shapes.size() == shapesPerClock * shown + 3,
                  prefix + QStringLiteral(" shows %1 clocks").arg(shown),
                  [&] { return QStringLiteral("%1 regions").arg(shapes.size()); });
            if (!FloatingCollectionEdges::isHorizontal(edge) && host.panel()) {
                QList<QRectF> clocks;
                QList<QRectF> labels;
                // A face and a control are square; a label is not, however short its time
                // text ("15:07" on a 24-hour clock).
                for (const QRectF& r : shapes) {
                    if (std::fabs(r.width() - r.height()) < 1 && r.width() > 40)
                        clocks.append(r);
                    else if (std::fabs(r.width() - r.height()) >= 1)
                        labels.append(r);
                }
                if (!clocks.isEmpty() && !labels.isEmpty()) {
                    const QRectF& face = clocks.first();
                    const QRectF* nearest = nullptr;
                    for (const QRectF& label : labels)
                        if (!nearest || std::fabs(label.center().y() - face.center().y()) <
                                            std::fabs(nearest->center().y() - face.center().y()))
                            nearest = &label;
                    if (std::fabs(nearest->center().y() - face.center().y()) < face.height() / 2)
                        check(edge == Edge::left ? nearest->left() >= face.right() - 1
                                                 : nearest->right() <= face.left() + 1,
                              prefix +
                                  QStringLiteral(": labels beside the clocks, toward the middle"));
                }
            }
            shot(QStringLiteral("worldclock-fit-%1-").arg(c.cities) +
                 FloatingCollectionEdges::rawValue(edge));
        }
    }
}

} // namespace FloatingCalculatorSelfTest
