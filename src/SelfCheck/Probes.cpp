// The runner's window and frame probes: where a tool's objects are on screen, where two tools'
// objects overlap, what covers a tool and where a window stands in the on-screen list.

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoShareModel.h"
#include "Navigation/CapsuleNavigation.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "Shelf/FloatingShelf.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace FloatingCalculatorSelfTest {

namespace {

constexpr double minimumOverlap = 6;
constexpr double contentMargin = 28;
constexpr double invisibleAlpha = 0.05;

Platform::ScreenRect toScreen(const FloatingPanel& panel, const QRectF& local)
{
    const Platform::ScreenRect frame = panel.frame();
    return {frame.x + local.x(), frame.y + (panel.height() - local.y() - local.height()),
            local.width(), local.height()};
}

// A screen point in the panel's own top-left coordinates, those of its regions and frames.
QPointF toLocal(const FloatingPanel& panel, Platform::ScreenPoint point)
{
    const Platform::ScreenRect frame = panel.frame();
    return {point.x - frame.x, panel.height() - (point.y - frame.y)};
}

std::optional<Platform::ScreenRect> recordedFrame(const FloatingPanel* panel, const QString& id)
{
    if (!panel)
        return std::nullopt;
    const auto& instances = FloatingTestFrames::instances();
    const auto found = instances.find(id);
    if (found == instances.end() || found->second.empty())
        return std::nullopt;
    return toScreen(*panel, found->second.begin()->second);
}

const FloatingPanel* ifVisible(const FloatingPanel* panel)
{
    return panel && panel->isVisible() ? panel : nullptr;
}

Platform::ScreenRect intersection(const Platform::ScreenRect& a, const Platform::ScreenRect& b)
{
    const double x = std::max(a.x, b.x);
    const double y = std::max(a.y, b.y);
    return {x, y, std::min(a.maxX(), b.maxX()) - x, std::min(a.maxY(), b.maxY()) - y};
}

} // namespace

std::optional<Platform::ScreenRect> visibleObjects(const FloatingToolHost& host)
{
    const FloatingPanel* panel = host.panel();
    if (!panel || panel->regions().shapes.isEmpty())
        return std::nullopt;
    QRectF united;
    for (const auto& shape : panel->regions().shapes)
        united = united.isNull() ? shape.rect : united.united(shape.rect);
    return toScreen(*panel, united);
}

QList<Platform::ScreenRect> screenRegions(const FloatingToolHost& host)
{
    QList<Platform::ScreenRect> result;
    if (const FloatingPanel* panel = host.panel())
        for (const auto& shape : panel->regions().shapes)
            result.append(toScreen(*panel, shape.rect));
    return result;
}

std::optional<Platform::ScreenPoint> overlapPoint(const QList<Platform::ScreenRect>& a,
                                                  const QList<Platform::ScreenRect>& b)
{
    for (const auto& first : a) {
        for (const auto& second : b) {
            if (!first.intersects(second))
                continue;
            const auto both = intersection(first, second);
            if (both.width > minimumOverlap && both.height > minimumOverlap)
                return Platform::ScreenPoint{both.midX(), both.midY()};
        }
    }
    return std::nullopt;
}

std::optional<Platform::ScreenPoint> overlapPoint(const FloatingToolHost& a,
                                                  const FloatingToolHost& b)
{
    return overlapPoint(screenRegions(a), screenRegions(b));
}

QString windowsAbove(const Platform::ScreenRect& content,
                     const QList<Platform::WindowList::Window>& above)
{
    QStringList described;
    for (const auto& window : above) {
        if (window.alpha <= invisibleAlpha || !window.bounds.intersects(content))
            continue;
        QString owner = QStringLiteral("other app");
        if (window.ownWidget) {
            QString type = QString::fromLatin1(window.ownWidget->metaObject()->className());
            type = type.mid(type.lastIndexOf(u':') + 1);
            owner = QStringLiteral("own:") + type + u' ' + window.ownWidget->windowTitle();
        }
        described.append(u'[' + owner + QStringLiteral(" layer %1 ").arg(window.layer) +
                         CheckText::frame(window.bounds) + u']');
    }
    return described.join(u' ');
}

QString windowsAbove(const FloatingToolHost& host)
{
    const FloatingPanel* panel = host.panel();
    if (!panel)
        return {};
    const auto above = Platform::windowList().windowsAbove(panel);
    if (!above)
        return {};
    return windowsAbove(panel->frame().insetBy(contentMargin, contentMargin), *above);
}

std::optional<int> zIndex(const QWidget* window)
{
    if (!window)
        return std::nullopt;
    const auto windows = Platform::windowList().onScreen();
    if (!windows)
        return std::nullopt;
    for (qsizetype i = 0; i < windows->size(); ++i)
        if (windows->at(i).ownWidget == window)
            return int(i);
    return std::nullopt;
}

std::optional<Platform::ScreenRect> listFrame(const FloatingToolHost& host, const QString& id)
{
    return recordedFrame(host.panel(), id);
}

std::optional<Platform::ScreenRect> navFrame(const QString& id)
{
    return recordedFrame(CapsuleNavigation::shared().panel(), id);
}

std::optional<Platform::ScreenRect> shelfFrame(const QString& id)
{
    return recordedFrame(ifVisible(FloatingShelf::shared().panel()), id);
}

std::optional<Platform::ScreenRect> dockFrame(const QString& id)
{
    return recordedFrame(ifVisible(FloatingKavoDock::shared().panel()), id);
}

std::optional<QString> frontmost(Platform::ScreenPoint point)
{
    const auto windows = Platform::windowList().onScreen();
    if (!windows)
        return std::nullopt;
    for (const auto& window : *windows) {
        if (!window.ownWidget)
            continue;
        const FloatingToolHost* owner = nullptr;
        for (FloatingToolID tool : FloatingToolIDs::allCases()) {
            const FloatingToolHost* host = FloatingTools::existingHost(tool);
            if (host && host->panel() && host->panel() == window.ownWidget) {
                owner = host;
                break;
            }
        }
        if (owner) {
            if (!owner->isVisible())
                continue;
            const QPointF local = toLocal(*owner->panel(), point);
            for (const auto& shape : owner->panel()->regions().shapes)
                if (shape.rect.contains(local))
                    return FloatingToolIDs::rawValue(owner->tool());
            continue;
        }
        const FloatingPanel* navigation = CapsuleNavigation::shared().panel();
        if (navigation && navigation == window.ownWidget) {
            const auto capsules = navFrame(QStringLiteral("nav.main"));
            if (capsules && capsules->contains(point))
                return QStringLiteral("navigation");
            continue;
        }
        const QWidget* widget = window.ownWidget;
        const bool isSettings = widget->windowTitle().contains(QStringLiteral("Settings")) ||
                                widget->objectName().contains(QStringLiteral("settings"));
        if (isSettings && window.bounds.contains(point))
            return QStringLiteral("settings");
    }
    return std::nullopt;
}

void clickAt(const FloatingPanel& panel, Platform::ScreenPoint point,
             Qt::KeyboardModifiers modifiers)
{
    QWindow* window = panel.windowHandle();
    if (!window)
        return;
    const QPointF local = toLocal(panel, point);
    const QPointF global =
        Platform::ScreenSpace::toQt(point, Platform::screens().primaryQtGeometry());
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton,
                        Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(window, &release);
}

void clickObject(const FloatingToolHost& host, const FloatingToolHost* avoiding)
{
    const FloatingPanel* panel = host.panel();
    if (!panel)
        return;
    const QList<Platform::ScreenRect> avoid =
        avoiding ? screenRegions(*avoiding) : QList<Platform::ScreenRect>();
    QList<Platform::ScreenRect> regions = screenRegions(host);
    std::stable_sort(regions.begin(), regions.end(), [](const auto& a, const auto& b) {
        return a.width * a.height > b.width * b.height;
    });
    for (const auto& r : regions) {
        const Platform::ScreenPoint candidates[] = {
            {r.midX(), r.midY()},
            {r.minX() + 0.2 * r.width, r.minY() + 0.2 * r.height},
            {r.minX() + 0.2 * r.width, r.minY() + 0.8 * r.height},
            {r.minX() + 0.8 * r.width, r.minY() + 0.2 * r.height},
            {r.minX() + 0.8 * r.width, r.minY() + 0.8 * r.height},
        };
        for (const auto& candidate : candidates) {
            const bool covered = std::any_of(avoid.begin(), avoid.end(), [&](const auto& other) {
                return other.contains(candidate);
            });
            if (!covered) {
                clickAt(*panel, candidate);
                return;
            }
        }
    }
    info(QStringLiteral("no uncovered spot on ") + FloatingToolIDs::rawValue(host.tool()) +
         QStringLiteral(" to click"));
}

void titleBarTakesTheMouse(const FloatingToolHost& host, const QString& label)
{
    const FloatingPanel* panel = host.panel();
    if (!panel) {
        check(false, label + QStringLiteral("'s title bar can be measured"));
        return;
    }
    const Platform::ScreenRect frame = panel->frame();
    const Platform::ScreenRect content = frame.insetBy(contentMargin, contentMargin);
    const double y = content.maxY() - 15;
    const std::pair<const char*, double> spots[] = {
        {"left end", content.minX() + 6},
        {"title", content.minX() + 50},
        {"empty middle", content.midX()},
        {"space beside the controls", content.maxX() - 128},
    };
    for (const auto& [name, x] : spots) {
        const Platform::ScreenPoint inWindow{x - frame.x, y - frame.y};
        const bool takes = panel->regions().contains(toLocal(*panel, {x, y}));
        check(takes,
              label + QStringLiteral("'s title bar takes the mouse at its ") +
                  QString::fromLatin1(name),
              [&] {
                  return QStringLiteral("point ") + CheckText::point(inWindow) +
                         QStringLiteral(" objects ") + CheckText::frame(content);
              });
    }
}

std::optional<Platform::ScreenPoint> dockCardCentre(int index)
{
    const auto card = dockFrame(QStringLiteral("dock.card.") + QString::number(index));
    if (!card)
        return std::nullopt;
    return Platform::ScreenPoint{card->midX(), card->midY()};
}

void clickDockCard(int index, Qt::KeyboardModifiers modifiers)
{
    const auto centre = dockCardCentre(index);
    const FloatingPanel* panel = FloatingKavoDock::shared().panel();
    if (centre && panel)
        clickAt(*panel, *centre, modifiers);
}

} // namespace FloatingCalculatorSelfTest
