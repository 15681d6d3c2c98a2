#include "Floating/Panels/FloatingHitRegion.h"

#include "Floating/Look/FloatingTestFrameReport.h"

#include "Floating/Panels/FloatingHitRegions.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Screens.h"

#include <QEvent>
#include <QUuid>
#include <QWindow>

namespace {
QString freshID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

const char* const clipMarker = "floatingScrollClip";
} // namespace

FloatingHitRegion::FloatingHitRegion(QWidget* widget, double cornerRadius, bool painted)
    : FloatingGeometryObserver(widget), id_(freshID()), cornerRadius_(cornerRadius),
      painted_(painted)
{
    if (widget->isVisible())
        update();
}

FloatingHitRegion::~FloatingHitRegion()
{
    remove();
}

FloatingHitRegions* FloatingHitRegion::registered() const
{
    if (!registeredIn_)
        return nullptr;
    if (registeredIsShared_)
        return registeredShared_.expired() ? nullptr : registeredRegions_;
    return registeredRegions_;
}

void FloatingHitRegion::remove()
{
    if (FloatingHitRegions* regions = registered(); regions && regions->shapes.contains(id_)) {
        regions->removeShape(id_);
        registeredIn_->regionsWritten();
    }
    registeredIn_ = nullptr;
    registeredRegions_ = nullptr;
    registeredShared_.reset();
    registeredIsShared_ = false;
}

void FloatingHitRegion::update()
{
    const auto regions = FloatingEnvironment::hitRegions(widget());
    // A move into another panel's regions takes the entry out of the old ones first.
    if (registeredIn_ && registeredRegions_ != regions.regions)
        remove();
    if (!regions.regions)
        return;
    QRectF visible = frameIn(regions.space);
    if (const auto clip = FloatingScrollClip::clipFor(widget(), regions.space))
        visible = visible.intersected(*clip);
    if (!widget()->isVisible() || visible.isNull() || visible.isEmpty()) {
        if (regions.regions->shapes.contains(id_)) {
            regions.regions->removeShape(id_);
            regions.layer->regionsWritten();
        }
        return;
    }
    regions.regions->setShape(id_, visible, cornerRadius_, painted_);
    registeredIn_ = regions.layer;
    registeredRegions_ = regions.regions;
    registeredShared_ = regions.shared;
    registeredIsShared_ = !regions.shared.expired();
    regions.layer->regionsWritten();
}

void FloatingHitRegion::disappeared()
{
    remove();
}

void FloatingHitRegion::environmentChanged()
{
    if (widget()->isVisible())
        update();
    else
        remove();
}

FloatingScrollClip::FloatingScrollClip(QWidget* widget) : FloatingDecoration(widget)
{
    widget->setProperty(clipMarker, true);
}

std::optional<QRectF> FloatingScrollClip::clipFor(const QWidget* widget, const QWidget* space)
{
    for (const QWidget* w = widget; w && w != space; w = w->parentWidget()) {
        if (w->property(clipMarker).toBool()) {
            if (!space->isAncestorOf(w))
                return std::nullopt;
            return QRectF(QPointF(w->mapTo(space, QPoint(0, 0))), QSizeF(w->size()));
        }
    }
    return std::nullopt;
}

std::map<QString, FloatingTestFrames::Frames>& FloatingTestFrames::instances()
{
    // Never destroyed: a view may go at any point of the process's end, statics included, and
    // takes its frames out of here when it does.
    static auto* all = new std::map<QString, Frames>;
    return *all;
}

QList<QRectF> FloatingTestFrames::frames(const QString& name)
{
    QList<QRectF> result;
    const auto it = instances().find(name);
    if (it == instances().end())
        return result;
    for (const auto& [id, frame] : it->second)
        result.append(frame);
    return result;
}

void FloatingTestFrames::removeAll(const QString& prefix)
{
    auto& all = instances();
    for (auto it = all.begin(); it != all.end();)
        it = it->first.startsWith(prefix) ? all.erase(it) : std::next(it);
}

std::optional<QRectF> FloatingTestFrames::frame(const QString& name)
{
    const auto all = frames(name);
    if (all.isEmpty())
        return std::nullopt;
    return all.first();
}

FloatingTestFrame::FloatingTestFrame(QWidget* widget, QString name)
    : FloatingGeometryObserver(widget), name_(std::move(name)), id_(freshID())
{
    if (widget->isVisible())
        geometryChanged();
}

FloatingTestFrame::~FloatingTestFrame()
{
    disappeared();
}

void FloatingTestFrame::geometryChanged()
{
    FloatingTestFrames::instances()[name_][id_] = frameIn(widget()->window());
    report();
}

void FloatingTestFrame::disappeared()
{
    auto& all = FloatingTestFrames::instances();
    if (const auto it = all.find(name_); it != all.end())
        it->second.erase(id_);
    if (!reported_.isEmpty()) {
        reported_.clear();
        Platform::process().writeStandardError("FLOATDIAG testframe " + name_.toUtf8() + " gone\n");
    }
}

bool FloatingTestFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The window system's word on where the window is can come after the widget already stands
    // there (a window manager holds a panel being mapped in a corner, then puts it where it was
    // asked): only the native window hears of that move.
    if (watched == watchedWindow_) {
        if (event->type() == QEvent::Move && widget()->isVisible())
            report();
        return false;
    }
    const bool handled = FloatingGeometryObserver::eventFilter(watched, event);
    // The window's own moves leave the frame inside it alone but move it on screen.
    if (event->type() == QEvent::Move && watched == widget()->window() && widget()->isVisible())
        report();
    return handled;
}

namespace {
QByteArray screenDescription(const QRectF& global)
{
    return Platform::ScreenSpace::fromQt(global, Platform::screens().primaryQtGeometry())
        .description()
        .toUtf8();
}

bool diagnosing()
{
    return Platform::process().rawEnvironmentValue(QStringLiteral("FLOATING_DIAG")).has_value();
}
} // namespace

void reportTestFrame(const QString& name, const QRectF& global)
{
    if (!diagnosing())
        return;
    Platform::process().writeStandardError("FLOATDIAG testframe " + name.toUtf8() + ' ' +
                                           screenDescription(global) + '\n');
}

void FloatingTestFrame::report()
{
    // Only the frame on screen is told (y up), never what the view shows.
    if (!diagnosing())
        return;
    if (QWindow* native = widget()->window()->windowHandle(); native != watchedWindow_) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = native;
        if (native)
            native->installEventFilter(this);
    }
    const QRectF global(QPointF(widget()->mapToGlobal(QPoint(0, 0))), QSizeF(widget()->size()));
    const QByteArray frame = screenDescription(global);
    if (frame == reported_)
        return;
    reported_ = frame;
    Platform::process().writeStandardError("FLOATDIAG testframe " + name_.toUtf8() + ' ' + frame +
                                           '\n');
}

FloatingHitRegion* floatingHitRegion(QWidget* widget, double cornerRadius)
{
    return new FloatingHitRegion(widget, cornerRadius);
}

FloatingHitRegion* floatingDragAreaHitRegion(QWidget* widget)
{
    return new FloatingHitRegion(widget, 0, false);
}

FloatingScrollClip* floatingScrollClip(QWidget* widget)
{
    return new FloatingScrollClip(widget);
}

FloatingTestFrame* floatingTestFrame(QWidget* widget, const QString& name)
{
    // Views rebuilt in place name themselves again; one recorder per name is enough.
    for (auto* frame : widget->findChildren<FloatingTestFrame*>(Qt::FindDirectChildrenOnly))
        if (frame->name() == name)
            return frame;
    return new FloatingTestFrame(widget, name);
}

void dropFloatingTestFrame(QWidget* widget, const QString& name)
{
    for (auto* frame : widget->findChildren<FloatingTestFrame*>(Qt::FindDirectChildrenOnly))
        if (frame->name() == name)
            delete frame;
}
