#include "Floating/Panels/FloatingEnvironment.h"

#include "Floating/Panels/AppearancePalette.h"

#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"

#include <QEvent>

namespace {
const QString layerName = QStringLiteral("floatingEnvironment");

// The nearest layer at or above `widget` for which `sets` holds.
template <typename Sets> const FloatingEnvironment* nearest(const QWidget* widget, Sets sets)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* layer = FloatingEnvironment::find(w); layer && sets(*layer))
            return layer;
    }
    return nullptr;
}
} // namespace

FloatingEnvironment::FloatingEnvironment(QWidget* widget) : QObject(widget)
{
    setObjectName(layerName);
}

FloatingEnvironment& FloatingEnvironment::of(QWidget* widget)
{
    if (auto* layer = find(widget))
        return *layer;
    return *new FloatingEnvironment(widget);
}

FloatingEnvironment* FloatingEnvironment::find(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return widget->findChild<FloatingEnvironment*>(layerName, Qt::FindDirectChildrenOnly);
}

void FloatingEnvironment::refreshBelow()
{
    widget()->update();
    for (QWidget* child : widget()->findChildren<QWidget*>())
        child->update();
    for (FloatingDecoration* decoration : widget()->findChildren<FloatingDecoration*>())
        decoration->environmentChanged();
}

void FloatingEnvironment::setToolTheme(std::optional<Theme> theme)
{
    if (theme == toolTheme_)
        return;
    toolTheme_ = std::move(theme);
    refreshBelow();
}

void FloatingEnvironment::setBackgroundColor(std::optional<QColor> color)
{
    if (color == backgroundColor_)
        return;
    backgroundColor_ = color;
    refreshBelow();
}

void FloatingEnvironment::setHitRegions(FloatingHitRegions* regions)
{
    if (setsRegions_ && regions == regions_)
        return;
    setsRegions_ = true;
    regions_ = regions;
    refreshBelow();
}

void FloatingEnvironment::setToolHost(std::optional<ToolHost> host)
{
    toolHost_ = std::move(host);
}

void FloatingEnvironment::setDark(std::optional<bool> dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    // The widgets below paint text, fields and buttons from the palette: it follows too.
    widget()->setPalette(dark ? FloatingStyle::palette(*dark) : QPalette());
    refreshBelow();
}

void FloatingEnvironment::setIncreasedContrast(std::optional<bool> increased)
{
    if (increased == increasedContrast_)
        return;
    increasedContrast_ = increased;
    refreshBelow();
}

void FloatingEnvironment::setReduceTransparency(std::optional<bool> reduce)
{
    if (reduce == reduceTransparency_)
        return;
    reduceTransparency_ = reduce;
    refreshBelow();
}

Theme FloatingEnvironment::toolTheme(const QWidget* widget)
{
    const auto* layer = nearest(widget, [](const auto& l) { return l.toolTheme_.has_value(); });
    return layer ? *layer->toolTheme_ : Theme::system();
}

std::optional<QColor> FloatingEnvironment::backgroundColor(const QWidget* widget)
{
    const auto* layer =
        nearest(widget, [](const auto& l) { return l.backgroundColor_.has_value(); });
    return layer ? layer->backgroundColor_ : std::nullopt;
}

FloatingEnvironment::Regions FloatingEnvironment::hitRegions(const QWidget* widget)
{
    const auto* layer = nearest(widget, [](const auto& l) { return l.setsRegions_; });
    if (!layer) {
        // Inside a floating panel the panel's own regions apply, in its coordinates.
        if (auto* panel = FloatingPanel::of(widget))
            return {&panel->regions(), panel, &of(panel), panel->sharedRegions()};
        return {};
    }
    if (!layer->regions_)
        return {};
    auto* mutableLayer = const_cast<FloatingEnvironment*>(layer);
    return {layer->regions_, mutableLayer->widget(), mutableLayer, {}};
}

std::optional<FloatingEnvironment::ToolHost> FloatingEnvironment::toolHost(const QWidget* widget)
{
    const auto* layer = nearest(widget, [](const auto& l) { return l.toolHost_.has_value(); });
    if (layer)
        return layer->toolHost_;
    // Inside a tool's panel its host places it.
    if (QPointer<FloatingToolHost> host = FloatingToolHost::of(widget))
        return ToolHost{[host] {
            if (host)
                host->applyPositionPreference();
        }};
    return std::nullopt;
}

FloatingTintMath::Appearance FloatingEnvironment::appearance(const QWidget* widget)
{
    FloatingTintMath::Appearance result;
    if (const auto& service = Platform::installed().appearance) {
        const auto state = service->state();
        result = {state.dark, state.increasedContrast, state.reduceTransparency};
    }
    if (const auto* l = nearest(widget, [](const auto& e) { return e.dark_.has_value(); }))
        result.dark = *l->dark_;
    if (const auto* l =
            nearest(widget, [](const auto& e) { return e.increasedContrast_.has_value(); }))
        result.increasedContrast = *l->increasedContrast_;
    if (const auto* l =
            nearest(widget, [](const auto& e) { return e.reduceTransparency_.has_value(); }))
        result.reduceTransparency = *l->reduceTransparency_;
    return result;
}

Color::Appearance FloatingEnvironment::colorAppearance(const QWidget* widget)
{
    const auto a = appearance(widget);
    return Color::appearance(a.dark, a.increasedContrast);
}

FloatingDecoration::FloatingDecoration(QWidget* widget) : QObject(widget) {}

FloatingGeometryObserver::FloatingGeometryObserver(QWidget* widget) : FloatingDecoration(widget)
{
    watchAncestors();
}

QRectF FloatingGeometryObserver::frameIn(const QWidget* space) const
{
    const QWidget* w = widget();
    if (!space || (w != space && !space->isAncestorOf(w)))
        return {};
    return QRectF(QPointF(w->mapTo(space, QPoint(0, 0))), QSizeF(w->size()));
}

void FloatingGeometryObserver::watchAncestors()
{
    for (const auto& w : watched_) {
        if (w)
            w->removeEventFilter(this);
    }
    watched_.clear();
    for (QWidget* w = widget(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        watched_.append(w);
        if (w->isWindow())
            break;
    }
}

bool FloatingGeometryObserver::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // A move of the window itself changes nothing inside it.
        if (widget()->isVisible() && !(watched != widget() && watched == widget()->window()))
            geometryChanged();
        break;
    case QEvent::ParentChange:
        watchAncestors();
        if (widget()->isVisible())
            geometryChanged();
        break;
    case QEvent::Show:
        if (watched == widget())
            appeared();
        break;
    case QEvent::Hide:
        if (watched == widget())
            disappeared();
        break;
    default:
        break;
    }
    return false;
}
