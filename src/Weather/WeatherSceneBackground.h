#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

// The painted sky of one weather condition behind a card: it shows the scene of `symbolName`
// at exactly `size` (centred in the widget), clipped to a rounded rectangle of `cornerRadius`.
// `unit` sizes the sun, moon, bolt, rain, flakes and streaks; the main subject centres on
// `focus` (in the picture's own coordinates); `seed` varies phases, stars and mirroring so that
// neighbouring cards differ. Follows the appearance: dark scenes in the dark appearance, a
// still picture (t = seed × 7.3) when not `animated` or when the desktop asks for reduced
// motion. While animated and shown it repaints at most 24 times a second; still or hidden, no
// timer runs. Decorative only: it takes no clicks and no focus, and screen readers skip it.
// Used by the weather-and-calendar panel's day and hour cards. Main thread only.
class WeatherSceneBackground final : public QWidget {
    Q_OBJECT
public:
    WeatherSceneBackground(const QString& symbolName, double unit, QSizeF size, QRectF focus,
                           double cornerRadius, bool animated, double seed,
                           QWidget* parent = nullptr);
    ~WeatherSceneBackground() override;

    QString symbolName() const { return symbolName_; }
    double unit() const { return unit_; }
    QSizeF sceneSize() const { return size_; }
    QRectF focus() const { return focus_; }
    double cornerRadius() const { return cornerRadius_; }
    bool animated() const { return animated_; }
    double seed() const { return seed_; }

    void setSymbolName(const QString& symbolName);
    void setUnit(double unit);
    void setSceneSize(QSizeF size);
    void setFocus(QRectF focus);
    void setCornerRadius(double cornerRadius);
    void setAnimated(bool animated);
    void setSeed(double seed);

    // Still when not animated or while reduced motion is asked for.
    bool isStill() const;
    // The animation timer runs (animated, moving and shown).
    bool isAnimating() const { return timer_.isActive(); }
    // One animation step: asks for the next frame. The timer calls it.
    void tick();

    // Animated frames painted by every scene together since the last reset; still frames do
    // not count. The self-check runner resets it to measure the frame rate.
    static inline qint64 framesDrawn = 0;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer();
    // Seconds since 1 January 2001 UTC, from the platform clock.
    double now() const;

    QString symbolName_;
    double unit_;
    QSizeF size_;
    QRectF focus_;
    double cornerRadius_;
    bool animated_;
    double seed_;
    QTimer timer_;
    // The last frame, composed before its corners are rounded: one picture of the card's size.
    QImage frame_;
};
