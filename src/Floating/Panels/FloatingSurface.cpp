#include "Floating/Panels/FloatingSurface.h"

#include "Floating/Look/AlphaBlur.h"
#include "Floating/Look/FloatingLayerPictures.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingOutlineShadow.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Platform/Appearance.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"

#include <QCache>
#include <QEvent>
#include <QGraphicsEffect>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QThreadPool>
#include <QtMath>

#include <algorithm>
#include <cstring>
#include <vector>

#include <optional>

namespace FloatingStyle {
QColor shadow()
{
    return QColor::fromRgbF(0, 0, 0, 0.22f);
}

double currentGlassCover()
{
    const auto& panels = Platform::installed().panelWindows;
    return panels && panels->blursBehind() ? glassCover : 1.0;
}

QColor glass(bool dark)
{
    // Over a blurred backdrop this cover, with the thinnest tint a view asks for, keeps the
    // primary, secondary and placeholder labels at 4.5:1 or more over anything from black to
    // white (the panel contrast suite renders the tools over a busy picture to hold it there).
    const auto cover = float(currentGlassCover());
    return dark ? QColor::fromRgbF(0.11f, 0.11f, 0.125f, cover) : QColor::fromRgbF(1, 1, 1, cover);
}

void followBackdrop(QWidget* window)
{
    if (const auto& panels = Platform::installed().panelWindows)
        QObject::connect(panels.get(), &Platform::PanelWindows::blurChanged, window,
                         [window] { window->update(); });
}

Color::Dynamic primaryLabel()
{
    return {QColor::fromRgbF(0, 0, 0, 0.85f), QColor::fromRgbF(1, 1, 1, 0.85f),
            QColor::fromRgbF(0, 0, 0, 1), QColor::fromRgbF(1, 1, 1, 1)};
}

Color::Dynamic secondaryLabel()
{
    // The fainter halves of a secondary label let a translucent surface's backdrop pull it
    // under 4.5:1; these are the faintest that keep it there.
    return {QColor::fromRgbF(0, 0, 0, float(secondaryLabelAlpha(false))),
            QColor::fromRgbF(1, 1, 1, float(secondaryLabelAlpha(true))),
            QColor::fromRgbF(0, 0, 0, 0.75f), QColor::fromRgbF(1, 1, 1, 0.8f)};
}
} // namespace FloatingStyle

namespace {

FloatingTintMath::Level level(FloatingSurfaceContrast contrast)
{
    switch (contrast) {
    case FloatingSurfaceContrast::subtle:
        return FloatingTintMath::Level::subtle;
    case FloatingSurfaceContrast::balanced:
        return FloatingTintMath::Level::balanced;
    case FloatingSurfaceContrast::high:
        return FloatingTintMath::Level::high;
    }
    return FloatingTintMath::Level::balanced;
}

QColor lightNeutral()
{
    if (const auto& appearance = Platform::installed().appearance)
        return appearance->windowBackgroundColor();
    return QColor(0xEC, 0xEC, 0xEC);
}

QColor toColor(FloatingTintMath::Rgb c, double alpha = 1)
{
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(alpha));
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Every decoration that paints follows the same sources of change.
void followLookChanges(QObject* receiver, std::function<void()> refresh)
{
    auto& settings = FloatingToolSettings::shared();
    QObject::connect(&settings, &FloatingToolSettings::changed, receiver, refresh);
    auto& themes = ThemeStore::shared();
    QObject::connect(&themes, &ThemeStore::changed, receiver, refresh);
    QObject::connect(&themes, &ThemeStore::macIsMulticolorChanged, receiver, refresh);
    if (const auto& appearance = Platform::installed().appearance)
        QObject::connect(appearance.get(), &Platform::Appearance::changed, receiver, refresh);
    // The frosted layer is opaque unless the compositor blurs.
    if (const auto& panels = Platform::installed().panelWindows)
        QObject::connect(panels.get(), &Platform::PanelWindows::blurChanged, receiver, refresh);
}

QRectF bounds(const QWidget* widget)
{
    return QRectF(QPointF(0, 0), QSizeF(widget->size()));
}

} // namespace

FloatingTintMath::Rgb floatingRgb(const QColor& color)
{
    const QColor c = color.toRgb();
    return {c.redF(), c.greenF(), c.blueF()};
}

QColor floatingSurfaceBase(bool dark, double tint, const QColor& accent)
{
    return toColor(FloatingTintMath::surfaceBase(dark, tint, floatingRgb(accent),
                                                 floatingRgb(lightNeutral())));
}

FloatingTintValues FloatingTintValues::resolve(const QWidget* widget, double legibility)
{
    const auto& settings = FloatingToolSettings::shared();
    FloatingTintValues values;
    const auto appearance = FloatingEnvironment::appearance(widget);
    values.dark = appearance.dark;
    values.accent =
        FloatingEnvironment::backgroundColor(widget).value_or(settings.globalBackgroundColor());
    values.tint = FloatingTintMath::surfaceTint(
        appearance, level(settings.surfaceContrast()), legibility, settings.backgroundTint(),
        floatingRgb(values.accent), floatingRgb(lightNeutral()));
    return values;
}

namespace {

// A fill of the whole shape in one colour, the glass's or the tint's.
void paintFilled(QPainter& painter, const QRectF& rect, const FloatingShape& shape,
                 FloatingLayerPictures::Layer layer, const QColor& colour)
{
    const FloatingLayerPictures::Look look{FloatingLayerPictures::bits(colour)};
    FloatingLayerPictures::shared().paint(painter, rect, layer, shape, look,
                                          [&](QPainter& p, const QRectF& r) {
                                              p.save();
                                              p.setRenderHint(QPainter::Antialiasing);
                                              p.setPen(Qt::NoPen);
                                              p.setBrush(colour);
                                              p.drawPath(shape.path(r));
                                              p.restore();
                                          });
}

void drawTintBorders(QPainter& painter, const QRectF& rect, const FloatingShape& shape,
                     const FloatingTintValues& values)
{
    using namespace FloatingTintMath;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);

    QLinearGradient rim(rect.topLeft(), rect.bottomLeft());
    rim.setColorAt(0, QColor::fromRgbF(1, 1, 1, float(values.tint.rim.top)));
    rim.setColorAt(1, QColor::fromRgbF(1, 1, 1, float(values.tint.rim.bottom)));
    painter.setPen(QPen(QBrush(rim), rimWidth));
    painter.drawPath(shape.insetPath(rect, rimWidth / 2));

    if (values.tint.blackBorderAlpha > 0) {
        painter.setPen(
            QPen(QColor::fromRgbF(0, 0, 0, float(values.tint.blackBorderAlpha)), blackBorderWidth));
        painter.drawPath(shape.insetPath(rect, blackBorderWidth / 2));
    }
    if (values.tint.accentBorderAlpha > 0) {
        painter.setPen(
            QPen(withAlpha(values.accent, values.tint.accentBorderAlpha), accentBorderWidth));
        painter.drawPath(shape.insetPath(rect, accentBorderWidth / 2));
    }
    painter.restore();
}

} // namespace

void paintFloatingTintFill(QPainter& painter, const QRectF& rect, const FloatingShape& shape,
                           const FloatingTintValues& values)
{
    paintFilled(painter, rect, shape, FloatingLayerPictures::Layer::fill,
                toColor(values.tint.base, values.tint.fillAlpha));
}

void paintFloatingTintBorders(QPainter& painter, const QRectF& rect, const FloatingShape& shape,
                              const FloatingTintValues& values)
{
    const auto bits = [](auto value) { return FloatingLayerPictures::bits(value); };
    const auto& tint = values.tint;
    FloatingLayerPictures::shared().paint(
        painter, rect, FloatingLayerPictures::Layer::borders, shape,
        {bits(tint.rim.top), bits(tint.rim.bottom), bits(tint.blackBorderAlpha),
         bits(tint.accentBorderAlpha), bits(values.accent)},
        [&](QPainter& p, const QRectF& r) { drawTintBorders(p, r, shape, values); });
}

void paintFloatingGlass(QPainter& painter, const QRectF& rect, const FloatingShape& shape,
                        bool dark)
{
    paintFilled(painter, rect, shape, FloatingLayerPictures::Layer::glass,
                FloatingStyle::glass(dark));
}

// That pool is painting's alone: a paint on the main thread waits for the jobs it hands over,
// so one job of anything else queued before them (a PDF's thumbnail, a folder listing) would
// freeze every window until it ends. Thumbnails, listings and reads of other programs' files
// run on pools of their own (`Platform::WorkerPool`).
void limitPaintingThreads()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

struct FloatingShadowPictures::Store {
    struct Key {
        FloatingShape::Kind kind;
        double cornerRadius;
        double width;
        double height;
        double blur;
        double ratio;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, int(key.kind), key.cornerRadius, key.width, key.height,
                              key.blur, key.ratio);
        }
    };

    explicit Store(qsizetype maxBytes) : pictures(maxBytes) {}
    QCache<Key, QImage> pictures; // cost: the picture's bytes
};

FloatingShadowPictures::FloatingShadowPictures(qsizetype maxBytes)
    : store_(std::make_unique<Store>(maxBytes))
{}

FloatingShadowPictures::~FloatingShadowPictures() = default;

FloatingShadowPictures& FloatingShadowPictures::shared()
{
    static FloatingShadowPictures pictures;
    return pictures;
}

namespace {

int shadowBlurRadius(double blur, double ratio)
{
    return std::max(1, qRound(blur * ratio / 2 - 0.5));
}

QImage blurredAlpha(const FloatingShape& shape, QSize pixels, QSizeF size, double blur,
                    double ratio)
{
    QImage alpha(pixels, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        p.fillPath(shape.path(QRectF(QPointF(blur, blur), size)), Qt::black);
    }
    boxBlurAlpha(alpha, shadowBlurRadius(blur, ratio));
    return alpha;
}

QImage coloured(const QImage& alpha, double ratio)
{
    QImage image(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(FloatingStyle::shadow());
    {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, alpha);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

// A shape with straight edges blurs to the same row between its upper and lower corners, and
// the same column between its left and right ones, once the blur no longer reaches a corner
// from there: only what holds the corners needs blurring, a square for a large shape, a strip
// as tall as the shape for a wide low one (a panel's shadow took a tenth of its first opening
// blurred whole). Empty where the shape has no such stretch either way.
QImage slicedAlpha(const FloatingShape& shape, QSize pixels, QSizeF size, double blur, double ratio)
{
    const bool straight = shape.kind == FloatingShape::Kind::continuousRoundedRect ||
                          shape.kind == FloatingShape::Kind::rectangle;
    if (!straight)
        return {};
    // The corner's curve reaches 1.528 radii along each edge; three passes of the box reach
    // three times its radius.
    const int middle = int(std::ceil((blur + 1.6 * shape.cornerRadius) * ratio)) +
                       3 * shadowBlurRadius(blur, ratio) + 2;
    const int side = 2 * middle + 1;
    const int dx = std::max(0, pixels.width() - side);
    const int dy = std::max(0, pixels.height() - side);
    if (dx == 0 && dy == 0)
        return {};
    const QImage corners =
        blurredAlpha(shape, pixels - QSize(dx, dy), size - QSizeF(dx, dy) / ratio, blur, ratio);
    QImage alpha(pixels, QImage::Format_Alpha8);
    const int width = pixels.width();
    const int height = pixels.height();
    for (int y = 0; y < height; ++y) {
        const int from = dy == 0 || y <= middle ? y : (y >= height - middle ? y - dy : middle);
        const uchar* source = corners.constScanLine(from);
        uchar* line = alpha.scanLine(y);
        if (dx == 0) {
            std::memcpy(line, source, size_t(width));
            continue;
        }
        std::memcpy(line, source, size_t(middle + 1));
        std::memset(line + middle + 1, source[middle], size_t(dx));
        std::memcpy(line + width - middle, source + middle + 1, size_t(middle));
    }
    return alpha;
}

} // namespace

QImage FloatingShadowPictures::draw(const FloatingShape& shape, QSizeF size, double blur,
                                    double ratio)
{
    const QSize pixels = ((size + QSizeF(2 * blur, 2 * blur)) * ratio).toSize();
    QImage alpha = slicedAlpha(shape, pixels, size, blur, ratio);
    if (alpha.isNull())
        alpha = blurredAlpha(shape, pixels, size, blur, ratio);
    return coloured(alpha, ratio);
}

QImage FloatingShadowPictures::drawWhole(const FloatingShape& shape, QSizeF size, double blur,
                                         double ratio)
{
    const QSize pixels = ((size + QSizeF(2 * blur, 2 * blur)) * ratio).toSize();
    return coloured(blurredAlpha(shape, pixels, size, blur, ratio), ratio);
}

QImage FloatingShadowPictures::picture(const FloatingShape& shape, QSizeF size, double blur,
                                       double ratio)
{
    // The corner radius of a circle, a capsule or a plain rectangle draws nothing different.
    const double radius =
        shape.kind == FloatingShape::Kind::continuousRoundedRect ? shape.cornerRadius : 0;
    const Store::Key key{shape.kind, radius, size.width(), size.height(), blur, ratio};
    if (const QImage* found = store_->pictures.object(key))
        return *found;
    ++drawn_;
    QImage image = draw(shape, size, blur, ratio);
    // A picture larger than the whole budget is not kept; the caller still has its copy.
    store_->pictures.insert(key, new QImage(image), image.sizeInBytes());
    return image;
}

qsizetype FloatingShadowPictures::count() const
{
    return store_->pictures.count();
}

qsizetype FloatingShadowPictures::bytes() const
{
    return store_->pictures.totalCost();
}

qsizetype FloatingShadowPictures::maxBytes() const
{
    return store_->pictures.maxCost();
}

void FloatingShadowPictures::clear()
{
    store_->pictures.clear();
}

namespace {

// A shape's shadow picture, asked of the shared pictures at every paint rather than kept by
// the widget: the shared pictures then hold the only lasting copy, so letting them go at rest
// (FloatingRest) frees the pictures of the hidden panels too, not only the ones no widget casts.
class ShadowPicture {
public:
    ShadowPicture(const FloatingShape& shape, double blur) : shape_(shape), blur_(blur) {}

    QImage at(QSizeF size, double ratio) const
    {
        return FloatingShadowPictures::shared().picture(shape_, size, blur_, ratio);
    }

private:
    FloatingShape shape_;
    double blur_;
};

class FloatingShapeShadow final : public QGraphicsEffect {
public:
    FloatingShapeShadow(const FloatingShape& shape, double blur, double offsetY, QObject* parent)
        : QGraphicsEffect(parent), picture_(shape, blur), blur_(blur), offsetY_(offsetY)
    {}

    QRectF boundingRectFor(const QRectF& rect) const override
    {
        return rect.united(rect.adjusted(-blur_, offsetY_ - blur_, blur_, offsetY_ + blur_));
    }

protected:
    void draw(QPainter* painter) override
    {
        const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
        const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawImage(source.topLeft() + QPointF(-blur_, offsetY_ - blur_),
                           picture_.at(source.size(), ratio));
        drawSource(painter);
    }

private:
    ShadowPicture picture_;
    double blur_;
    double offsetY_;
};

// The same shadow painted by a sibling just below the widget. A surface inside another surface
// gets it: a graphics effect inside another one paints nothing and makes Qt's painter warn.
class FloatingShadowUnderlay final : public QWidget {
public:
    FloatingShadowUnderlay(QWidget* target, const FloatingShape& shape, double blur, double offsetY)
        : QWidget(target->parentWidget()), target_(target), picture_(shape, blur), blur_(blur),
          offsetY_(offsetY)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        target->installEventFilter(this);
        connect(target, &QObject::destroyed, this, &QObject::deleteLater);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == target_) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ZOrderChange:
                follow();
                break;
            default:
                break;
            }
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        if (!target_)
            return;
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), picture_.at(QSizeF(target_->size()), devicePixelRatioF()));
    }

private:
    void follow()
    {
        if (!target_ || target_->parentWidget() != parentWidget())
            return;
        const int margin = qCeil(blur_);
        const int shift = qRound(offsetY_);
        setGeometry(target_->geometry().adjusted(-margin, shift - margin, margin, shift + margin));
        setVisible(!target_->isHidden());
        stackUnder(target_);
    }

    QPointer<QWidget> target_;
    ShadowPicture picture_;
    double blur_;
    double offsetY_;
};

// Gives a surface its shadow once it is first shown, when the widgets around it are in place:
// the effect, unless a widget it sits in has an effect of its own (then the underlay, or for a
// shadow without a shape, none).
class FloatingShadowChooser final : public QObject {
public:
    FloatingShadowChooser(QWidget* widget, const FloatingShape& shape, double blur, double offsetY)
        : QObject(widget), shape_(shape), blur_(blur), offsetY_(offsetY)
    {
        widget->setGraphicsEffect(new FloatingShapeShadow(shape, blur, offsetY, widget));
        widget->installEventFilter(this);
    }
    // A blurred copy of the widget's own outline, for widgets whose shape no path describes.
    FloatingShadowChooser(QWidget* widget, double blur, double offsetY)
        : QObject(widget), blur_(blur), offsetY_(offsetY)
    {
        widget->setGraphicsEffect(new FloatingOutlineShadow(blur, offsetY, widget));
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        widget->removeEventFilter(this);
        if (insideAnEffect(widget)) {
            widget->setGraphicsEffect(nullptr);
            if (shape_)
                new FloatingShadowUnderlay(widget, *shape_, blur_, offsetY_);
        }
        deleteLater();
        return false;
    }

private:
    static bool insideAnEffect(const QWidget* widget)
    {
        for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
            if (above->graphicsEffect())
                return true;
        }
        return false;
    }

    std::optional<FloatingShape> shape_;
    double blur_;
    double offsetY_;
};

} // namespace

void applyFloatingShadow(QWidget* widget, double blur, double offsetY)
{
    new FloatingShadowChooser(widget, blur, offsetY);
}

void applyFloatingShadow(QWidget* widget, const FloatingShape& shape, double blur, double offsetY)
{
    new FloatingShadowChooser(widget, shape, blur, offsetY);
}

FloatingOverlay::FloatingOverlay(QWidget* parent, Painter painter)
    : QWidget(parent), painter_(std::move(painter))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    raise();
}

bool FloatingOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(parentWidget()->rect());
            break;
        case QEvent::ChildAdded:
            // A child added later would cover the borders: stay on top once it is in place.
            QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return false;
}

void FloatingOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter_(painter, QRectF(rect()));
}

FloatingTint::FloatingTint(QWidget* widget, FloatingShape shape, double legibility)
    : FloatingDecoration(widget), shape_(shape), legibility_(legibility)
{
    widget->installEventFilter(this);
    overlay_ = new FloatingOverlay(widget, [this](QPainter& painter, const QRectF& rect) {
        paintFloatingTintBorders(painter, rect, shape_, values());
    });
    overlay_->setVisible(true);
    followLookChanges(this, [this] { refresh(); });
}

void FloatingTint::setLegibility(double legibility)
{
    if (legibility == legibility_)
        return;
    legibility_ = legibility;
    refresh();
}

void FloatingTint::refresh()
{
    widget()->update();
    if (overlay_)
        overlay_->update();
}

void FloatingTint::environmentChanged()
{
    refresh();
}

bool FloatingTint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::Paint) {
        QPainter painter(widget());
        paintFloatingTintFill(painter, bounds(widget()), shape_, values());
    }
    return false;
}

FloatingTitleTint::FloatingTitleTint(QWidget* widget, FloatingShape shape)
    : FloatingDecoration(widget), shape_(shape)
{
    widget->installEventFilter(this);
    followLookChanges(this, [this] { this->widget()->update(); });
}

FloatingTitleTint::Values FloatingTitleTint::values() const
{
    const auto& settings = FloatingToolSettings::shared();
    Values v;
    const bool dark = FloatingEnvironment::appearance(widget()).dark;
    v.accent =
        FloatingEnvironment::backgroundColor(widget()).value_or(settings.globalBackgroundColor());
    v.tint = FloatingTintMath::titleTint(dark, settings.backgroundTint(), floatingRgb(v.accent),
                                         floatingRgb(lightNeutral()));
    v.base = toColor(v.tint.base);
    return v;
}

bool FloatingTitleTint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::Paint) {
        const Values v = values();
        if (v.tint.fillAlpha <= 0 && v.tint.strokeAlpha <= 0)
            return false;
        QPainter painter(widget());
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF rect = bounds(widget());
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(v.base, v.tint.fillAlpha));
        painter.drawPath(shape_.path(rect));
        const double width = FloatingTintMath::accentBorderWidth;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withAlpha(v.accent, v.tint.strokeAlpha), width));
        painter.drawPath(shape_.insetPath(rect, width / 2));
    }
    return false;
}

FloatingGlass::FloatingGlass(QWidget* widget, FloatingShape shape)
    : FloatingDecoration(widget), shape_(shape)
{
    widget->installEventFilter(this);
    followLookChanges(this, [this] { this->widget()->update(); });
}

bool FloatingGlass::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::Paint) {
        QPainter painter(widget());
        paintFloatingGlass(painter, bounds(widget()), shape_,
                           FloatingEnvironment::appearance(widget()).dark);
    }
    return false;
}

FloatingSurface::FloatingSurface(QWidget* widget, double cornerRadius, double legibility)
    : FloatingDecoration(widget), cornerRadius_(cornerRadius)
{
    tint_ = new FloatingTint(widget, FloatingShape::roundedRect(cornerRadius), legibility);
    // Installed after the tint's, so the glass is painted first, behind the tint.
    widget->installEventFilter(this);
    hitRegion_ = floatingHitRegion(widget, cornerRadius);
    new FloatingShadowChooser(widget, FloatingShape::roundedRect(cornerRadius),
                              FloatingStyle::surfaceShadowBlur,
                              FloatingStyle::surfaceShadowOffsetY);
}

bool FloatingSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::Paint) {
        QPainter painter(widget());
        paintFloatingGlass(painter, bounds(widget()), FloatingShape::roundedRect(cornerRadius_),
                           FloatingEnvironment::appearance(widget()).dark);
    }
    return false;
}

FloatingSurface* floatingSurface(QWidget* widget, double cornerRadius, double legibility)
{
    return new FloatingSurface(widget, cornerRadius, legibility);
}

FloatingTint* floatingTint(QWidget* widget, FloatingShape shape, double legibility)
{
    return new FloatingTint(widget, shape, legibility);
}

FloatingTitleTint* floatingTitleTint(QWidget* widget, FloatingShape shape)
{
    return new FloatingTitleTint(widget, shape);
}

FloatingTitleTint* floatingTitleCapsule(QWidget* widget, FloatingShape shape)
{
    auto* tint = new FloatingTitleTint(widget, shape);
    // Installed after the tint's filter, so the glass is painted first, behind the tint.
    new FloatingGlass(widget, shape);
    return tint;
}

void setClearScrollContent(QScrollArea* area, QWidget* content)
{
    area->setWidget(content);
    content->setAutoFillBackground(false);
}
