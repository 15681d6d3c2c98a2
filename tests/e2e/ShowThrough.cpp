// For the end-to-end scripts: what of a window behind shows through one of ours.
//
//   e2e-show-through backdrop
//     A window over the whole screen, white with lines of black text, stacked as an ordinary
//     window (ours lie above it). Each line read from standard input, "text" or "plain", draws
//     it with or without the words; "shown" is printed once the server has the new picture.
//   e2e-show-through measure WINDOW TEXT1 PLAIN1 TEXT2 PLAIN2 [TEXT PLAIN ...]
//     Four (or more) screenshots of the root (PNG), taken over the words and over the plain white
//     in turn, and one of our windows. Its plates are the pixels it paints itself: where its own
//     picture is at least half opaque (a translucent window), within its bounding shape (a
//     window shaped to its plates) or all of it, less three pixels along every edge, where a
//     plate's rim and antialiasing lie. Prints
//       SHOWTHROUGH <ratio> TEXT <ratio> PLATE <pixels> AT <x> <y>
//     SHOWTHROUGH: the most any plate pixel changes, as a WCAG contrast ratio, between the
//     words and the plain page behind it, and where on the screen; a pixel that changed
//     between the two pictures over the same page (the window's own motion: a demo, a caret)
//     does not count. TEXT: the window's
//     own ink over the plain page: the contrast of the pixel that stands out most from the
//     plates' most common colour. Exits 1 when the window has no plates on screen.
#include <QApplication>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include "Support/XcbShape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double linear(int c)
{
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb)
{
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double ratio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class Backdrop final : public QWidget {
public:
    Backdrop()
    {
        setWindowTitle(QStringLiteral("Backdrop"));
        setWindowFlags(Qt::FramelessWindowHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void setWords(bool words)
    {
        words_ = words;
        repaint();
        // The picture has reached the server once a round trip after the paint returns.
        QTimer::singleShot(150, this, [] { std::cout << "shown" << std::endl; });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!words_)
            return;
        QFont font = p.font();
        font.setPixelSize(13);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::black);
        const QString line =
            QStringLiteral("Sync folder… Open Welcome Setup… notes.txt The quick brown fox 0123 ");
        for (int y = 12, row = 0; y < height(); y += 15, ++row)
            p.drawText(QPoint(-(row * 37) % 200, y), line.repeated(1 + width() / 300));
    }

private:
    bool words_ = true;
};

int backdrop(QApplication& app)
{
    Backdrop window;
    // Below the bar, and smaller than the screen: a window manager takes an undecorated window
    // the size of the screen for a full-screen one and stacks it above every other.
    const QRect screen = QGuiApplication::primaryScreen()->geometry().adjusted(0, 30, 0, -8);
    window.setGeometry(screen);
    window.show();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            app.quit();
            return;
        }
        window.setGeometry(screen);
        window.setWords(line == "text");
    });
    QTimer::singleShot(300, &window, [&window] { window.setWords(true); });
    return app.exec();
}

struct Geometry {
    QRect box;
    int depth = 0;
};

Geometry geometryOf(xcb_connection_t* c, xcb_window_t window)
{
    Geometry g;
    auto* reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!reply)
        return g;
    g.depth = reply->depth;
    const QSize size(reply->width, reply->height);
    const xcb_window_t root = reply->root;
    std::free(reply);
    auto* at = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0),
                                               nullptr);
    if (!at)
        return g;
    g.box = QRect(QPoint(at->dst_x, at->dst_y), size);
    std::free(at);
    return g;
}

// Where the window paints, in its own coordinates, row by row.
struct Plates {
    QSize size;
    std::vector<bool> inside;
    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < size.width() && y < size.height() &&
               inside[size_t(y * size.width() + x)];
    }
};

std::optional<Plates> platesOf(xcb_connection_t* c, xcb_window_t window, const Geometry& g)
{
    Plates painted{g.box.size(), std::vector<bool>(size_t(g.box.width() * g.box.height()), true)};
    if (g.depth == 32) {
        auto* image =
            xcb_get_image_reply(c,
                                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              quint16(g.box.width()), quint16(g.box.height()), ~0u),
                                nullptr);
        if (!image)
            return std::nullopt;
        const auto* data = xcb_get_image_data(image);
        const int stride = g.box.width() * 4;
        for (int y = 0; y < g.box.height(); ++y)
            for (int x = 0; x < g.box.width(); ++x)
                painted.inside[size_t(y * g.box.width() + x)] = data[y * stride + x * 4 + 3] >= 128;
        std::free(image);
    } else {
        const QRegion shape = boundingShape(c, window);
        for (int y = 0; y < g.box.height(); ++y)
            for (int x = 0; x < g.box.width(); ++x)
                painted.inside[size_t(y * g.box.width() + x)] = shape.contains(QPoint(x, y));
    }
    // Three pixels in from every edge of the plates.
    Plates inner = painted;
    for (int y = 0; y < g.box.height(); ++y) {
        for (int x = 0; x < g.box.width(); ++x) {
            if (!painted.at(x, y))
                continue;
            bool in = true;
            for (int dy = -3; dy <= 3 && in; ++dy)
                for (int dx = -3; dx <= 3 && in; ++dx)
                    in = painted.at(x + dx, y + dy);
            inner.inside[size_t(y * g.box.width() + x)] = in;
        }
    }
    return inner;
}

int measure(char** argv)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return 2;
    bool ok = false;
    const auto window = xcb_window_t(QString::fromLatin1(argv[2]).toULongLong(&ok, 0));
    if (!ok)
        return 2;
    // The pictures in pairs, over the words and over the plain page.
    QList<QImage> texts;
    QList<QImage> plains;
    for (int i = 3; argv[i] && argv[i + 1]; i += 2) {
        texts << QImage(QString::fromLocal8Bit(argv[i]));
        plains << QImage(QString::fromLocal8Bit(argv[i + 1]));
        if (texts.last().isNull() || plains.last().isNull())
            return 2;
    }
    const QImage& text1 = texts.first();
    const QImage& plain1 = plains.first();
    const Geometry g = geometryOf(x11->connection(), window);
    const auto plates = platesOf(x11->connection(), window, g);
    if (!plates)
        return 1;
    double showThrough = 1;
    QPoint worst;
    long count = 0;
    QHash<QRgb, long> colours;
    QHash<QRgb, long> overWords;
    for (int y = 0; y < g.box.height(); ++y) {
        for (int x = 0; x < g.box.width(); ++x) {
            const QPoint on = g.box.topLeft() + QPoint(x, y);
            if (!plates->at(x, y) || !plain1.rect().contains(on))
                continue;
            const QRgb t1 = text1.pixel(on);
            const QRgb p1 = plain1.pixel(on);
            // What the window itself changed between pictures over the same page (a moving
            // picture, a ticking clock, a blinking caret) says nothing of the page.
            const auto steady = [&on](const QList<QImage>& pictures) {
                return std::all_of(pictures.cbegin(), pictures.cend(), [&](const QImage& p) {
                    return p.pixel(on) == pictures.first().pixel(on);
                });
            };
            if (!steady(texts) || !steady(plains))
                continue;
            ++count;
            if (ratio(t1, p1) > showThrough) {
                showThrough = ratio(t1, p1);
                worst = on;
            }
            ++colours[p1 | 0xFF000000u];
            ++overWords[t1 | 0xFF000000u];
        }
    }
    if (count == 0)
        return 1;
    // The window's own ink over the plain page and over the words: the pixel that stands out
    // most from the plates' most common colour.
    const auto inkOf = [](const QHash<QRgb, long>& counts) {
        QRgb ground = 0;
        long most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                ground = it.key();
            }
        double ink = 1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            ink = std::max(ink, ratio(it.key(), ground));
        return ink;
    };
    const double ink = std::min(inkOf(colours), inkOf(overWords));
    std::printf("SHOWTHROUGH %.2f TEXT %.2f PLATE %ld AT %d %d\n", showThrough, ink, count,
                worst.x(), worst.y());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (mode == QLatin1String("backdrop"))
        return backdrop(app);
    if (mode == QLatin1String("measure") && argc >= 7 && argc % 2 == 1)
        return measure(argv);
    std::fprintf(stderr,
                 "usage: %s backdrop | measure WINDOW TEXT1 PLAIN1 TEXT2 PLAIN2 [TEXT PLAIN ...]\n",
                 argv[0]);
    return 2;
}
