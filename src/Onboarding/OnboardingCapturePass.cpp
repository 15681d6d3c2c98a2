#include "Onboarding/OnboardingCapturePass.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/CheckWaits.h"
#include "FileKit/AtomicFile.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Onboarding/DemoStage.h"
#include "Platform/Appearance.h"
#include "Platform/Clock.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Screens.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace OnboardingCapturePass {

namespace {

struct State {
    OnboardingFrames::Manifest manifest;
    QStringList captured;
    QPointer<QWidget> backdrop;
    bool dark = false;
    // The app's palette before the pass first went dark, given back by `finish`.
    std::optional<QPalette> palette;
};
State& state()
{
    static State s;
    return s;
}

// The backdrop lies above ordinary windows and below every floating panel.
constexpr int backdropLevel = 2;

void sleep(int milliseconds)
{
    // Runs the event loop so that the panels draw and the tool's file can land meanwhile.
    const qint64 until = Platform::clock().monotonicMilliseconds() + milliseconds;
    QElapsedTimer guard;
    guard.start();
    while (Platform::clock().monotonicMilliseconds() < until &&
           guard.elapsed() < milliseconds + 1000) {
        CheckWaits::rest(static_cast<int>(std::min<qint64>(20, milliseconds)));
    }
}

void paintBackdrop(QColor color)
{
    if (!state().backdrop)
        return;
    QPalette palette = state().backdrop->palette();
    palette.setColor(QPalette::Window, color);
    state().backdrop->setPalette(palette);
    state().backdrop->update();
}

QColor grey(bool dark)
{
    const double level = dark ? DemoStage::darkGrey : DemoStage::lightGrey;
    return QColor::fromRgbF(level, level, level);
}

// The ordinary windows (the settings window) draw with the application's palette, so the
// dark pass gives them a dark one, as the desktop would.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2B, 0x2B, 0x2E);
    const QColor base(0x1E, 0x1E, 0x20);
    const QColor text(0xEC, 0xEC, 0xEC);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3E));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x8E, 0x8E, 0x93));
    p.setColor(QPalette::Light, QColor(0x48, 0x48, 0x4C));
    p.setColor(QPalette::Midlight, QColor(0x3A, 0x3A, 0x3E));
    p.setColor(QPalette::Mid, QColor(0x2A, 0x2A, 0x2E));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1A));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, Platform::appearance().accentColor());
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x74));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x70, 0x70, 0x74));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x70, 0x74));
    return p;
}

void usePalette(bool dark)
{
    State& s = state();
    if (!s.palette)
        s.palette = QApplication::palette();
    QApplication::setPalette(dark ? darkPalette() : *s.palette);
}

void line(const QString& text)
{
    Platform::process().writeStandardOutput((text + u'\n').toUtf8());
}

double fraction(double value, double whole)
{
    return value / whole;
}

} // namespace

std::optional<QString> folder()
{
    const auto store = AppStoreOverride::directory();
    if (!store)
        return std::nullopt;
    return QDir(*store).filePath(QStringLiteral("onboarding-frames"));
}

void begin()
{
    if (const auto out = folder())
        QDir().mkpath(*out);
    State& s = state();
    if (s.backdrop)
        return;
    auto* backdrop = new QWidget(nullptr, Qt::FramelessWindowHint);
    backdrop->setObjectName(QStringLiteral("onboardingCaptureBackdrop"));
    backdrop->setWindowTitle(QStringLiteral("Tolvane capture backdrop"));
    backdrop->setAutoFillBackground(true);
    backdrop->setAttribute(Qt::WA_DeleteOnClose);
    Platform::panelWindows().prepare(backdrop, backdropLevel);
    Platform::panelWindows().setIgnoresMouseEvents(backdrop, true);
    // The primary screen whole, the bar's strip included.
    backdrop->setGeometry(Platform::screens().primaryQtGeometry().toRect());
    s.backdrop = backdrop;
    paintBackdrop(grey(s.dark));
    backdrop->show();
    Platform::panelWindows().orderFront(backdrop);
}

void setAppearance(bool dark)
{
    state().dark = dark;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        usePalette(dark);
    Platform::appearance().setOverride(dark ? Platform::Appearance::Override::dark
                                            : Platform::Appearance::Override::light);
    paintBackdrop(grey(dark));
}

std::optional<Platform::ScreenRect> frame(const QString& name, const QWidget* window)
{
    const auto recorded = FloatingTestFrames::frame(name);
    if (!recorded || !window)
        return std::nullopt;
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const QRectF global = recorded->translated(origin);
    return Platform::ScreenSpace::fromQt(global, Platform::screens().primaryQtGeometry());
}

Platform::ScreenRect integral(const Platform::ScreenRect& area)
{
    const double x = std::floor(area.minX());
    const double y = std::floor(area.minY());
    return {x, y, std::ceil(area.maxX()) - x, std::ceil(area.maxY()) - y};
}

OnboardingFrameInfo record(const Platform::ScreenRect& area,
                           const std::map<QString, Platform::ScreenPoint>& points,
                           const std::map<QString, Platform::ScreenRect>& rects)
{
    const Platform::ScreenRect r = integral(area);
    OnboardingFrameInfo info;
    info.size = QSizeF(r.width, r.height);
    if (r.width <= 0 || r.height <= 0)
        return info;
    for (const auto& [key, p] : points)
        info.points.emplace(
            key, QPointF(fraction(p.x - r.minX(), r.width), fraction(r.maxY() - p.y, r.height)));
    for (const auto& [key, q] : rects)
        info.rects.emplace(key, QRectF(fraction(q.minX() - r.minX(), r.width),
                                       fraction(r.maxY() - q.maxY(), r.height),
                                       fraction(q.width, r.width), fraction(q.height, r.height)));
    return info;
}

void capture(const QString& name, const Platform::ScreenRect& area,
             const std::map<QString, Platform::ScreenPoint>& points,
             const std::map<QString, Platform::ScreenRect>& rects)
{
    State& s = state();
    const bool dark = Platform::appearance().isDark();
    const auto screens = Platform::screens().screens();
    const double height = screens.isEmpty() ? 0 : screens.first().frame.height;
    const Platform::ScreenRect r = integral(area);
    const double top = height - r.maxY();
    const QString stem = name + (dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
    const auto out = folder();

    // Our own bar window stands for the desktop's menu bar, which no backdrop covers; the
    // panels' restacking may have put the backdrop over it since the last capture.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == QStringLiteral("Tolvane status bar"))
            window->raise();

    const auto photograph = [&](const QString& pictureStem) {
        const QString path =
            out ? QDir(*out).filePath(pictureStem + QStringLiteral(".png")) : QString();
        if (!path.isEmpty())
            QFile::remove(path);
        line(QStringLiteral("ONBOARDINGCAPTURE %1 %2 %3 %4 %5")
                 .arg(pictureStem)
                 .arg(qint64(r.minX()))
                 .arg(qint64(top))
                 .arg(qint64(r.width))
                 .arg(qint64(r.height)));
        for (int i = 0; i < pictureChecks; ++i) {
            if (!path.isEmpty() && QFile::exists(path))
                return;
            sleep(pictureCheckMilliseconds);
        }
        Platform::process().writeStandardError(
            (QStringLiteral("ONBOARDINGCAPTURE no picture came for ") + pictureStem + u'\n')
                .toUtf8());
    };

    photograph(stem);
    paintBackdrop(dark ? QColor(Qt::white) : QColor(Qt::black));
    sleep(backdropSettleMilliseconds);
    photograph(stem + QStringLiteral(".alt"));
    paintBackdrop(grey(dark));
    sleep(backdropSettleMilliseconds);
    s.captured.append(stem);
    s.manifest.insert_or_assign(name, record(area, points, rects));
}

void finish()
{
    State& s = state();
    if (const auto out = folder()) {
        FileKit::replace(QDir(*out).filePath(QStringLiteral("manifest.json")),
                         OnboardingFrames::encodeManifest(s.manifest));
    }
    if (s.backdrop)
        s.backdrop->close();
    s.backdrop = nullptr;
    if (s.palette) {
        QApplication::setPalette(*s.palette);
        s.palette.reset();
    }
    Platform::appearance().setOverride(Platform::Appearance::Override::none);
    line(QStringLiteral("ONBOARDINGCAPTURE DONE %1").arg(s.captured.size()));
}

const QStringList& captured()
{
    return state().captured;
}

void resetForTesting()
{
    State& s = state();
    if (s.backdrop)
        s.backdrop->close();
    s = State{};
}

} // namespace OnboardingCapturePass
