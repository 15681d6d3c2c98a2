// The outside capture tool of the onboarding capture run. Fed the app's standard output, it
// passes every line on to its own standard output and answers each
// "ONBOARDINGCAPTURE <stem> x y w h" line (x, y from the screen's top-left, y down) with a PNG
// of that rectangle of the screen, "<folder>/<stem>.png", written under a temporary name and
// then renamed so the app never sees half a file. It photographs nothing after the DONE line
// and ends with its input.
//
// With --matte it cuts a picture out instead: given the picture on the grey backdrop and its
// ".alt" twin on black (light) or white (dark), it writes one PNG with alpha where the two
// backdrops differ by difference matting.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

int capture(const QString& folder)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::cerr << "OnboardingCapture: no screen\n";
        return 2;
    }
    QDir().mkpath(folder);
    std::string text;
    bool done = false;
    while (std::getline(std::cin, text)) {
        std::cout << text << std::endl;
        const QString line = QString::fromStdString(text);
        if (!line.startsWith(QStringLiteral("ONBOARDINGCAPTURE ")))
            continue;
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        // After the DONE line nothing more is photographed, but the app's lines still pass.
        if (parts.size() == 3 && parts[1] == QStringLiteral("DONE")) {
            done = true;
            continue;
        }
        if (done)
            continue;
        if (parts.size() != 6)
            continue;
        const QString stem = parts[1];
        // A stem names a file in the folder, nothing else.
        if (stem.contains(u'/') || stem.startsWith(u'.'))
            continue;
        bool ok[4];
        const int x = parts[2].toInt(&ok[0]);
        const int y = parts[3].toInt(&ok[1]);
        const int w = parts[4].toInt(&ok[2]);
        const int h = parts[5].toInt(&ok[3]);
        if (!(ok[0] && ok[1] && ok[2] && ok[3]) || w <= 0 || h <= 0)
            continue;
        const QPixmap picture = screen->grabWindow(0, x, y, w, h);
        const QString path = QDir(folder).filePath(stem + QStringLiteral(".png"));
        const QString partial = path + QStringLiteral(".part");
        if (picture.save(partial, "PNG"))
            QFile::rename(partial, path);
        else
            std::cerr << "OnboardingCapture: could not write " << path.toStdString() << '\n';
    }
    return 0;
}

int matte(const QString& normalPath, const QString& altPath, const QString& outPath, bool dark)
{
    const QImage normal = QImage(normalPath).convertToFormat(QImage::Format_RGB32);
    const QImage alt = QImage(altPath).convertToFormat(QImage::Format_RGB32);
    if (normal.isNull() || alt.isNull() || normal.size() != alt.size()) {
        std::cerr << "OnboardingCapture: cannot matte " << normalPath.toStdString() << '\n';
        return 2;
    }
    // The backdrops the capture pass shows: grey, then black (light) or white (dark).
    const double grey = dark ? 0.13 : 0.935;
    const double other = dark ? 1.0 : 0.0;
    QImage out(normal.size(), QImage::Format_ARGB32);
    for (int y = 0; y < normal.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(normal.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(alt.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < normal.width(); ++x) {
            const double c1[3] = {qRed(a[x]) / 255.0, qGreen(a[x]) / 255.0, qBlue(a[x]) / 255.0};
            const double c2[3] = {qRed(b[x]) / 255.0, qGreen(b[x]) / 255.0, qBlue(b[x]) / 255.0};
            double alpha = 0;
            for (int c = 0; c < 3; ++c)
                alpha += 1 - (c1[c] - c2[c]) / (grey - other);
            alpha = std::clamp(alpha / 3, 0.0, 1.0);
            if (alpha < 1.0 / 255) {
                o[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            int rgb[3];
            for (int c = 0; c < 3; ++c) {
                const double fg = (c1[c] - (1 - alpha) * grey) / alpha;
                rgb[c] = int(std::lround(std::clamp(fg, 0.0, 1.0) * 255));
            }
            o[x] = qRgba(rgb[0], rgb[1], rgb[2], int(std::lround(alpha * 255)));
        }
    }
    return out.save(outPath, "PNG") ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList args = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (args.size() == 5 && args[0] == QStringLiteral("--matte")) {
        QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return matte(args[1], args[2], args[3], args[4] == QStringLiteral("dark"));
    }
    if (args.size() != 1) {
        std::cerr << "usage: OnboardingCapture FOLDER < app-output\n"
                     "       OnboardingCapture --matte PICTURE ALT OUT light|dark\n";
        return 64;
    }
    QGuiApplication app(argc, argv);
    return capture(args[0]);
}
