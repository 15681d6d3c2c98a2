#include "Platform/sim/SimWindowing.h"

#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "Platform/sim/Simulations.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace Platform::sim {

void SimPanelWindows::prepareNative(QWidget* window)
{
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    if (compositing)
        window->setAttribute(Qt::WA_TranslucentBackground);
    window->installEventFilter(this);
}

bool SimPanelWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow())
            emit occlusionChanged(window);
    }
    return PanelWindows::eventFilter(watched, event);
}

bool SimPanelWindows::isPartlyVisible(const QWidget* window) const
{
    if (!window || !window->isVisible())
        return false;
    return std::none_of(covered_.begin(), covered_.end(),
                        [window](const QPointer<QWidget>& w) { return w == window; });
}

void SimPanelWindows::setCovered(QWidget* window, bool covered)
{
    covered_.removeAll(QPointer<QWidget>(window));
    covered_.removeAll(QPointer<QWidget>());
    if (covered)
        covered_.append(window);
    emit occlusionChanged(window);
}

void SimPanelWindows::prepareKeyNative(QWidget* window)
{
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
}

void SimPanelWindows::grantPendingKey()
{
    QWidget* window = pendingKey;
    pendingKey = nullptr;
    keyArrivesLater = false;
    if (window)
        requestKey(window, true);
}

void SimPanelWindows::requestKey(QWidget* window, bool)
{
    ++keyRequests;
    if (!window || !window->isVisible() || keyWindow == window)
        return;
    if (keyArrivesLater) {
        pendingKey = window;
        return;
    }
    QPointer<QWidget> previous = keyWindow;
    keyWindow = window;
    if (previous)
        emit resignedKey(previous);
    emit becameKey(window);
}

void SimPanelWindows::resignKey()
{
    QPointer<QWidget> previous = keyWindow;
    keyWindow = nullptr;
    if (previous)
        emit resignedKey(previous);
}

std::optional<QList<WindowList::Window>> SimWindowList::windowsAbove(const QWidget* window) const
{
    if (!readable)
        return std::nullopt;
    QList<Window> above = others;
    const auto order = panels_.stackingOrder();
    const auto index = order.indexOf(const_cast<QWidget*>(window));
    if (index < 0)
        return above;
    // Nearest first: walk our own stacking downwards from the top.
    QList<Window> own;
    for (qsizetype i = order.size() - 1; i > index; --i) {
        QWidget* w = order[i];
        const auto bounds =
            ScreenSpace::fromQt(w->geometry(), Platform::screens().primaryQtGeometry());
        own.append({static_cast<quint64>(reinterpret_cast<quintptr>(w)), w, panels_.level(w),
                    w->windowOpacity(), bounds});
    }
    return above + own;
}

std::optional<QList<WindowList::Window>> SimWindowList::onScreen() const
{
    if (!readable)
        return std::nullopt;
    QList<Window> result = foreign;
    const auto order = panels_.stackingOrder();
    for (qsizetype i = order.size() - 1; i >= 0; --i) {
        QWidget* w = order[i];
        if (!w->isVisible())
            continue;
        result.append({static_cast<quint64>(reinterpret_cast<quintptr>(w)), w, panels_.level(w),
                       w->windowOpacity(),
                       ScreenSpace::fromQt(w->geometry(), Platform::screens().primaryQtGeometry()),
                       QCoreApplication::applicationPid()});
    }
    return result;
}

std::optional<quint64> SimSpaces::activeSpace() const
{
    if (!available)
        return std::nullopt;
    return active;
}

bool SimSpaces::isOnActiveSpace(const QWidget* window) const
{
    if (onAllSpaces.contains(window))
        return true;
    const auto it = spaceOf.find(window);
    // A window never shown yet lies nowhere in particular: it opens on the active Space.
    return it == spaceOf.end() || it->second == active;
}

bool SimSpaces::isOnAllSpaces(const QWidget* window) const
{
    return window && window->isVisible() && onAllSpaces.contains(window);
}

void SimSpaces::switchTo(quint64 space, bool isFullScreen)
{
    active = space;
    fullScreen = isFullScreen;
    emit activeSpaceChanged();
}

int SimPointer::addGlobalMoveMonitor(MoveHandler handler)
{
    handlers_[next_] = std::move(handler);
    return next_++;
}

int SimPointer::addLocalMoveMonitor(MoveHandler handler)
{
    handlers_[next_] = std::move(handler);
    return next_++;
}

void SimPointer::moved()
{
    const auto copy = handlers_;
    for (const auto& [token, handler] : copy)
        handler();
}

bool SimPointer::moveTo(ScreenPoint point)
{
    moves.append(point);
    if (screens)
        screens->pointer = point;
    moved();
    return true;
}

} // namespace Platform::sim
