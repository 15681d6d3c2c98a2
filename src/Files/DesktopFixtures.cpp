#include "Files/DesktopFixtures.h"

#include "FileKit/AtomicFile.h"
#include "Platform/FileMetadata.h"
#include "Platform/MovieWriter.h"
#include "Platform/Platform.h"

#include <QBuffer>
#include <QFile>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace DesktopFixtures {

namespace {

// The drawings are laid out with the origin at the bottom left, y up; Qt paints y down.
double down(double height, double y)
{
    return height - y;
}

QFont boldFont(int pixelSize)
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

int captionPixelSize(int height)
{
    return std::max(height / 9, 10);
}

void image(const QString& path, const QColor& color, const QString& text, QSize size, bool jpeg)
{
    if (size.width() < 1 || size.height() < 1)
        return;
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return;
    const double w = size.width();
    const double h = size.height();
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // -60 degrees with y up runs towards the bottom right on screen.
        const double angle = qDegreesToRadians(60.0);
        const QPointF direction(std::cos(angle), std::sin(angle));
        const double half = (std::abs(w * direction.x()) + std::abs(h * direction.y())) / 2.0;
        const QPointF centre(w / 2, h / 2);
        QLinearGradient gradient(centre - direction * half, centre + direction * half);
        const QColor dark = QColor::fromRgbF(color.redF() * 0.5f, color.greenF() * 0.5f,
                                             color.blueF() * 0.5f, color.alphaF());
        gradient.setColorAt(0, color);
        gradient.setColorAt(1, dark);
        painter.fillRect(picture.rect(), gradient);

        const double diameter = 0.35 * w;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 64));
        painter.drawEllipse(QRectF(0.55 * w, down(h, 0.45 * h + diameter), diameter, diameter));

        const QFont font = boldFont(captionPixelSize(size.height()));
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The text's line box sits 24 pixels above the bottom edge.
        const QFontMetricsF metrics(font);
        painter.drawText(QPointF(24, down(h, 24) - metrics.descent()), text);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool encoded =
        jpeg ? picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 85)
             : picture.save(&buffer, "PNG");
    if (encoded)
        FileKit::replace(path, bytes);
}

void pdf(const QString& path, const QString& title)
{
    QPdfWriter writer(path);
    writer.setResolution(72); // one unit is one point
    writer.setPageSize(
        QPageSize(pdfPagePoints, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(title);
    QPainter painter;
    if (!painter.begin(&writer))
        return;
    const double w = pdfPagePoints.width();
    const double h = pdfPagePoints.height();
    painter.fillRect(QRectF(0, 0, w, h), Qt::white);
    painter.fillRect(QRectF(0, down(h, 594), w, 94), QColor(0, 122, 255));

    QFont titleFont;
    titleFont.setBold(true);
    titleFont.setPixelSize(34);
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(30, down(h, 530) - QFontMetricsF(titleFont).descent()), title);

    QFont body;
    body.setPixelSize(14);
    painter.setFont(body);
    painter.setPen(QColor(64, 64, 64));
    const double descent = QFontMetricsF(body).descent();
    for (int line = 1; line <= pdfLines; ++line) {
        const double y = 450 - 28.0 * (line - 1);
        painter.drawText(QPointF(30, down(h, y) - descent),
                         QStringLiteral("Line %1 of the test document").arg(line));
    }
    painter.end();
}

void screenshot(const QString& path, bool metadata)
{
    image(path, QColor(88, 86, 214), QStringLiteral("Screenshot"), screenshotSize, false);
    if (metadata && QFile::exists(path))
        Platform::fileMetadata().setScreenCapture(path, true);
}

QImage movieFrame(const QColor& color, int index)
{
    QImage frame(movieSize, QImage::Format_RGB32);
    const int width = movieSize.width();
    QList<QRgb> row(width);
    for (int x = 0; x < width; ++x) {
        const double shade = ((8 * index + x) % width) / double(width) * 0.5 + 0.5;
        const auto channel = [shade](double component) {
            return static_cast<int>(std::min(shade * component * 255.0, 255.0));
        };
        row[x] = qRgb(channel(color.redF()), channel(color.greenF()), channel(color.blueF()));
    }
    for (int y = 0; y < movieSize.height(); ++y)
        std::copy(row.cbegin(), row.cend(), reinterpret_cast<QRgb*>(frame.scanLine(y)));
    return frame;
}

void movie(const QString& path, const QColor& color)
{
    QFile::remove(path);
    Platform::movieWriter().write(path, movieSize, movieFrames, movieFramesPerSecond,
                                  [color](int index) { return movieFrame(color, index); });
}

} // namespace DesktopFixtures
