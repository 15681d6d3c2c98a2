#include "Floating/Look/FloatingShadow.h"

#include "Floating/Look/AlphaBlur.h"
#include "Floating/Look/FloatingEnvironment.h"
#include "Floating/Look/FloatingSurface.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsEffect>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QtMath>

#include <algorithm>
#include <cstring>
#include <optional>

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

namespace {

// A shape's shadow picture, looked up again only when the size or the pixel ratio changes.
class ShadowPicture {
public:
    ShadowPicture(const FloatingShape& shape, double blur) : shape_(shape), blur_(blur) {}

    const QImage& at(QSizeF size, double ratio)
    {
        if (size != size_ || ratio != ratio_) {
            size_ = size;
            ratio_ = ratio;
            image_ = FloatingShadowPictures::shared().picture(shape_, size, blur_, ratio);
        }
        return image_;
    }

private:
    FloatingShape shape_;
    double blur_;
    QSizeF size_;
    double ratio_ = 0;
    QImage image_;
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

// Paints one ancestor's share of a shadow that outgrows the widget's parent: the picture where
// it lies inside this ancestor, less the rectangle of the child the widget sits in, whose own
// painting holds the rest.
class FloatingShadowRing final : public QWidget {
public:
    explicit FloatingShadowRing(QWidget* host) : QWidget(host)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void set(const QImage& picture, const QRect& hole)
    {
        if (hole == hole_ && picture.cacheKey() == picture_.cacheKey())
            return;
        picture_ = picture;
        hole_ = hole;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setClipRegion(QRegion(rect()).subtracted(hole_));
        painter.drawImage(QPointF(0, 0), picture_);
    }

private:
    QImage picture_;
    QRect hole_;
};

// Qt clips a child's painting, its graphics effect and an underlay beside it included, to the
// parent's rectangle: a shadow cast close to the edge of a row that hugs its children (the
// capsules of a filter row, the controls of a header) stopped there in a straight line. Each
// ancestor the shadow reaches into paints the part of it that falls inside itself and outside
// the child holding the widget, above its own background and under that child, up to the
// first ancestor that holds the whole shadow. An ancestor that cuts off the widget itself
// clips on purpose (a strip of cards, a scroll area's viewport, a page sliding in), and so does
// the window: there the shadow stops with the widget, and a card out of sight casts nothing
// beside the strip.
class FloatingShadowSpill final : public FloatingGeometryObserver {
public:
    FloatingShadowSpill(QWidget* widget, const FloatingShape& shape, double blur, double offsetY)
        : FloatingGeometryObserver(widget), picture_(shape, blur), blur_(blur), offsetY_(offsetY)
    {}
    ~FloatingShadowSpill() override
    {
        for (const auto& ring : rings_)
            drop(ring);
    }

protected:
    void geometryChanged() override { place(); }
    void disappeared() override
    {
        for (const auto& ring : rings_) {
            if (ring)
                ring->hide();
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A child raised or lowered under its parent takes the ring's place in the stack.
        if (event->type() == QEvent::ZOrderChange && widget()->isVisible())
            place();
        return FloatingGeometryObserver::eventFilter(watched, event);
    }

private:
    static bool clipsOnPurpose(const QWidget* widget, const QRect& frame)
    {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
        return widget->isWindow() || (area && area->viewport() == widget) ||
               !widget->rect().contains(frame);
    }

    // Showing a ring lays out the widgets above it at once, which may move the widget and ask
    // for another placing before this one ends: that one waits for this to end.
    void place()
    {
        if (placing_) {
            again_ = true;
            return;
        }
        placing_ = true;
        for (int pass = 0; pass < 3 && widget()->isVisible(); ++pass) {
            again_ = false;
            placeOnce();
            if (!again_)
                break;
        }
        placing_ = false;
    }

    void placeOnce()
    {
        QWidget* target = widget();
        const int margin = qCeil(blur_);
        const int shift = qRound(offsetY_);
        const QRect shadow = QRect(QPoint(0, 0), target->size())
                                 .adjusted(-margin, shift - margin, margin, shift + margin);
        qsizetype used = 0;
        QWidget* inner = target->parentWidget();
        while (inner) {
            const QRect frame(target->mapTo(inner, QPoint(0, 0)), target->size());
            if (clipsOnPurpose(inner, frame) ||
                inner->rect().contains(shadow.translated(frame.topLeft())))
                break;
            QWidget* host = inner->parentWidget();
            const QRect inHost = shadow.translated(target->mapTo(host, QPoint(0, 0)));
            if (!QRegion(inHost & host->rect()).subtracted(inner->geometry()).isEmpty()) {
                if (used == rings_.size())
                    rings_.append(QPointer<FloatingShadowRing>());
                FloatingShadowRing* ring = rings_.at(used);
                if (!ring)
                    ring = new FloatingShadowRing(host);
                else if (ring->parentWidget() != host)
                    ring->setParent(host);
                rings_[used++] = ring;
                ring->set(picture_.at(QSizeF(target->size()), target->devicePixelRatioF()),
                          inner->geometry().translated(-inHost.topLeft()));
                ring->setGeometry(inHost);
                ring->stackUnder(inner);
                if (ring->isHidden())
                    ring->show();
            }
            inner = host;
        }
        while (rings_.size() > used)
            drop(rings_.takeLast());
    }

    static void drop(FloatingShadowRing* ring)
    {
        if (!ring)
            return;
        ring->hide();
        ring->deleteLater();
    }

    ShadowPicture picture_;
    double blur_;
    double offsetY_;
    QList<QPointer<FloatingShadowRing>> rings_;
    bool placing_ = false;
    bool again_ = false;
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
        new FloatingShadowSpill(widget, shape, blur, offsetY);
    }
    // A blurred copy of the widget's own outline, for widgets whose shape no path describes.
    FloatingShadowChooser(QWidget* widget, double blur, double offsetY)
        : QObject(widget), blur_(blur), offsetY_(offsetY)
    {
        auto* effect = new QGraphicsDropShadowEffect(widget);
        effect->setColor(FloatingStyle::shadow());
        effect->setBlurRadius(blur);
        effect->setOffset(0, offsetY);
        widget->setGraphicsEffect(effect);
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
