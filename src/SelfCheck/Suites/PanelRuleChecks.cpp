// The panel rule suite: a first click on a panel without the keyboard takes it and still acts;
// which tools defer their first click; every tool notices a resize made from outside and is
// put back on screen; open panels step aside for a system prompt and come back on a click.

#include "AppSupport/CheckWaits.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/SuiteConditions.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/SuiteProbes.h"
#include "SelfCheck/Suites/Suites.h"
#include <QJsonArray>

#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QWidget>

#include <memory>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace panelRules {
namespace {

// The probe's content: a grey field that counts single taps.
class TapField final : public QWidget {
public:
    explicit TapField(std::function<void()> tapped) : tapped_(std::move(tapped))
    {
        setFixedSize(160, 80);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::gray); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            tapped_();
    }

private:
    std::function<void()> tapped_;
};

// The panels that hold back a first click until they have the keyboard: the tools whose first
// click often lands on a control (a file card, a history card); a run's fixture file may name
// others.
QSet<FloatingToolID> defersFirstClick()
{
    QSet<FloatingToolID> tools{FloatingToolID::desktop, FloatingToolID::kavoLaunch,
                               FloatingToolID::clipboard};
    if (const auto value = SuiteFixtures::value(QStringLiteral("panelRuleChecks"),
                                                QStringLiteral("first-click tools"))) {
        tools.clear();
        for (const auto& raw : value->toArray())
            if (const auto tool = FloatingToolIDs::fromRawValue(raw.toString()))
                tools.insert(*tool);
    }
    return tools;
}

Platform::ScreenPoint centre(const Platform::ScreenRect& r)
{
    return {r.midX(), r.midY()};
}

void firstClick()
{
    int taps = 0;
    auto regions = std::make_shared<FloatingHitRegions>();
    regions->setShape(QStringLiteral("probe"), QRectF(0, 0, 160, 80), 0);
    auto probe = std::make_unique<FloatingPanel>(
        QSize(160, 80), new TapField(SuiteProbes::counter(taps)), regions, false);
    probe->defersFirstClick = true;
    probe->setFrame({300, 300, 160, 80});
    probe->orderFrontRegardless();
    settle(400);
    // A panel shown by a program holds no keyboard until the user acts on it.
    settle(200);
    clickAt(*probe, centre(probe->frame()));
    const qint64 deadline = Platform::clock().monotonicMilliseconds() + 3000;
    while (taps < 1 && Platform::clock().monotonicMilliseconds() < deadline) {
        CheckWaits::sleep(50);
        waitForDesktopSpace();
    }
    const bool key = probe->isKey();
    const int replayed = probe->replayedFirstClicks();
    check(key && taps == 1 && replayed == 1,
          QStringLiteral("a floating window's first click, made without the keyboard, takes the "
                         "keyboard and still acts"),
          [=] {
              return QStringLiteral("key ") + text(key) +
                     QStringLiteral(" taps %1 replayed %2").arg(taps).arg(replayed);
          });
    probe->orderOut();
}

void perTool()
{
    QStringList firstClicks;
    QStringList resizes;
    QStringList screens;
    const QSet<FloatingToolID> deferring = defersFirstClick();
    QList<FloatingToolID> tools = FloatingToolIDs::hostedCases();
    tools.removeAll(FloatingToolID::keyboard);
    tools.removeAll(FloatingToolID::mouse);
    for (const FloatingToolID tool : tools) {
        const QString raw = FloatingToolIDs::rawValue(tool);
        FloatingToolHost& host = FloatingTools::host(tool);
        host.show();
        settle(800);
        FloatingPanel* panel = host.panel();
        const auto screen = panel ? firstScreenHoldingCentre(panel->frame()) : std::nullopt;
        if (!panel || !screen) {
            screens.append(raw + QStringLiteral(": not open"));
            continue;
        }
        if (panel->defersFirstClick != deferring.contains(tool))
            firstClicks.append(raw);
        const int before = panel->outsideResizes();
        const auto frame = panel->frame();
        panel->setFrame({frame.x, frame.y, frame.width + 90, frame.height + 40});
        waitForStableFrame(*panel, 2000);
        if (panel->outsideResizes() == before)
            resizes.append(raw);
        const auto content = panel->frame().insetBy(FloatingToolHost::contentMargin,
                                                    FloatingToolHost::contentMargin);
        const auto visible =
            firstScreenHoldingCentre(panel->frame()).value_or(*screen).visibleFrame;
        const auto grown = visible.insetBy(-1, -1);
        if (content.x < grown.x || content.y < grown.y || content.maxX() > grown.maxX() ||
            content.maxY() > grown.maxY())
            screens.append(raw + u' ' + CheckText::frame(content));
        host.close();
        settle(400);
    }
    check(firstClicks.isEmpty(),
          QStringLiteral("the first-click rule is on for Clipboard & Kavo List, and only there"),
          [firstClicks] { return firstClicks.join(QStringLiteral(", ")); });
    check(resizes.isEmpty(), QStringLiteral("every floating tool is told when SwiftUI resizes it"),
          [resizes] { return resizes.join(QStringLiteral(", ")); });
    check(screens.isEmpty(), QStringLiteral("\u2026and every one is put back wholly on screen"),
          [screens] { return screens.join(QStringLiteral("; ")); });
}

void stepAside()
{
    const FloatingToolID tools[] = {FloatingToolID::calculator, FloatingToolID::timer,
                                    FloatingToolID::worldClock};
    for (const FloatingToolID tool : tools)
        FloatingTools::host(tool).show();
    settle(800);
    QList<FloatingPanel*> panels;
    QList<int> levels;
    for (const FloatingToolID tool : tools) {
        if (FloatingPanel* panel = FloatingTools::host(tool).panel()) {
            panels.append(panel);
            levels.append(panel->level());
        }
    }
    SystemPrompt::openSettings(std::nullopt);
    check(panels.size() == 3 && allWhere(panels,
                                         [](const FloatingPanel* panel) {
                                             return panel->levelBeforeStepAside().has_value() &&
                                                    panel->level() == 0;
                                         }),
          QStringLiteral(
              "a system prompt: every open floating window steps aside (below ordinary windows)"));
    if (!panels.isEmpty()) {
        FloatingPanel* first = panels.first();
        const auto& shapes = first->regions().shapes;
        if (!shapes.isEmpty() && first->contentView()) {
            const QRectF shape = shapes.begin()->rect;
            const QPointF inside = first->contentView()->mapToGlobal(shape.center());
            clickAt(*first,
                    Platform::ScreenSpace::fromQt(inside, Platform::screens().primaryQtGeometry()));
            settle(200);
            check(!first->levelBeforeStepAside() && first->level() == levels.first(),
                  QStringLiteral("\u2026and a window is back at its own level once it's clicked"));
        }
    }
    for (const FloatingToolID tool : tools)
        FloatingTools::host(tool).close();
    settle(400);
}

} // namespace
} // namespace panelRules

void panelRuleChecks(const SelfCheckContext&)
{
    using namespace panelRules;
    firstClick();
    perTool();
    stepAside();
}

} // namespace FloatingCalculatorSelfTest
