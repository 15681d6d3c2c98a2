// For the end-to-end scripts: reads one window's pixels from the X server and prints how many
// differ from the window's most common colour ("INKED <n>"), so a script can tell a blank
// window from one that draws something. With a second argument the picture is also saved, with
// what lies outside the window's shape (a panel without a compositor takes its plates' shape)
// left transparent instead of the desktop's pixels. `--contrast X WIDTH` instead prints, for
// the columns X to X+WIDTH of the window, "CONTRAST <ratio> <background> <ink>": the strip's
// most common colour, the pixel that stands out most against it, and their contrast ratio.
#include <QColor>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScreen>

#include "Support/XcbShape.h"

#include <cmath>
#include <cstdio>

namespace {

// The window's bounding shape; empty without an X11 connection.
QRegion windowShape(WId window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? boundingShape(x11->connection(), xcb_window_t(window)) : QRegion();
}

double luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int printContrast(const QImage& image, int from, int width)
{
    const QRect strip = QRect(from, 0, width, image.height()).intersected(image.rect());
    if (strip.isEmpty())
        return 2;
    QHash<QRgb, int> counts;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        for (int x = strip.left(); x <= strip.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    QRgb ink = background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (contrast(it.key(), background) > contrast(ink, background))
            ink = it.key();
    }
    std::printf("CONTRAST %.2f %s %s\n", contrast(ink, background),
                qPrintable(QColor(background).name()), qPrintable(QColor(ink).name()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    bool ok = false;
    const WId window = QString::fromLatin1(argv[1]).toULongLong(&ok, 0);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!ok || !screen)
        return 2;
    const QImage image = screen->grabWindow(window).toImage();
    if (image.isNull())
        return 1;
    if (argc == 5 && QByteArray(argv[2]) == "--contrast")
        return printContrast(image, QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    int most = 0;
    for (const int count : counts)
        most = std::max(most, count);
    std::printf("INKED %d\n", int(image.width() * image.height()) - most);
    if (argc > 2) {
        QImage saved = image.convertToFormat(QImage::Format_ARGB32);
        const QRegion shape = windowShape(window);
        if (!shape.isEmpty()) {
            QPainter painter(&saved);
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            for (const QRect& outside : QRegion(saved.rect()).subtracted(shape))
                painter.fillRect(outside, Qt::transparent);
        }
        saved.save(QString::fromLocal8Bit(argv[2]));
    }
    return 0;
}
