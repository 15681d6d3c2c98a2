#include "WeatherCalendar/SceneCard.h"

#include "CalendarKit/CalendarColor.h"
#include "Floating/Look/AlphaBlur.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherSceneBackground.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

void paintUnavailableCard(QPainter& painter, const QRectF& rect, double cornerRadius, bool dark)
{
    const QPainterPath shape = continuousRoundedRect(rect, cornerRadius);
    painter.save();
    painter.setClipPath(shape);
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, dark ? QColor::fromRgbF(0.24f, 0.28f, 0.34f)
                                : QColor::fromRgbF(0.84f, 0.87f, 0.91f));
    gradient.setColorAt(1, dark ? QColor::fromRgbF(0.15f, 0.17f, 0.21f)
                                : QColor::fromRgbF(0.93f, 0.94f, 0.96f));
    painter.fillRect(rect, gradient);
    QColor cloud =
        dark ? QColor(255, 255, 255, int(0.07 * 255)) : QColor(255, 255, 255, int(0.55 * 255));
    const double w = rect.width();
    const double h = rect.height();
    struct Ellipse {
        double width, height, dx, dy, opacity;
    };
    const Ellipse ellipses[] = {
        {1.1, 0.32, -0.18, 0.08, 1}, {0.9, 0.22, 0.25, 0.32, 1}, {0.7, 0.18, -0.10, -0.30, 0.7}};
    painter.setPen(Qt::NoPen);
    for (const auto& e : ellipses) {
        QColor c = cloud;
        c.setAlphaF(c.alphaF() * e.opacity);
        // A soft edge in place of a blur: the ellipse drawn in a radial fade.
        const QRectF box(rect.center().x() + e.dx * w - e.width * w / 2,
                         rect.center().y() + e.dy * h - e.height * h / 2, e.width * w,
                         e.height * h);
        QRadialGradient fade(box.center(), std::max(box.width(), box.height()) / 2);
        fade.setColorAt(0, c);
        fade.setColorAt(0.7, c);
        QColor clear = c;
        clear.setAlpha(0);
        fade.setColorAt(1, clear);
        painter.setBrush(fade);
        painter.drawEllipse(box);
    }
    painter.restore();
    painter.setPen(QPen(
        dark ? QColor(255, 255, 255, int(0.12 * 255)) : QColor(0, 0, 0, int(0.06 * 255)), 0.75));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(
        continuousRoundedRect(rect.adjusted(0.375, 0.375, -0.375, -0.375), cornerRadius));
}

namespace {
// A card's background painter, kept on the card and run first by its own painting.
class CardBackground final : public QObject {
public:
    CardBackground(QWidget* card, std::function<void(QPainter&, const QRectF&)> paint)
        : QObject(card), paint_(std::move(paint))
    {
        setObjectName(QStringLiteral("cardBackground"));
    }
    void paint(QPainter& painter, const QRectF& rect) const { paint_(painter, rect); }

private:
    std::function<void(QPainter&, const QRectF&)> paint_;
};

bool isDark(const QWidget* widget)
{
    return FloatingEnvironment::appearance(widget).dark;
}
} // namespace

void unavailableCard(QWidget* card, double cornerRadius)
{
    new CardBackground(card, [card, cornerRadius](QPainter& p, const QRectF& r) {
        paintUnavailableCard(p, r, cornerRadius, isDark(card));
    });
    floatingHitRegion(card, cornerRadius);
    applyFloatingShadow(card, FloatingShape::roundedRect(cornerRadius), 14, 6);
}

namespace {
// The layer above a card's weather scene: the card's own content and the scene's thin light
// rim. The scene is a child that repaints itself while it animates, so whatever belongs over
// it has to be a child above it too. The content reads as on a dark scene: white, with a soft
// dark shadow that keeps it legible over a bright sky. Content and shadow are drawn once per
// size and scale (a card's face is fixed for its life: the panel builds new cards when what
// they show changes), composed with the rim into one picture, so an animating sky costs one
// plain copy per frame.
class SceneFace final : public QWidget {
public:
    SceneFace(QWidget* card, double cornerRadius,
              std::function<void(QPainter&, const QRectF&)> content)
        : QWidget(card), cornerRadius_(cornerRadius), content_(std::move(content))
    {
        setObjectName(QStringLiteral("sceneFace"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(card->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double ratio = devicePixelRatioF();
        const bool enabled = parentWidget()->isEnabled();
        if (layer_.isNull() || layerSize_ != size() || layerRatio_ != ratio ||
            layerEnabled_ != enabled)
            drawLayer(ratio, enabled);
        p.drawImage(QPointF(0, 0), layer_);
    }

private:
    // Shadow, face and rim, composed once into the one picture each frame copies.
    void drawLayer(double ratio, bool enabled)
    {
        layerSize_ = size();
        layerRatio_ = ratio;
        layerEnabled_ = enabled;
        layer_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer_.setDevicePixelRatio(ratio);
        layer_.fill(Qt::transparent);
        QPainter p(&layer_);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        if (content_) {
            QImage face(layer_.size(), QImage::Format_ARGB32_Premultiplied);
            face.setDevicePixelRatio(ratio);
            face.fill(Qt::transparent);
            {
                QPainter f(&face);
                f.setRenderHint(QPainter::Antialiasing);
                if (!enabled)
                    f.setOpacity(0.45);
                content_(f, r);
            }
            p.drawImage(QPointF(0, sceneTextShadowOffset), sceneTextShadow(face));
            p.drawImage(QPointF(0, 0), face);
        }
        p.setPen(QPen(QColor(255, 255, 255, int(0.18 * 255)), 0.75));
        p.setBrush(Qt::NoBrush);
        p.drawPath(continuousRoundedRect(r.adjusted(0.375, 0.375, -0.375, -0.375), cornerRadius_));
    }

    double cornerRadius_;
    std::function<void(QPainter&, const QRectF&)> content_;
    // The card's size at its pixel ratio.
    QImage layer_;
    QSize layerSize_;
    double layerRatio_ = 0;
    bool layerEnabled_ = true;
};
} // namespace

QImage sceneTextShadow(const QImage& content)
{
    const double ratio = content.devicePixelRatio();
    QImage alpha = content.convertToFormat(QImage::Format_Alpha8);
    alpha.setDevicePixelRatio(1); // composed pixel for pixel below
    boxBlurAlpha(alpha, std::max(1, qRound(sceneTextShadowBlur * ratio / 2 - 0.5)));
    QImage shadow(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(QColor(0, 0, 0, qRound(0.4 * 255)));
    {
        QPainter p(&shadow);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, alpha);
    }
    shadow.setDevicePixelRatio(ratio);
    return shadow;
}

void sceneCard(QWidget* card, const SceneCardOptions& options)
{
    if (options.unavailable) {
        unavailableCard(card, options.cornerRadius);
        return;
    }
    if (options.symbolName.isEmpty()) {
        floatingSurface(card, options.cornerRadius, 0.5);
        return;
    }
    const QSizeF size = options.size.isEmpty() ? QSizeF(card->size()) : options.size;
    auto* scene =
        new WeatherSceneBackground(options.symbolName, options.unit, size, options.focus,
                                   options.cornerRadius, options.animated, options.seed, card);
    scene->setObjectName(QStringLiteral("cardScene"));
    scene->setGeometry(card->rect());
    scene->lower();
    auto* face = new SceneFace(card, options.cornerRadius, options.content);
    face->raise();
    floatingHitRegion(card, options.cornerRadius);
    applyFloatingShadow(card, FloatingShape::roundedRect(options.cornerRadius), 14, 6);
}

WeatherSceneBackground* cardScene(const QWidget* card)
{
    return card->findChild<WeatherSceneBackground*>(QStringLiteral("cardScene"),
                                                    Qt::FindDirectChildrenOnly);
}

bool cardPaintsContent(const QWidget* card)
{
    return !card->findChild<QWidget*>(QStringLiteral("sceneFace"), Qt::FindDirectChildrenOnly);
}

void setCardSceneFocus(const QWidget* card, const QRectF& focus)
{
    if (auto* scene = cardScene(card); scene && scene->focus() != focus)
        scene->setFocus(focus);
}

void paintCardBackground(QWidget* card, QPainter& painter)
{
    for (QObject* child : card->children()) {
        if (auto* background = dynamic_cast<CardBackground*>(child)) {
            background->paint(painter, QRectF(card->rect()));
            return;
        }
    }
}

void paintSlotPlaceholder(QPainter& painter, const QPointF& centre, double size,
                          const QColor& color)
{
    painter.save();
    QPen pen(color, 1.5);
    pen.setDashPattern({2, 2});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, size / 2, size / 2);
    painter.restore();
}
