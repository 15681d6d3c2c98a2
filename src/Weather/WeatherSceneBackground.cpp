#include "Weather/WeatherSceneBackground.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Platform/Appearance.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Weather/WeatherCloudLayers.h"
#include "Weather/WeatherPainter.h"
#include "WeatherForecastKit/WeatherForecast.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace WeatherForecastKit;

namespace {

// The sky is decoration: screen readers skip it (no role, no name, not focusable), and what
// it shows is read from the card's own texts.
class HiddenSky final : public QAccessibleWidget {
public:
    explicit HiddenSky(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
};

QAccessibleInterface* hiddenSky(const QString& key, QObject* object)
{
    if (key == QLatin1String("WeatherSceneBackground") && object && object->isWidgetType())
        return new HiddenSky(static_cast<QWidget*>(object));
    return nullptr;
}

bool reduceMotion()
{
    const auto& appearance = Platform::installed().appearance;
    return appearance && appearance->reduceMotion();
}

} // namespace

WeatherSceneBackground::WeatherSceneBackground(const QString& symbolName, double unit, QSizeF size,
                                               QRectF focus, double cornerRadius, bool animated,
                                               double seed, QWidget* parent)
    : QWidget(parent), symbolName_(symbolName), unit_(unit), size_(size), focus_(focus),
      cornerRadius_(cornerRadius), animated_(animated), seed_(seed)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    static const bool hidden = [] {
        QAccessible::installFactory(hiddenSky);
        return true;
    }();
    Q_UNUSED(hidden);
    timer_.setInterval(int(std::ceil(1000.0 / 24)));
    connect(&timer_, &QTimer::timeout, this, &WeatherSceneBackground::tick);
    if (const auto& appearance = Platform::installed().appearance)
        connect(appearance.get(), &Platform::Appearance::changed, this, [this] {
            updateTimer();
            update();
        });
}

WeatherSceneBackground::~WeatherSceneBackground() = default;

void WeatherSceneBackground::setSymbolName(const QString& symbolName)
{
    if (symbolName == symbolName_)
        return;
    symbolName_ = symbolName;
    update();
}

void WeatherSceneBackground::setUnit(double unit)
{
    unit_ = unit;
    update();
}

void WeatherSceneBackground::setSceneSize(QSizeF size)
{
    size_ = size;
    updateGeometry();
    update();
}

void WeatherSceneBackground::setFocus(QRectF focus)
{
    focus_ = focus;
    update();
}

void WeatherSceneBackground::setCornerRadius(double cornerRadius)
{
    cornerRadius_ = cornerRadius;
    update();
}

void WeatherSceneBackground::setAnimated(bool animated)
{
    if (animated == animated_)
        return;
    animated_ = animated;
    updateTimer();
    update();
}

void WeatherSceneBackground::setSeed(double seed)
{
    seed_ = seed;
    update();
}

bool WeatherSceneBackground::isStill() const
{
    return !animated_ || reduceMotion();
}

void WeatherSceneBackground::tick()
{
    update();
}

QSize WeatherSceneBackground::sizeHint() const
{
    return {int(std::ceil(size_.width())), int(std::ceil(size_.height()))};
}

void WeatherSceneBackground::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void WeatherSceneBackground::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
    // Each frame fills the whole picture afresh, so a hidden sky need not hold one.
    frame_ = QImage();
}

void WeatherSceneBackground::updateTimer()
{
    const bool run = !isStill() && isVisible();
    if (run && !timer_.isActive())
        timer_.start();
    else if (!run)
        timer_.stop();
}

double WeatherSceneBackground::now() const
{
    const QDateTime date =
        Platform::installed().clock ? Platform::clock().now() : QDateTime::currentDateTimeUtc();
    return referenceDate(date);
}

void WeatherSceneBackground::paintEvent(QPaintEvent*)
{
    if (size_.isEmpty())
        return;
    const WeatherScene scene(symbolName_);
    const bool dark = FloatingEnvironment::appearance(this).dark;
    // Centred on whole device pixels, where the layers and steady parts are copied, not
    // resampled.
    const double ratio = devicePixelRatioF();
    const WeatherCloudLayers& layers = WeatherCloudLayers::layers(scene, size_, dark, ratio);
    const bool still = isStill();
    if (!still)
        ++framesDrawn;

    // The frame is composed on a kept picture with no clip, where every layer is a plain copy
    // or a small fill, and copied onto the window but for the rows of the rounded corners.
    // Those are painted through the clip as before, layer by layer, in strips short enough for
    // the raster engine to fill on this thread.
    const QSize pixels(int(std::ceil(size_.width() * ratio)),
                       int(std::ceil(size_.height() * ratio)));
    const WeatherPainter painter{scene,
                                 layers.far,
                                 layers.near,
                                 layers.scale,
                                 layers.margin,
                                 still ? stillTime(seed_) : now(),
                                 still,
                                 size_,
                                 unit_,
                                 focus_,
                                 dark,
                                 seed_,
                                 layers.farMirrored,
                                 layers.nearMirrored,
                                 WeatherSkyImages::images(scene, size_, unit_, focus_, dark, ratio),
                                 layers.width};
    const int cornerRows =
        std::clamp(int(std::ceil(cornerRadius_ * ratio)), 0, pixels.height() / 2);
    const int middleRows = pixels.height() - 2 * cornerRows;
    if (middleRows > 0) {
        if (frame_.size() != pixels || frame_.devicePixelRatio() != ratio) {
            frame_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            frame_.setDevicePixelRatio(ratio);
        }
        frame_.fill(Qt::transparent);
        QPainter f(&frame_);
        f.setRenderHint(QPainter::Antialiasing);
        // Layers reach past a card that ends between pixels; the window's clip cut them there.
        if (QSizeF(pixels) != size_ * ratio)
            f.setClipRect(QRectF(QPointF(0, 0), size_));
        painter.paint(f);
    }

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF origin(std::round((width() - size_.width()) / 2 * ratio) / ratio,
                         std::round((height() - size_.height()) / 2 * ratio) / ratio);
    p.translate(origin);
    // Whole device rows, so that the copy never resamples.
    const auto rows = [&](int top, int count) {
        return QRectF(0, top / ratio, pixels.width() / ratio, count / ratio);
    };
    if (middleRows > 0)
        p.drawImage(rows(cornerRows, middleRows), frame_,
                    QRectF(0, cornerRows, pixels.width(), middleRows));
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), size_), cornerRadius_, cornerRadius_);
    for (const auto& [top, count] :
         {std::pair{0, cornerRows},
          std::pair{cornerRows + std::max(middleRows, 0),
                    pixels.height() - cornerRows - std::max(middleRows, 0)}}) {
        if (count <= 0)
            continue;
        p.save();
        p.setClipPath(clip);
        p.setClipRect(rows(top, count), Qt::IntersectClip);
        painter.paint(p);
        p.restore();
    }
}
