#include "Platform/PanelWindows.h"

#include <QApplication>
#include <QWidget>

namespace Platform {

void PanelWindows::prepare(QWidget* window, int level)
{
    states_.insert(window, State{level, true});
    connect(window, &QObject::destroyed, this, [this, window] { states_.remove(window); });
    order_.append(window);
    place(window);
    prepareNative(window);
    applyLevel(window, level);
    applyIgnoresMouseEvents(window, true);
}

void PanelWindows::prepareKeyPanel(QWidget* window)
{
    states_.insert(window, State{keyPanelLevel, false, true});
    connect(window, &QObject::destroyed, this, [this, window] { states_.remove(window); });
    order_.append(window);
    place(window);
    prepareKeyNative(window);
    applyLevel(window, keyPanelLevel);
    applyIgnoresMouseEvents(window, false);
}

bool PanelWindows::isKeyPanel(const QWidget* window) const
{
    const State* s = state(window);
    return s && s->takesKey;
}

void PanelWindows::adopt(QWidget* window, int level)
{
    if (states_.contains(window))
        return;
    states_.insert(window, State{level, false});
    connect(window, &QObject::destroyed, this, [this, window] { states_.remove(window); });
    order_.append(window);
    place(window);
    applyLevel(window, level);
    adoptNative(window);
}

const PanelWindows::State* PanelWindows::state(const QWidget* window) const
{
    const auto it = states_.constFind(window);
    return it == states_.constEnd() ? nullptr : &*it;
}

void PanelWindows::setIgnoresMouseEvents(QWidget* window, bool ignores)
{
    auto it = states_.find(window);
    if (it == states_.end())
        return;
    it->ignoresMouse = ignores;
    applyIgnoresMouseEvents(window, ignores);
}

bool PanelWindows::ignoresMouseEvents(const QWidget* window) const
{
    const State* s = state(window);
    return s ? s->ignoresMouse : false;
}

void PanelWindows::setClickableRegion(QWidget* window, const QRegion& region)
{
    auto it = states_.find(window);
    if (it == states_.end() || it->clickable == region)
        return;
    it->clickable = region;
    if (it->ignoresMouse)
        applyIgnoresMouseEvents(window, true);
}

QRegion PanelWindows::clickableRegion(const QWidget* window) const
{
    const State* s = state(window);
    return s ? s->clickable : QRegion();
}

void PanelWindows::setPlateRegion(QWidget* window, std::optional<QRegion> plates)
{
    auto it = states_.find(window);
    if (it == states_.end() || it->plates == plates)
        return;
    it->plates = std::move(plates);
    applyPlateRegion(window);
}

std::optional<QRegion> PanelWindows::plateRegion(const QWidget* window) const
{
    const State* s = state(window);
    return s ? s->plates : std::nullopt;
}

bool PanelWindows::showsPlatesOnly(const QWidget* window) const
{
    const State* s = state(window);
    if (!s || !s->plates)
        return false;
    return !(isCompositing() && window->testAttribute(Qt::WA_TranslucentBackground));
}

QList<QWidget*> PanelWindows::windowsWithPlates() const
{
    QList<QWidget*> result;
    for (const auto& w : order_) {
        if (const State* s = w ? state(w) : nullptr; s && s->plates)
            result.append(w);
    }
    return result;
}

QList<QWidget*> PanelWindows::windows() const
{
    QList<QWidget*> result;
    for (const auto& w : order_) {
        if (w)
            result.append(w);
    }
    return result;
}

bool PanelWindows::isOwnWindowAt(QPoint global) const
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->geometry().contains(global))
            continue;
        const State* s = state(window);
        if (!s || !s->ignoresMouse || s->clickable.contains(window->mapFromGlobal(global)))
            return true;
    }
    return false;
}

void PanelWindows::setLevel(QWidget* window, int level)
{
    auto it = states_.find(window);
    if (it == states_.end() || it->level == level)
        return;
    it->level = level;
    place(window);
    applyLevel(window, level);
    if (window->isVisible())
        orderFront(window);
}

int PanelWindows::level(const QWidget* window) const
{
    const State* s = state(window);
    return s ? s->level : 0;
}

void PanelWindows::place(QWidget* window)
{
    order_.removeIf([window](const QPointer<QWidget>& w) { return !w || w == window; });
    const int own = level(window);
    // Above every panel of its own or a lower level, below every panel of a higher one that is
    // above those (a panel the user asked for may lie above panels of a higher level).
    qsizetype last = -1;
    for (qsizetype i = 0; i < order_.size(); ++i) {
        if (level(order_[i]) <= own)
            last = i;
    }
    order_.insert(last + 1, window);
}

void PanelWindows::orderFront(QWidget* window)
{
    if (!states_.contains(window))
        return;
    place(window);
    // Raising the panel and then everything above it in our order keeps the higher levels
    // on top whatever the window manager did in between.
    QList<QWidget*> raise;
    bool from = false;
    for (const auto& w : order_) {
        if (w == window)
            from = true;
        if (from && w && w->isVisible())
            raise.append(w);
    }
    raiseNative(raise);
}

void PanelWindows::orderFrontAsked(QWidget* window, int through)
{
    if (!states_.contains(window))
        return;
    if (level(window) >= through) {
        orderFront(window);
        return;
    }
    order_.removeIf([window](const QPointer<QWidget>& w) { return !w || w == window; });
    qsizetype index = order_.size();
    for (qsizetype i = 0; i < order_.size(); ++i) {
        if (level(order_[i]) > through) {
            index = i;
            break;
        }
    }
    order_.insert(index, window);
    // What belongs to it comes along, in the order it had, right above it.
    QList<QPointer<QWidget>> followers;
    for (const auto& w : order_) {
        if (const State* s = w ? state(w) : nullptr; s && s->owner == window)
            followers.append(w);
    }
    order_.removeIf([&followers](const QPointer<QWidget>& w) { return followers.contains(w); });
    index = order_.indexOf(window);
    for (qsizetype i = 0; i < followers.size(); ++i)
        order_.insert(index + 1 + i, followers[i]);
    QList<QWidget*> raise;
    for (qsizetype i = index; i < order_.size(); ++i) {
        if (order_[i] && order_[i]->isVisible())
            raise.append(order_[i]);
    }
    raiseNative(raise);
}

void PanelWindows::setOwner(QWidget* window, QWidget* owner)
{
    auto it = states_.find(window);
    if (it != states_.end())
        it->owner = owner;
}

void PanelWindows::setAboveFullScreen(QWidget* window, bool above)
{
    auto it = states_.find(window);
    if (it == states_.end() || it->aboveFullScreen == above)
        return;
    it->aboveFullScreen = above;
    applyAboveFullScreen(window, above);
    if (window->isVisible())
        orderFront(window);
}

bool PanelWindows::isAboveFullScreen(const QWidget* window) const
{
    const State* s = state(window);
    return s && s->aboveFullScreen;
}

QList<QWidget*> PanelWindows::stackingOrder() const
{
    QList<QWidget*> visible;
    for (const auto& w : order_) {
        if (w && w->isVisible())
            visible.append(w);
    }
    return visible;
}

bool PanelWindows::isPartlyVisible(const QWidget* window) const
{
    return window && window->isVisible();
}

} // namespace Platform
