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

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The window's bounding shape in its own coordinates; empty when the server cannot tell.
QRegion boundingShape(WId window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return {};
    xcb_connection_t* connection = x11->connection();
    const auto cookie =
        xcb_shape_get_rectangles(connection, xcb_window_t(window), XCB_SHAPE_SK_BOUNDING);
    xcb_shape_get_rectangles_reply_t* reply =
        xcb_shape_get_rectangles_reply(connection, cookie, nullptr);
    if (!reply)
        return {};
    QRegion region;
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply);
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
        region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    std::free(reply);
    return region;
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
        const QRegion shape = boundingShape(window);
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
