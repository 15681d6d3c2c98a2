#include "Floating/Look/FloatingWarmUp.h"

#include "Platform/Symbols.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTimer>

namespace FloatingWarmUp {

QList<Face> faces()
{
    constexpr auto sans = QFont::SansSerif;
    // The calculator's display, tape, keys and toolbar; the currency cards; then the other
    // tools' titles, rows, captions and figures, in the order of the tools' shortcuts.
    return {
        {11, QFont::Normal, sans},
        {11, QFont::DemiBold, sans},
        {12, QFont::Normal},
        {14, QFont::Normal, sans},
        {42, QFont::Light, sans},
        {13, QFont::Normal},
        {19, QFont::Medium},
        {11, QFont::Normal},
        {13, QFont::DemiBold},
        {22, QFont::Medium},
        {28, QFont::Normal},
        {22, QFont::Normal},
        {14, QFont::DemiBold},
        {16, QFont::DemiBold},
        {11, QFont::DemiBold},
        {54, QFont::Light},
        {10, QFont::DemiBold},
        {20, QFont::DemiBold},
        {20, QFont::Normal},
        {12, QFont::DemiBold},
        {34, QFont::DemiBold},
        {12, QFont::Bold},
        {11, QFont::Bold},
        {34, QFont::Bold},
        {10, QFont::Medium},
        {11, QFont::Medium},
        {10, QFont::Normal},
        {18, QFont::Medium},
        {11, QFont::Normal, QFont::Monospace},
        {54, QFont::Light, sans},
    };
}

namespace {

void warm(const Face& face)
{
    QFont font = QApplication::font();
    font.setPixelSize(face.pixelSize);
    font.setWeight(face.weight);
    if (face.hint != QFont::AnyStyle)
        font.setStyleHint(face.hint);
    // Drawn, not only measured, so the glyphs are rasterised into the cache the panels'
    // paints read from; the picture is thrown away.
    QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    painter.setFont(font);
    painter.drawText(QPointF(0, 6), QStringLiteral("0123456789.,:+-=% ACDEFMTWaeinorst"));
}

// One face a turn of the event loop, so a tool opened meanwhile waits for one face at most.
void warmFrom(qsizetype index)
{
    const QList<Face> all = faces();
    if (index >= all.size())
        return;
    warm(all[index]);
    QTimer::singleShot(0, qApp, [index] { warmFrom(index + 1); });
}

} // namespace

void run()
{
    // The first symbol looked up reads the icon theme's index files.
    Platform::symbolPixmap(QStringLiteral("xmark"), QSize(14, 14), Qt::black, 1.0);
    warmFrom(0);
}

} // namespace FloatingWarmUp
