#include "Support/SimPlatform.h"
#include "Weather/WeatherCloudLayers.h"
#include "Weather/WeatherPainter.h"
#include "Weather/WeatherSceneBackground.h"
#include "WeatherForecastKit/WeatherScene.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include <gtest/gtest.h>

using namespace WeatherForecastKit;

namespace {

class WeatherSceneRenderTest : public SimPlatformTest {
protected:
    static constexpr QSizeF card{112, 156};
    static constexpr QRectF focus{30, 40, 52, 52};

    // The widget drawn on a transparent image, without any window background.
    static QImage render(QWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }
    static QImage paint(const QString& symbol, double t, bool still, double seed = 0)
    {
        const WeatherScene scene(symbol);
        const auto& layers = WeatherCloudLayers::layers(scene, card, false);
        QImage image(card.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        WeatherPainter{scene, layers.far, layers.near, layers.scale, layers.margin, t,
                       still, card,       30,          focus,        false,         seed}
            .paint(p);
        return image;
    }
    static int brightness(QColor c) { return c.red() + c.green() + c.blue(); }
};

TEST_F(WeatherSceneRenderTest, TheSceneDrawsItsSkyInsideItsRoundedCorners)
{
    struct Case {
        const char* symbol;
        bool dark;
        bool blue; // a blue sky at the top, else a grey or night one
    } cases[] = {
        {"sun.max", false, true}, {"cloud.sun", false, true},        {"moon.stars", false, false},
        {"", false, false},       {"cloud.bolt.rain", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        WeatherSceneBackground scene(QString::fromLatin1(c.symbol), 30, card, focus, 18, false,
                                     0.37);
        scene.resize(card.toSize());
        const QImage image = render(scene);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner is clipped";
        EXPECT_EQ(qAlpha(image.pixel(56, 4)), 255) << "the sky is opaque";
        const QColor top = image.pixelColor(56, 4);
        if (c.blue)
            EXPECT_GT(top.blue(), top.red() + 60);
        else
            EXPECT_LT(top.blue() - top.red(), 60);
    }

    // The unknown sky is grey; night is darker than day; the dark appearance dims the scene.
    WeatherSceneBackground unknown(QString(), 30, card, focus, 18, false, 0);
    unknown.resize(card.toSize());
    const QColor grey = render(unknown).pixelColor(56, 80);
    EXPECT_LT(std::abs(grey.red() - grey.blue()), 40);

    WeatherSceneBackground day(QStringLiteral("sun.max"), 30, card, focus, 18, false, 0);
    WeatherSceneBackground night(QStringLiteral("moon.stars"), 30, card, focus, 18, false, 0);
    day.resize(card.toSize());
    night.resize(card.toSize());
    EXPECT_LT(brightness(render(night).pixelColor(10, 140)),
              brightness(render(day).pixelColor(10, 140)));
    const int light = brightness(render(day).pixelColor(10, 140));
    sim.appearance->setDark(true);
    EXPECT_LT(brightness(render(day).pixelColor(10, 140)), light);
}

TEST_F(WeatherSceneRenderTest, SunShinesOnTheFocusAndTheStormFlashes)
{
    const QColor sun = paint(QStringLiteral("sun.max"), stillTime(0), true).pixelColor(56, 66);
    EXPECT_GT(sun.red(), 230);
    EXPECT_GT(sun.green(), 190);

    // t = 0.3 is inside a flash (seed 0), t = 3 in the dark between two.
    const QImage flash = paint(QStringLiteral("cloud.bolt.rain"), 700.3, false);
    const QImage dark = paint(QStringLiteral("cloud.bolt.rain"), 703, false);
    EXPECT_GT(brightness(flash.pixelColor(100, 20)), brightness(dark.pixelColor(100, 20)) + 10);
}

TEST_F(WeatherSceneRenderTest, TheTimerRunsOnlyWhileAnimatedMovingAndShown)
{
    struct Case {
        bool animated;
        bool reduceMotion;
        bool shown;
        bool animating;
    } cases[] = {
        {true, false, true, true}, {true, false, false, false}, {false, false, true, false},
        {true, true, true, false}, {false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.animated << c.reduceMotion << c.shown);
        auto state = sim.appearance->current;
        state.reduceMotion = c.reduceMotion;
        sim.appearance->set(state);
        WeatherSceneBackground scene(QStringLiteral("cloud.rain"), 30, card, focus, 18, c.animated,
                                     0.5);
        scene.resize(card.toSize());
        if (c.shown)
            scene.show();
        EXPECT_EQ(scene.isAnimating(), c.animating);
        EXPECT_EQ(scene.isStill(), !c.animated || c.reduceMotion);

        WeatherSceneBackground::framesDrawn = 0;
        render(scene);
        EXPECT_EQ(WeatherSceneBackground::framesDrawn, scene.isStill() ? 0 : 1)
            << "still frames are not counted";
    }
}

TEST_F(WeatherSceneRenderTest, TheTimerStopsOnHideAndWhenMotionIsReduced)
{
    WeatherSceneBackground scene(QStringLiteral("wind"), 30, card, focus, 18, true, 0.5);
    scene.resize(card.toSize());
    scene.show();
    ASSERT_TRUE(scene.isAnimating());
    scene.hide();
    EXPECT_FALSE(scene.isAnimating());
    scene.show();
    EXPECT_TRUE(scene.isAnimating());

    auto state = sim.appearance->current;
    state.reduceMotion = true;
    sim.appearance->set(state);
    EXPECT_FALSE(scene.isAnimating());
    state.reduceMotion = false;
    sim.appearance->set(state);
    EXPECT_TRUE(scene.isAnimating());

    scene.setAnimated(false);
    EXPECT_FALSE(scene.isAnimating());

    // Hiding the window that holds the scene stops it too.
    QWidget window;
    auto* inner = new WeatherSceneBackground(QStringLiteral("cloud.snow"), 30, card, focus, 18,
                                             true, 0.5, &window);
    window.show();
    EXPECT_TRUE(inner->isAnimating());
    window.hide();
    EXPECT_FALSE(inner->isAnimating());
}

TEST_F(WeatherSceneRenderTest, AnimatedFramesMoveWithTheClockAndStillOnesDoNot)
{
    WeatherSceneBackground scene(QStringLiteral("cloud.snow"), 30, card, focus, 18, true, 0.5);
    scene.resize(card.toSize());
    const QImage first = render(scene);
    sim.clock->nowValue = sim.clock->nowValue.addMSecs(1500);
    EXPECT_NE(render(scene), first);

    scene.setAnimated(false);
    const QImage still = render(scene);
    sim.clock->nowValue = sim.clock->nowValue.addSecs(60);
    EXPECT_EQ(render(scene), still);
}

TEST_F(WeatherSceneRenderTest, ScreenReadersSkipTheSky)
{
    QWidget card;
    auto* label = new QLabel(QStringLiteral("Sunny, 21°"), &card);
    auto* sky = new WeatherSceneBackground(QStringLiteral("sun.max"), 30, QSizeF(112, 156), focus,
                                           18, true, 0.5, &card);
    card.show();
    QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(sky);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->role(), QAccessible::NoRole);
    EXPECT_TRUE(seen->state().invisible);
    EXPECT_FALSE(seen->state().focusable);
    EXPECT_TRUE(seen->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(seen->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(sky->focusPolicy(), Qt::NoFocus);
    // The card's own text is still read.
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->role(), QAccessible::StaticText);
    EXPECT_FALSE(text->state().invisible);
}

TEST_F(WeatherSceneRenderTest, CloudLayersAreSharedPerKindAppearanceAndWholePointSize)
{
    const WeatherScene rain(QStringLiteral("cloud.rain"));
    const auto& a = WeatherCloudLayers::layers(rain, QSizeF(92.2, 122.9), false);
    const auto& b = WeatherCloudLayers::layers(rain, QSizeF(92.8, 122.1), false);
    ASSERT_TRUE(a.far && a.near);
    EXPECT_EQ(a.far->cacheKey(), b.far->cacheKey());
    EXPECT_EQ(a.scale, 2);
    EXPECT_EQ(a.margin, 14);
    EXPECT_EQ(a.far->size(), QSize(241, 246)); // 2 × (92.2 + 2 × 14) wide: the first card asked

    const auto& dark = WeatherCloudLayers::layers(rain, QSizeF(92, 122), true);
    EXPECT_NE(dark.far->cacheKey(), a.far->cacheKey());

    const auto& clear = WeatherCloudLayers::layers(WeatherScene(QStringLiteral("sun.max")),
                                                   QSizeF(112, 156), false);
    EXPECT_TRUE(clear.far.has_value());
    EXPECT_FALSE(clear.near.has_value());
    const auto& unknown = WeatherCloudLayers::layers(WeatherScene(QString()), card, false);
    EXPECT_FALSE(unknown.far || unknown.near);

    // The near rain layer holds visible cloud around the card's middle.
    const QImage near = *a.near;
    int opaque = 0;
    for (int x = 0; x < near.width(); x += 4)
        opaque += qAlpha(near.pixel(x, near.height() * 38 / 100)) > 128;
    EXPECT_GT(opaque, 10);
}

// The steady parts are drawn once and copied, the cloud layers scaled once to the ratio: every
// frame must look as it does drawn whole.
// Each kind by day and night, animated at two moments and still, light and dark, at 1× and 2×,
// on a card whose size and focus fall between pixels.
TEST_F(WeatherSceneRenderTest, FramesWithTheSteadyImagesMatchFramesDrawnWhole)
{
    const QSizeF size(101.5, 143.25);
    const QRectF centre(27.3, 35.6, 47.1, 47.1);
    const char* const symbols[] = {
        "sun.max",         "moon.stars", "cloud.sun", "cloud.moon", "cloud", "cloud.rain",
        "cloud.bolt.rain", "cloud.snow", "cloud.fog", "wind",       ""};
    const auto frame = [&](const WeatherScene& scene, double t, bool still, bool dark, int ratio,
                           bool withImages) {
        const auto& layers = withImages ? WeatherCloudLayers::layers(scene, size, dark, ratio)
                                        : WeatherCloudLayers::layers(scene, size, dark);
        QImage image((size * ratio).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        WeatherPainter{scene,
                       layers.far,
                       layers.near,
                       layers.scale,
                       layers.margin,
                       t,
                       still,
                       size,
                       27,
                       centre,
                       dark,
                       0.37,
                       layers.farMirrored,
                       layers.nearMirrored,
                       withImages ? WeatherSkyImages::images(scene, size, 27, centre, dark, ratio)
                                  : nullptr,
                       layers.width}
            .paint(p);
        return image;
    };
    for (const char* symbol : symbols) {
        for (const bool dark : {false, true}) {
            for (const int ratio : {1, 2}) {
                const WeatherScene scene{QString::fromLatin1(symbol)};
                for (const auto& [t, still] :
                     {std::pair{8.0e8, false}, std::pair{8.0e8 + 3.7, false},
                      std::pair{stillTime(0.37), true}}) {
                    SCOPED_TRACE(testing::Message() << symbol << (dark ? " dark" : " light") << " "
                                                    << ratio << "x t=" << t);
                    const QImage whole = frame(scene, t, still, dark, ratio, false);
                    const QImage copied = frame(scene, t, still, dark, ratio, true);
                    int worst = 0;

                    for (int y = 0; y < whole.height(); ++y) {
                        const auto* a = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
                        const auto* b = reinterpret_cast<const QRgb*>(copied.constScanLine(y));
                        for (int x = 0; x < whole.width(); ++x) {
                            worst = std::max({worst, std::abs(qRed(a[x]) - qRed(b[x])),
                                              std::abs(qGreen(a[x]) - qGreen(b[x])),
                                              std::abs(qBlue(a[x]) - qBlue(b[x])),
                                              std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
                        }
                    }
                    // The halo in two parts rounds twice: a level or two apart there.
                    EXPECT_LE(worst, 3) << "channel levels apart at worst";
                }
            }
        }
    }
}

// The widget composes a frame off screen and rounds only its corners onto the window; what it
// shows must stay the frame painted straight onto the window through the rounded clip, at any
// time, for every kind, both appearances, mirrored or not, centred in a larger widget or not.
TEST_F(WeatherSceneRenderTest, TheWidgetShowsTheFramePaintedThroughItsRoundedClip)
{
    const char* const symbols[] = {
        "sun.max",         "moon.stars", "cloud.sun", "cloud.moon", "cloud", "cloud.rain",
        "cloud.bolt.rain", "cloud.snow", "cloud.fog", "wind",       ""};
    const auto direct = [](const WeatherSceneBackground& scene, QSize widget, double t, bool dark) {
        const WeatherScene kind(scene.symbolName());
        const QSizeF size = scene.sceneSize();
        const auto& layers = WeatherCloudLayers::layers(kind, size, dark, 1);
        QImage image(widget, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(std::round((widget.width() - size.width()) / 2),
                    std::round((widget.height() - size.height()) / 2));
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), size), scene.cornerRadius(),
                            scene.cornerRadius());
        p.setClipPath(clip);
        WeatherPainter{kind,
                       layers.far,
                       layers.near,
                       layers.scale,
                       layers.margin,
                       t,
                       scene.isStill(),
                       size,
                       scene.unit(),
                       scene.focus(),
                       dark,
                       scene.seed(),
                       layers.farMirrored,
                       layers.nearMirrored,
                       WeatherSkyImages::images(kind, size, scene.unit(), scene.focus(), dark, 1),
                       layers.width}
            .paint(p);
        return image;
    };
    for (const char* symbol : symbols) {
        for (const bool dark : {false, true}) {
            sim.appearance->setDark(dark);
            for (const double seed : {0.37, 0.12}) {
                for (const QSize widget : {card.toSize(), QSize(120, 163)}) {
                    WeatherSceneBackground scene(QString::fromLatin1(symbol), 30, card, focus, 18,
                                                 true, seed);
                    scene.resize(widget);
                    for (const qint64 ms : {0, 1250, 3700, 61000}) {
                        SCOPED_TRACE(testing::Message()
                                     << symbol << (dark ? " dark" : " light") << " seed " << seed
                                     << " " << widget.width() << "x" << widget.height() << " +"
                                     << ms << " ms");
                        sim.clock->nowValue =
                            QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1798000000000) + ms, Qt::UTC);
                        const QImage shown = render(scene);
                        const QImage expected =
                            direct(scene, widget, referenceDate(sim.clock->nowValue), dark);
                        int worst = 0;
                        QPoint at;
                        for (int y = 0; y < shown.height(); ++y) {
                            const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
                            const auto* b =
                                reinterpret_cast<const QRgb*>(expected.constScanLine(y));
                            for (int x = 0; x < shown.width(); ++x) {
                                const int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])),
                                                        std::abs(qGreen(a[x]) - qGreen(b[x])),
                                                        std::abs(qBlue(a[x]) - qBlue(b[x])),
                                                        std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
                                if (d > worst)
                                    std::tie(worst, at) = std::pair{d, QPoint(x, y)};
                            }
                        }
                        EXPECT_LE(worst, 2)
                            << "channel levels apart at worst, at " << at.x() << "," << at.y();
                    }
                }
            }
        }
    }
}

// Long thin fills go in bands of rows; the bands must add up to the whole fill, no seam, no
// gap, at any angle, ratio and offset.
TEST_F(WeatherSceneRenderTest, BandedFillsMatchWholeFills)
{
    const QPointF c(61.3, 70.7);
    for (const int ratio : {1, 2}) {
        for (const double offset : {0.0, 0.5, 0.37}) {
            for (int step = 0; step < 12; ++step) {
                const double theta = 0.4 + step * 0.53;
                SCOPED_TRACE(testing::Message()
                             << ratio << "x offset " << offset << " angle " << theta);
                const QPolygonF wedge(
                    {c, c + 150 * QPointF(std::cos(theta - 0.07), std::sin(theta - 0.07)),
                     c + 150 * QPointF(std::cos(theta + 0.07), std::sin(theta + 0.07))});
                const auto fill = [&](bool banded) {
                    QImage image(QSize(240, 260) * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    image.fill(QColor(40, 90, 200));
                    QPainter p(&image);
                    p.setRenderHint(QPainter::Antialiasing);
                    p.translate(offset, offset);
                    QLinearGradient fade(c, c + 150 * QPointF(std::cos(theta), std::sin(theta)));
                    fade.setColorAt(0, QColor(255, 222, 140, 51)); // the rays' strongest
                    fade.setColorAt(1, QColor(255, 222, 140, 0));
                    p.setPen(Qt::NoPen);
                    p.setBrush(fade);
                    if (banded)
                        WeatherBands::fillConvex(p, wedge);
                    else
                        p.drawConvexPolygon(wedge);
                    return image;
                };
                const QImage whole = fill(false);
                const QImage banded = fill(true);
                int worst = 0;
                int changed = 0;
                for (int y = 0; y < whole.height(); ++y) {
                    for (int x = 0; x < whole.width(); ++x) {
                        const QRgb a = whole.pixel(x, y);
                        const QRgb b = banded.pixel(x, y);
                        const int d =
                            std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                        worst = std::max(worst, d);
                        changed += d > 0;
                    }
                }
                EXPECT_LE(worst, 1);
                EXPECT_LT(changed, 200) << "pixels a level apart";
            }
        }
    }
}

TEST_F(WeatherSceneRenderTest, SteadyImagesAreSharedPerSceneAndPlace)
{
    const WeatherScene sun(QStringLiteral("sun.max"));
    const auto a = WeatherSkyImages::images(sun, card, 30, focus, false, 2);
    ASSERT_TRUE(a);
    EXPECT_EQ(WeatherSkyImages::images(sun, card, 30, focus, false, 2), a);
    EXPECT_NE(WeatherSkyImages::images(sun, card, 30, focus, true, 2), a) << "dark";
    EXPECT_NE(WeatherSkyImages::images(sun, card, 30, focus, false, 1), a) << "another ratio";
    EXPECT_NE(WeatherSkyImages::images(sun, card, 30, focus.translated(4, 0), false, 2), a)
        << "the sun moved";
    EXPECT_EQ(a->background.size(), QSize(224, 312));
    EXPECT_FALSE(a->pulse.isNull());
    const auto cloudy =
        WeatherSkyImages::images(WeatherScene(QStringLiteral("cloud")), card, 30, focus, false, 2);
    ASSERT_TRUE(cloudy);
    EXPECT_TRUE(cloudy->pulse.isNull()) << "no sun, nothing pulses";
    EXPECT_FALSE(WeatherSkyImages::images(sun, QSizeF(), 30, focus, false, 2));
}

} // namespace
