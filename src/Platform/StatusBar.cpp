#include "Platform/StatusBar.h"

#include <algorithm>

namespace Platform {

StatusBarButton::StatusBarButton(StatusItem& item) : item_(item) {}

void StatusBarButton::setTitle(const QString& title)
{
    if (title_ == title)
        return;
    title_ = title;
    emit appearanceChanged();
}

void StatusBarButton::setImage(const QIcon& image)
{
    // Icons have no equality; a new one always counts as a change.
    image_ = image;
    emit appearanceChanged();
}

void StatusBarButton::setToolTip(const QString& toolTip)
{
    if (toolTip_ == toolTip)
        return;
    toolTip_ = toolTip;
    emit appearanceChanged();
}

void StatusBarButton::setAccessibilityHelp(const QString& help)
{
    if (accessibilityHelp_ == help)
        return;
    accessibilityHelp_ = help;
    emit appearanceChanged();
}

void StatusBarButton::setAccessibilityLabel(const QString& label)
{
    if (accessibilityLabel_ == label)
        return;
    accessibilityLabel_ = label;
    emit appearanceChanged();
}

std::optional<ScreenRect> StatusBarButton::frame() const
{
    auto* bar = item_.statusBar();
    if (!bar || !item_.isVisible())
        return std::nullopt;
    return bar->buttonFrame(item_);
}

bool StatusBarButton::isInVisibleWindow() const
{
    auto* bar = item_.statusBar();
    return bar && item_.isVisible() && bar->isButtonInVisibleWindow(item_);
}

void StatusBarButton::sendClick(Platform::MouseButton button)
{
    emit clicked(button);
}

void StatusBarButton::sendPointerEntered()
{
    emit pointerEntered();
}

void StatusBarButton::sendPointerExited()
{
    emit pointerExited();
}

StatusItem::StatusItem(StatusBar& bar, double length)
    : bar_(&bar), length_(length), button_(new StatusBarButton(*this))
{}

StatusItem::~StatusItem() = default;

void StatusItem::setLength(double length)
{
    if (length_ == length)
        return;
    length_ = length;
    emit changed();
}

void StatusItem::setVisible(bool visible)
{
    if (!autosaveName_.isEmpty() && bar_)
        bar_->remember(autosaveName_, visible);
    if (visible_ == visible)
        return;
    visible_ = visible;
    emit changed();
}

void StatusItem::setAutosaveName(const QString& name)
{
    if (autosaveName_ == name)
        return;
    autosaveName_ = name;
    if (bar_ && !name.isEmpty()) {
        if (const auto remembered = bar_->rememberedVisibility(name);
            remembered && *remembered != visible_) {
            visible_ = *remembered;
        }
    }
    emit changed();
}

StatusBar::~StatusBar() = default;

std::shared_ptr<StatusItem> StatusBar::makeItem(double length)
{
    std::shared_ptr<StatusItem> item(new StatusItem(*this, length));
    connect(item.get(), &StatusItem::changed, this, &StatusBar::contentChanged);
    connect(&item->button(), &StatusBarButton::appearanceChanged, this, &StatusBar::contentChanged);
    items_.append(item);
    emit contentChanged();
    return item;
}

void StatusBar::arrange(const QList<const StatusItem*>& leftToRight)
{
    QList<qsizetype> places;
    QList<std::shared_ptr<StatusItem>> listed;
    // `items_` runs right to left, so the leftmost listed item takes the last slot.
    for (auto it = leftToRight.crbegin(); it != leftToRight.crend(); ++it) {
        for (qsizetype i = 0; i < items_.size(); ++i) {
            if (items_[i].get() == *it && !places.contains(i)) {
                places.append(i);
                listed.append(items_[i]);
                break;
            }
        }
    }
    std::sort(places.begin(), places.end());
    bool moved = false;
    for (qsizetype k = 0; k < places.size(); ++k) {
        moved = moved || items_[places[k]] != listed[k];
        items_[places[k]] = listed[k];
    }
    if (moved)
        emit contentChanged();
}

void StatusBar::removeItem(const StatusItem& item)
{
    const auto count = items_.removeIf([&](const auto& i) { return i.get() == &item; });
    if (count > 0)
        emit contentChanged();
}

QList<StatusItem*> StatusBar::shownItemsLeftToRight() const
{
    QList<StatusItem*> result;
    for (auto it = items_.crbegin(); it != items_.crend(); ++it) {
        if ((*it)->isVisible())
            result.append(it->get());
    }
    return result;
}

std::optional<bool> StatusBar::rememberedVisibility(const QString& autosaveName) const
{
    if (const auto it = remembered_.constFind(autosaveName); it != remembered_.constEnd())
        return *it;
    const auto loaded = loadRememberedVisibility(autosaveName);
    if (loaded)
        remembered_.insert(autosaveName, *loaded);
    return loaded;
}

void StatusBar::remember(const QString& autosaveName, bool visible)
{
    const auto it = remembered_.constFind(autosaveName);
    if (it != remembered_.constEnd() && *it == visible)
        return;
    remembered_.insert(autosaveName, visible);
    storeRememberedVisibility(autosaveName, visible);
}

void StatusBar::storeRememberedVisibility(const QString&, bool) {}

std::optional<bool> StatusBar::loadRememberedVisibility(const QString&) const
{
    return std::nullopt;
}

int StatusBar::addGlobalMouseDownMonitor(MouseDownHandler handler)
{
    const int token = nextMonitorToken_++;
    const bool first = monitors_.empty() && upMonitors_.empty();
    monitors_.emplace(token, std::move(handler));
    if (first)
        setGlobalMouseDownSourceActive(true);
    return token;
}

void StatusBar::removeGlobalMouseDownMonitor(int token)
{
    if (monitors_.erase(token) > 0 && monitors_.empty() && upMonitors_.empty())
        setGlobalMouseDownSourceActive(false);
}

int StatusBar::addGlobalMouseUpMonitor(MouseUpHandler handler)
{
    const int token = nextMonitorToken_++;
    const bool first = monitors_.empty() && upMonitors_.empty();
    upMonitors_.emplace(token, std::move(handler));
    if (first)
        setGlobalMouseDownSourceActive(true);
    return token;
}

void StatusBar::removeGlobalMouseUpMonitor(int token)
{
    if (upMonitors_.erase(token) > 0 && monitors_.empty() && upMonitors_.empty())
        setGlobalMouseDownSourceActive(false);
}

void StatusBar::deliverGlobalMouseUp(MouseButton button)
{
    std::vector<int> tokens;
    for (const auto& [token, handler] : upMonitors_)
        tokens.push_back(token);
    for (int token : tokens) {
        const auto it = upMonitors_.find(token);
        if (it == upMonitors_.end())
            continue;
        auto handler = it->second;
        if (handler)
            handler(button);
    }
}

void StatusBar::deliverGlobalMouseDown(MouseButton button)
{
    // A handler may remove monitors (its own included), so walk a copy of the tokens.
    std::vector<int> tokens;
    for (const auto& [token, handler] : monitors_)
        tokens.push_back(token);
    for (int token : tokens) {
        const auto it = monitors_.find(token);
        if (it == monitors_.end())
            continue;
        auto handler = it->second;
        if (handler)
            handler(button);
    }
}

} // namespace Platform
