// For the end-to-end scripts: reads one window's pixels from the X server and prints how many
// differ from the window's most common colour ("INKED <n>"), so a script can tell a blank
// window from one that draws something. With a second argument the picture is also saved.
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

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
    if (argc > 2)
        image.save(QString::fromLocal8Bit(argv[2]));
    return 0;
}
