// The runner's window and frame probes: where a tool's objects are on screen, where two tools'
// objects overlap, what covers a tool and where a window stands in the on-screen list.

#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Platform/Platform.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"

#include <QWidget>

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

} // namespace FloatingCalculatorSelfTest
