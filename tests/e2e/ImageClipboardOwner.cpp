// Another toolkit program holding a large picture on the display's CLIPBOARD (3000×2000 by
// default, or the size given as "WIDTHxHEIGHT"), offered the way the toolkit offers every
// picture: in each image format it can encode. It prints "READY" once it owns the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    int width = 3000;
    int height = 2000;
    if (argc > 1)
        std::sscanf(argv[1], "%dx%d", &width, &height);
    // A pattern that does not compress to nothing, like a photograph or a screenshot.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 7 + y) & 0xff, (x ^ y) & 0xff, (x * y / 97) & 0xff);
    }
    QGuiApplication::clipboard()->setImage(image);
    std::printf("READY\n");
    std::fflush(stdout);
    return app.exec();
}
