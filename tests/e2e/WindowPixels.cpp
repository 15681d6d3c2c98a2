// For the end-to-end scripts: reads one window's pixels from the X server and prints how many
// differ from the window's most common colour ("INKED <n>"), so a script can tell a blank
// window from one that draws something. With a second argument the picture is also saved, with
// what lies outside the window's shape (a panel without a compositor takes its plates' shape)
// left transparent instead of the desktop's pixels.
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScreen>

#include "Support/XcbShape.h"

#include <cstdio>

namespace {

// The window's bounding shape; empty without an X11 connection.
QRegion windowShape(WId window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? boundingShape(x11->connection(), xcb_window_t(window)) : QRegion();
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
