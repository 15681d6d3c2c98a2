#include "Platform/Symbols.h"

#include "Platform/Platform.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace Platform {

namespace {

// Draws one glyph into the unit square (0...1 on both axes), stroked with the painter's pen.
using Glyph = std::function<void(QPainter&)>;

struct Entry {
    QStringList freedesktop;
    Glyph glyph;
};

// The weather glyphs share one cloud, drawn over whatever lies behind it.
QPainterPath cloudOutline(double top)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(0.14, top + 0.12, 0.72, 0.26), 0.13, 0.13);
    QPainterPath puff;
    puff.addEllipse(QPointF(0.48, top + 0.12), 0.19, 0.19);
    return body.united(puff);
}

void drawCloud(QPainter& p, double top)
{
    const QPainterPath outline = cloudOutline(top);
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(outline, Qt::black);
    p.restore();
    p.drawPath(outline);
}

void drawSun(QPainter& p, QPointF centre, double radius)
{
    p.drawEllipse(centre, radius, radius);
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(45.0 * i);
        p.drawLine(QPointF(0, -radius - 0.06), QPointF(0, -radius - 0.13));
        p.restore();
    }
}

void drawMoon(QPainter& p, QPointF centre, double radius)
{
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    QPainterPath bite;
    bite.addEllipse(centre + QPointF(radius * 0.55, -radius * 0.45), radius * 0.85, radius * 0.85);
    p.drawPath(disc.subtracted(bite));
}

// Falling lines (rain), dots (drizzle) or flakes below a cloud whose bottom is at `y`.
void drawFall(QPainter& p, double y, int kind)
{
    for (const double x : {0.32, 0.5, 0.68}) {
        if (kind == 0)
            p.drawLine(QPointF(x, y + 0.08), QPointF(x - 0.05, y + 0.2));
        else if (kind == 1)
            p.drawPoint(QPointF(x - 0.02, y + 0.13));
        else
            p.drawEllipse(QPointF(x - 0.02, y + 0.13), 0.025, 0.025);
    }
}

Glyph cloudWith(int fall, int sky = 0)
{
    return [fall, sky](QPainter& p) {
        if (sky == 1)
            drawSun(p, QPointF(0.7, 0.26), 0.1);
        else if (sky == 2)
            drawMoon(p, QPointF(0.7, 0.26), 0.13);
        drawCloud(p, 0.3);
        if (fall == 3) { // a bolt
            QPainterPath bolt;
            bolt.moveTo(0.54, 0.72);
            bolt.lineTo(0.44, 0.84);
            bolt.lineTo(0.54, 0.84);
            bolt.lineTo(0.46, 0.96);
            p.drawPath(bolt);
        } else if (fall == 4) { // fog
            p.drawLine(QPointF(0.2, 0.8), QPointF(0.8, 0.8));
            p.drawLine(QPointF(0.28, 0.92), QPointF(0.72, 0.92));
        } else if (fall >= 0) {
            drawFall(p, 0.68, fall);
        }
    };
}

// A loudspeaker facing right, its cone's left edge at `left`.
QPainterPath speakerShape(double left)
{
    QPainterPath speaker;
    speaker.moveTo(left, 0.4);
    speaker.lineTo(left + 0.16, 0.4);
    speaker.lineTo(left + 0.36, 0.22);
    speaker.lineTo(left + 0.36, 0.78);
    speaker.lineTo(left + 0.16, 0.6);
    speaker.lineTo(left, 0.6);
    speaker.closeSubpath();
    return speaker;
}

void drawChevronLeft(QPainter& p)
{
    QPainterPath chevron;
    chevron.moveTo(0.62, 0.2);
    chevron.lineTo(0.34, 0.5);
    chevron.lineTo(0.62, 0.8);
    p.drawPath(chevron);
}

// Three layers stacked upwards.
void drawStack(QPainter& p)
{
    QPainterPath top;
    top.moveTo(0.5, 0.14);
    top.lineTo(0.88, 0.33);
    top.lineTo(0.5, 0.52);
    top.lineTo(0.12, 0.33);
    top.closeSubpath();
    p.drawPath(top);
    for (const double dy : {0.17, 0.34}) {
        QPainterPath layer;
        layer.moveTo(0.12, 0.33 + dy);
        layer.lineTo(0.5, 0.52 + dy);
        layer.lineTo(0.88, 0.33 + dy);
        p.drawPath(layer);
    }
}

// A folder's outline with its tab, shared by the folder symbols.
void drawFolder(QPainter& p)
{
    QPainterPath folder;
    folder.moveTo(0.12, 0.78);
    folder.lineTo(0.12, 0.24);
    folder.lineTo(0.4, 0.24);
    folder.lineTo(0.48, 0.34);
    folder.lineTo(0.88, 0.34);
    folder.lineTo(0.88, 0.78);
    folder.closeSubpath();
    p.drawPath(folder);
}

const std::map<QString, Entry>& table()
{
    static const std::map<QString, Entry> entries{
        {QStringLiteral("checkmark"),
         {{QStringLiteral("object-select-symbolic"), QStringLiteral("object-select")},
          [](QPainter& p) {
              QPainterPath path;
              path.moveTo(0.18, 0.54);
              path.lineTo(0.41, 0.76);
              path.lineTo(0.82, 0.26);
              p.drawPath(path);
          }}},
        {QStringLiteral("xmark"),
         {{QStringLiteral("window-close-symbolic"), QStringLiteral("window-close")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.24, 0.24), QPointF(0.76, 0.76));
              p.drawLine(QPointF(0.76, 0.24), QPointF(0.24, 0.76));
          }}},
        // KavoDock's controls and zones.
        {QStringLiteral("minus"),
         {{QStringLiteral("list-remove-symbolic")},
          [](QPainter& p) { p.drawLine(QPointF(0.22, 0.5), QPointF(0.78, 0.5)); }}},
        {QStringLiteral("tray.and.arrow.down.fill"),
         {{QStringLiteral("document-save-symbolic")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.5, 0.12), QPointF(0.5, 0.6));
              p.drawLine(QPointF(0.32, 0.44), QPointF(0.5, 0.62));
              p.drawLine(QPointF(0.68, 0.44), QPointF(0.5, 0.62));
              p.fillRect(QRectF(0.12, 0.7, 0.76, 0.16), p.pen().color());
          }}},
        {QStringLiteral("icloud.and.arrow.up"),
         {{QStringLiteral("folder-remote-symbolic")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.5, 0.86), QPointF(0.5, 0.38));
              p.drawLine(QPointF(0.32, 0.56), QPointF(0.5, 0.38));
              p.drawLine(QPointF(0.68, 0.56), QPointF(0.5, 0.38));
              p.drawArc(QRectF(0.14, 0.14, 0.72, 0.5), 0, 180 * 16);
          }}},
        {QStringLiteral("gearshape"),
         {{QStringLiteral("emblem-system-symbolic"), QStringLiteral("preferences-system-symbolic"),
           QStringLiteral("configure")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.5), 0.13, 0.13);
              p.drawEllipse(QPointF(0.5, 0.5), 0.29, 0.29);
              for (int i = 0; i < 8; ++i) {
                  p.save();
                  p.translate(0.5, 0.5);
                  p.rotate(45.0 * i);
                  p.drawLine(QPointF(0, -0.29), QPointF(0, -0.42));
                  p.restore();
              }
          }}},
        // Glyphs of the list panels, cards and pickers.
        {QStringLiteral("magnifyingglass"),
         {{QStringLiteral("system-search-symbolic"), QStringLiteral("edit-find-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.43, 0.43), 0.23, 0.23);
              p.drawLine(QPointF(0.6, 0.6), QPointF(0.82, 0.82));
          }}},
        {QStringLiteral("photo"),
         {{QStringLiteral("image-x-generic-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.12, 0.2, 0.76, 0.6), 0.08, 0.08);
              QPainterPath hills;
              hills.moveTo(0.18, 0.72);
              hills.lineTo(0.4, 0.46);
              hills.lineTo(0.56, 0.62);
              hills.lineTo(0.66, 0.52);
              hills.lineTo(0.82, 0.72);
              p.drawPath(hills);
              p.drawEllipse(QPointF(0.66, 0.34), 0.045, 0.045);
          }}},
        {QStringLiteral("square.stack"),
         {{QStringLiteral("view-paged-symbolic"), QStringLiteral("edit-copy-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.22, 0.3, 0.56, 0.56), 0.08, 0.08);
              p.drawLine(QPointF(0.3, 0.2), QPointF(0.7, 0.2));
              p.drawLine(QPointF(0.38, 0.1), QPointF(0.62, 0.1));
          }}},
        {QStringLiteral("square.dashed"),
         {{QStringLiteral("edit-select-all-symbolic")},
          [](QPainter& p) {
              QPen dashed = p.pen();
              dashed.setDashPattern({1.2, 1.4});
              p.setPen(dashed);
              p.drawRoundedRect(QRectF(0.16, 0.16, 0.68, 0.68), 0.1, 0.1);
          }}},
        {QStringLiteral("link"),
         {{QStringLiteral("insert-link-symbolic")},
          [](QPainter& p) {
              p.translate(0.5, 0.5);
              p.rotate(-45);
              p.drawRoundedRect(QRectF(-0.4, -0.12, 0.46, 0.24), 0.12, 0.12);
              p.drawRoundedRect(QRectF(-0.06, -0.12, 0.46, 0.24), 0.12, 0.12);
          }}},
        {QStringLiteral("lock.fill"),
         {{QStringLiteral("system-lock-screen-symbolic"),
           QStringLiteral("changes-prevent-symbolic")},
          [](QPainter& p) {
              p.drawArc(QRectF(0.32, 0.14, 0.36, 0.44), 0, 180 * 16);
              p.drawLine(QPointF(0.32, 0.36), QPointF(0.32, 0.46));
              p.drawLine(QPointF(0.68, 0.36), QPointF(0.68, 0.46));
              p.setBrush(p.pen().color());
              p.drawRoundedRect(QRectF(0.22, 0.46, 0.56, 0.4), 0.08, 0.08);
          }}},
        {QStringLiteral("pin.fill"),
         {{QStringLiteral("view-pin-symbolic")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.5, 0.56), QPointF(0.5, 0.9));
              p.setBrush(p.pen().color());
              QPainterPath head;
              head.moveTo(0.34, 0.1);
              head.lineTo(0.66, 0.1);
              head.lineTo(0.62, 0.36);
              head.lineTo(0.74, 0.56);
              head.lineTo(0.26, 0.56);
              head.lineTo(0.38, 0.36);
              head.closeSubpath();
              p.drawPath(head);
          }}},
        {QStringLiteral("plus.circle.fill"),
         {{QStringLiteral("list-add-symbolic")},
          [](QPainter& p) {
              p.setBrush(p.pen().color());
              p.drawEllipse(QPointF(0.5, 0.5), 0.4, 0.4);
              p.setCompositionMode(QPainter::CompositionMode_Clear);
              p.drawLine(QPointF(0.5, 0.3), QPointF(0.5, 0.7));
              p.drawLine(QPointF(0.3, 0.5), QPointF(0.7, 0.5));
          }}},
        {QStringLiteral("xmark.circle.fill"),
         {{QStringLiteral("edit-clear-symbolic")},
          [](QPainter& p) {
              p.setBrush(p.pen().color());
              p.drawEllipse(QPointF(0.5, 0.5), 0.4, 0.4);
              p.setCompositionMode(QPainter::CompositionMode_Clear);
              p.drawLine(QPointF(0.36, 0.36), QPointF(0.64, 0.64));
              p.drawLine(QPointF(0.64, 0.36), QPointF(0.36, 0.64));
          }}},
        {QStringLiteral("checkmark.circle"),
         {{QStringLiteral("emblem-ok-symbolic"), QStringLiteral("object-select-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.5), 0.38, 0.38);
              QPainterPath tick;
              tick.moveTo(0.33, 0.52);
              tick.lineTo(0.45, 0.64);
              tick.lineTo(0.67, 0.38);
              p.drawPath(tick);
          }}},
        {QStringLiteral("chevron.left"),
         {{QStringLiteral("go-previous-symbolic")}, drawChevronLeft}},
        {QStringLiteral("chevron.backward"),
         {{QStringLiteral("go-previous-symbolic")}, drawChevronLeft}},
        {QStringLiteral("chevron.right"),
         {{QStringLiteral("go-next-symbolic")},
          [](QPainter& p) {
              QPainterPath chevron;
              chevron.moveTo(0.38, 0.2);
              chevron.lineTo(0.66, 0.5);
              chevron.lineTo(0.38, 0.8);
              p.drawPath(chevron);
          }}},
        {QStringLiteral("mappin.and.ellipse"),
         {{QStringLiteral("mark-location-symbolic"), QStringLiteral("find-location-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QRectF(0.2, 0.7, 0.6, 0.18));
              QPainterPath pin;
              pin.moveTo(0.5, 0.76);
              pin.cubicTo(0.3, 0.52, 0.26, 0.42, 0.26, 0.34);
              pin.arcTo(QRectF(0.26, 0.1, 0.48, 0.48), 180, -180);
              pin.cubicTo(0.74, 0.42, 0.7, 0.52, 0.5, 0.76);
              p.drawPath(pin);
              p.drawEllipse(QPointF(0.5, 0.34), 0.07, 0.07);
          }}},
        {QStringLiteral("text.alignleft"),
         {{QStringLiteral("format-justify-left-symbolic")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.16, 0.24), QPointF(0.84, 0.24));
              p.drawLine(QPointF(0.16, 0.42), QPointF(0.64, 0.42));
              p.drawLine(QPointF(0.16, 0.6), QPointF(0.84, 0.6));
              p.drawLine(QPointF(0.16, 0.78), QPointF(0.56, 0.78));
          }}},
        {QStringLiteral("text.badge.plus"),
         {{QStringLiteral("document-new-symbolic")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.12, 0.26), QPointF(0.62, 0.26));
              p.drawLine(QPointF(0.12, 0.46), QPointF(0.52, 0.46));
              p.drawLine(QPointF(0.12, 0.66), QPointF(0.42, 0.66));
              p.drawLine(QPointF(0.72, 0.56), QPointF(0.72, 0.88));
              p.drawLine(QPointF(0.56, 0.72), QPointF(0.88, 0.72));
          }}},
        {QStringLiteral("sparkles.rectangle.stack"),
         {{QStringLiteral("video-x-generic-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.14, 0.34, 0.72, 0.52), 0.08, 0.08);
              p.drawLine(QPointF(0.24, 0.22), QPointF(0.76, 0.22));
              QPainterPath sparkle;
              sparkle.moveTo(0.5, 0.44);
              sparkle.quadTo(0.52, 0.58, 0.64, 0.6);
              sparkle.quadTo(0.52, 0.62, 0.5, 0.76);
              sparkle.quadTo(0.48, 0.62, 0.36, 0.6);
              sparkle.quadTo(0.48, 0.58, 0.5, 0.44);
              p.setBrush(p.pen().color());
              p.drawPath(sparkle);
          }}},
        {QStringLiteral("speaker.slash"),
         {{QStringLiteral("audio-volume-muted-symbolic")},
          [](QPainter& p) {
              const QPainterPath speaker = speakerShape(0.16);
              p.drawPath(speaker);
              p.drawLine(QPointF(0.14, 0.14), QPointF(0.86, 0.86));
          }}},
        {QStringLiteral("speaker.wave.2.fill"),
         {{QStringLiteral("audio-volume-high-symbolic")},
          [](QPainter& p) {
              const QPainterPath speaker = speakerShape(0.1);
              p.save();
              p.setBrush(p.pen().color());
              p.drawPath(speaker);
              p.restore();
              for (const double r : {0.16, 0.3})
                  p.drawArc(QRectF(0.46 - r, 0.5 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
          }}},
        // A portrait frame open on its right side, with an arrow leaving it.
        {QStringLiteral("rectangle.portrait.and.arrow.forward"),
         {{QStringLiteral("system-log-out-symbolic"), QStringLiteral("application-exit-symbolic")},
          [](QPainter& p) {
              QPainterPath frame;
              frame.moveTo(0.52, 0.3);
              frame.lineTo(0.52, 0.16);
              frame.lineTo(0.16, 0.16);
              frame.lineTo(0.16, 0.84);
              frame.lineTo(0.52, 0.84);
              frame.lineTo(0.52, 0.7);
              p.drawPath(frame);
              p.drawLine(QPointF(0.36, 0.5), QPointF(0.86, 0.5));
              QPainterPath head;
              head.moveTo(0.7, 0.34);
              head.lineTo(0.86, 0.5);
              head.lineTo(0.7, 0.66);
              p.drawPath(head);
          }}},
        {QStringLiteral("circle.grid.2x2"),
         {{QStringLiteral("view-app-grid-symbolic"), QStringLiteral("view-grid-symbolic")},
          [](QPainter& p) {
              for (const double x : {0.3, 0.7}) {
                  for (const double y : {0.3, 0.7})
                      p.drawEllipse(QPointF(x, y), 0.14, 0.14);
              }
          }}},
        {QStringLiteral("square.stack.3d.up"),
         {{QStringLiteral("focus-legacy-systray-symbolic")}, drawStack}},
        {QStringLiteral("doc.on.clipboard"),
         {{QStringLiteral("edit-paste-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.2, 0.16, 0.6, 0.72), 0.08, 0.08);
              p.drawRoundedRect(QRectF(0.36, 0.1, 0.28, 0.12), 0.04, 0.04);
              for (const double y : {0.42, 0.56, 0.7})
                  p.drawLine(QPointF(0.34, y), QPointF(0.66, y));
          }}},
        {QStringLiteral("character.cursor.ibeam"),
         {{QStringLiteral("insert-text-symbolic")},
          [](QPainter& p) {
              QPainterPath letter;
              letter.moveTo(0.1, 0.8);
              letter.lineTo(0.33, 0.2);
              letter.lineTo(0.56, 0.8);
              p.drawPath(letter);
              p.drawLine(QPointF(0.19, 0.6), QPointF(0.47, 0.6));
              p.drawLine(QPointF(0.78, 0.16), QPointF(0.78, 0.84));
              p.drawLine(QPointF(0.69, 0.16), QPointF(0.87, 0.16));
              p.drawLine(QPointF(0.69, 0.84), QPointF(0.87, 0.84));
          }}},
        {QStringLiteral("calendar"),
         {{QStringLiteral("x-office-calendar-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.14, 0.2, 0.72, 0.66), 0.1, 0.1);
              p.drawLine(QPointF(0.14, 0.38), QPointF(0.86, 0.38));
              for (const double x : {0.34, 0.66})
                  p.drawLine(QPointF(x, 0.12), QPointF(x, 0.26));
              for (const double x : {0.32, 0.5, 0.68}) {
                  for (const double y : {0.54, 0.7})
                      p.drawPoint(QPointF(x, y));
              }
          }}},
        {QStringLiteral("timer"),
         {{QStringLiteral("alarm-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.56), 0.32, 0.32);
              p.drawLine(QPointF(0.5, 0.56), QPointF(0.5, 0.36));
              p.drawLine(QPointF(0.4, 0.1), QPointF(0.6, 0.1));
              p.drawLine(QPointF(0.5, 0.1), QPointF(0.5, 0.24));
          }}},
        {QStringLiteral("dollarsign.circle"),
         {{QStringLiteral("money-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.5), 0.38, 0.38);
              QPainterPath s;
              s.moveTo(0.62, 0.36);
              s.cubicTo(0.58, 0.28, 0.38, 0.28, 0.38, 0.4);
              s.cubicTo(0.38, 0.5, 0.62, 0.48, 0.62, 0.6);
              s.cubicTo(0.62, 0.72, 0.42, 0.72, 0.38, 0.64);
              p.drawPath(s);
              p.drawLine(QPointF(0.5, 0.22), QPointF(0.5, 0.78));
          }}},
        {QStringLiteral("plus.forwardslash.minus"),
         {{QStringLiteral("accessories-calculator-symbolic")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.28, 0.16), QPointF(0.28, 0.44));
              p.drawLine(QPointF(0.14, 0.3), QPointF(0.42, 0.3));
              p.drawLine(QPointF(0.74, 0.2), QPointF(0.26, 0.8));
              p.drawLine(QPointF(0.58, 0.72), QPointF(0.86, 0.72));
          }}},
        {QStringLiteral("tray.and.arrow.down"),
         {{QStringLiteral("document-save-symbolic")},
          [](QPainter& p) {
              QPainterPath tray;
              tray.moveTo(0.12, 0.58);
              tray.lineTo(0.12, 0.86);
              tray.lineTo(0.88, 0.86);
              tray.lineTo(0.88, 0.58);
              tray.moveTo(0.12, 0.6);
              tray.lineTo(0.34, 0.6);
              tray.lineTo(0.4, 0.7);
              tray.lineTo(0.6, 0.7);
              tray.lineTo(0.66, 0.6);
              tray.lineTo(0.88, 0.6);
              p.drawPath(tray);
              p.drawLine(QPointF(0.5, 0.12), QPointF(0.5, 0.5));
              QPainterPath head;
              head.moveTo(0.36, 0.36);
              head.lineTo(0.5, 0.5);
              head.lineTo(0.64, 0.36);
              p.drawPath(head);
          }}},
        {QStringLiteral("globe"),
         {{QStringLiteral("web-browser-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.5), 0.38, 0.38);
              p.drawEllipse(QPointF(0.5, 0.5), 0.16, 0.38);
              p.drawLine(QPointF(0.12, 0.5), QPointF(0.88, 0.5));
              p.drawLine(QPointF(0.2, 0.32), QPointF(0.8, 0.32));
              p.drawLine(QPointF(0.2, 0.68), QPointF(0.8, 0.68));
          }}},
        {QStringLiteral("cloud.sun"),
         {{QStringLiteral("weather-few-clouds-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.34, 0.34), 0.13, 0.13);
              for (int i = 0; i < 8; ++i) {
                  p.save();
                  p.translate(0.34, 0.34);
                  p.rotate(45.0 * i);
                  p.drawLine(QPointF(0, -0.19), QPointF(0, -0.25));
                  p.restore();
              }
              QPainterPath cloud;
              cloud.addRoundedRect(QRectF(0.26, 0.58, 0.64, 0.26), 0.13, 0.13);
              QPainterPath puff;
              puff.addEllipse(QPointF(0.6, 0.56), 0.18, 0.18);
              const QPainterPath outline = cloud.united(puff);
              p.save();
              p.setCompositionMode(QPainter::CompositionMode_Clear);
              p.fillPath(outline, Qt::black);
              p.restore();
              p.drawPath(outline);
          }}},
        {QStringLiteral("sun.max"),
         {{QStringLiteral("weather-clear-symbolic")},
          [](QPainter& p) { drawSun(p, QPointF(0.5, 0.5), 0.18); }}},
        {QStringLiteral("moon.stars"),
         {{QStringLiteral("weather-clear-night-symbolic")},
          [](QPainter& p) {
              drawMoon(p, QPointF(0.44, 0.56), 0.26);
              p.drawPoint(QPointF(0.78, 0.22));
              p.drawPoint(QPointF(0.86, 0.44));
          }}},
        {QStringLiteral("cloud"), {{QStringLiteral("weather-overcast-symbolic")}, cloudWith(-1)}},
        {QStringLiteral("cloud.moon"),
         {{QStringLiteral("weather-few-clouds-night-symbolic")}, cloudWith(-1, 2)}},
        {QStringLiteral("cloud.fog"), {{QStringLiteral("weather-fog-symbolic")}, cloudWith(4)}},
        {QStringLiteral("cloud.drizzle"),
         {{QStringLiteral("weather-showers-scattered-symbolic")}, cloudWith(1)}},
        {QStringLiteral("cloud.rain"),
         {{QStringLiteral("weather-showers-symbolic")}, cloudWith(0)}},
        {QStringLiteral("cloud.heavyrain"),
         {{QStringLiteral("weather-showers-symbolic")}, cloudWith(0)}},
        {QStringLiteral("cloud.sleet"), {{QStringLiteral("weather-snow-symbolic")}, cloudWith(1)}},
        {QStringLiteral("cloud.snow"), {{QStringLiteral("weather-snow-symbolic")}, cloudWith(2)}},
        {QStringLiteral("cloud.sun.rain"),
         {{QStringLiteral("weather-showers-scattered-symbolic")}, cloudWith(0, 1)}},
        {QStringLiteral("cloud.moon.rain"),
         {{QStringLiteral("weather-showers-scattered-symbolic")}, cloudWith(0, 2)}},
        {QStringLiteral("cloud.bolt.rain"),
         {{QStringLiteral("weather-storm-symbolic")}, cloudWith(3)}},
        {QStringLiteral("wind"),
         {{QStringLiteral("weather-windy-symbolic")},
          [](QPainter& p) {
              for (const double y : {0.32, 0.5, 0.68}) {
                  QPainterPath gust;
                  gust.moveTo(0.14, y);
                  gust.cubicTo(0.4, y - 0.06, 0.62, y + 0.06, 0.86, y);
                  p.drawPath(gust);
              }
          }}},
        {QStringLiteral("location.slash"),
         {{QStringLiteral("location-services-disabled-symbolic")},
          [](QPainter& p) {
              QPainterPath arrow;
              arrow.moveTo(0.82, 0.18);
              arrow.lineTo(0.18, 0.46);
              arrow.lineTo(0.5, 0.5);
              arrow.lineTo(0.54, 0.82);
              arrow.closeSubpath();
              p.drawPath(arrow);
              p.drawLine(QPointF(0.16, 0.16), QPointF(0.84, 0.84));
          }}},
        {QStringLiteral("location.circle"),
         {{QStringLiteral("location-services-active-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.5), 0.38, 0.38);
              QPainterPath arrow;
              arrow.moveTo(0.68, 0.32);
              arrow.lineTo(0.3, 0.48);
              arrow.lineTo(0.48, 0.52);
              arrow.lineTo(0.52, 0.7);
              arrow.closeSubpath();
              p.drawPath(arrow);
          }}},
        {QStringLiteral("mappin.circle"),
         {{QStringLiteral("mark-location-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.5), 0.38, 0.38);
              p.drawEllipse(QPointF(0.5, 0.42), 0.1, 0.1);
              p.drawLine(QPointF(0.5, 0.52), QPointF(0.5, 0.7));
          }}},
        {QStringLiteral("arrow.clockwise"),
         {{QStringLiteral("view-refresh-symbolic")},
          [](QPainter& p) {
              p.drawArc(QRectF(0.2, 0.2, 0.6, 0.6), 60 * 16, -300 * 16);
              p.drawLine(QPointF(0.65, 0.24), QPointF(0.76, 0.3));
              p.drawLine(QPointF(0.76, 0.3), QPointF(0.74, 0.16));
          }}},
        {QStringLiteral("arrow.uturn.backward"),
         {{QStringLiteral("edit-undo-symbolic")},
          [](QPainter& p) {
              QPainterPath turn;
              turn.moveTo(0.3, 0.36);
              turn.lineTo(0.62, 0.36);
              turn.cubicTo(0.86, 0.36, 0.86, 0.76, 0.62, 0.76);
              turn.lineTo(0.4, 0.76);
              p.drawPath(turn);
              p.drawLine(QPointF(0.3, 0.36), QPointF(0.42, 0.24));
              p.drawLine(QPointF(0.3, 0.36), QPointF(0.42, 0.48));
          }}},
        {QStringLiteral("drop.fill"),
         {{QStringLiteral("weather-showers-symbolic")},
          [](QPainter& p) {
              QPainterPath drop;
              drop.moveTo(0.5, 0.12);
              drop.cubicTo(0.5, 0.12, 0.78, 0.5, 0.78, 0.62);
              drop.arcTo(QRectF(0.22, 0.34, 0.56, 0.56), 0, -180);
              drop.cubicTo(0.22, 0.5, 0.5, 0.12, 0.5, 0.12);
              p.fillPath(drop, p.pen().color());
          }}},
        {QStringLiteral("exclamationmark.triangle"),
         {{QStringLiteral("dialog-warning-symbolic")},
          [](QPainter& p) {
              QPainterPath triangle;
              triangle.moveTo(0.5, 0.14);
              triangle.lineTo(0.88, 0.82);
              triangle.lineTo(0.12, 0.82);
              triangle.closeSubpath();
              p.drawPath(triangle);
              p.drawLine(QPointF(0.5, 0.4), QPointF(0.5, 0.6));
              p.drawPoint(QPointF(0.5, 0.72));
          }}},
        {QStringLiteral("menubar.dock.rectangle"),
         {{QStringLiteral("user-desktop-symbolic"), QStringLiteral("video-display-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.1, 0.16, 0.8, 0.68), 0.1, 0.1);
              p.drawLine(QPointF(0.1, 0.3), QPointF(0.9, 0.3));
              p.drawRoundedRect(QRectF(0.3, 0.66, 0.4, 0.08), 0.04, 0.04);
          }}},
        {QStringLiteral("square.grid.3x3.square"),
         {{QStringLiteral("preferences-desktop-apps-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.1, 0.1, 0.8, 0.8), 0.14, 0.14);
              for (const double x : {0.32, 0.5, 0.68}) {
                  for (const double y : {0.32, 0.5, 0.68})
                      p.drawRect(QRectF(x - 0.035, y - 0.035, 0.07, 0.07));
              }
          }}},
        {QStringLiteral("speaker.wave.2"),
         {{QStringLiteral("audio-volume-medium-symbolic")},
          [](QPainter& p) {
              const QPainterPath speaker = speakerShape(0.1);
              p.drawPath(speaker);
              for (const double r : {0.16, 0.3}) {
                  p.drawArc(QRectF(0.46 - r, 0.5 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
              }
          }}},
        {QStringLiteral("computermouse"),
         {{QStringLiteral("input-mouse-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.28, 0.12, 0.44, 0.76), 0.22, 0.22);
              p.drawLine(QPointF(0.5, 0.12), QPointF(0.5, 0.36));
          }}},
        {QStringLiteral("keyboard"),
         {{QStringLiteral("input-keyboard-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.06, 0.26, 0.88, 0.48), 0.08, 0.08);
              for (const double y : {0.4, 0.52}) {
                  for (const double x : {0.2, 0.32, 0.44, 0.56, 0.68, 0.8})
                      p.drawPoint(QPointF(x, y));
              }
              p.drawLine(QPointF(0.3, 0.63), QPointF(0.7, 0.63));
          }}},
        {QStringLiteral("paintpalette"),
         {{QStringLiteral("applications-graphics-symbolic"),
           QStringLiteral("color-select-symbolic")},
          [](QPainter& p) {
              QPainterPath palette;
              palette.moveTo(0.5, 0.12);
              palette.cubicTo(0.8, 0.12, 0.92, 0.34, 0.88, 0.52);
              palette.cubicTo(0.84, 0.66, 0.68, 0.6, 0.64, 0.7);
              palette.cubicTo(0.6, 0.82, 0.56, 0.88, 0.46, 0.88);
              palette.cubicTo(0.22, 0.88, 0.1, 0.7, 0.1, 0.5);
              palette.cubicTo(0.1, 0.28, 0.28, 0.12, 0.5, 0.12);
              p.drawPath(palette);
              for (const auto& dot : {QPointF(0.3, 0.44), QPointF(0.42, 0.28), QPointF(0.62, 0.28),
                                      QPointF(0.32, 0.66)})
                  p.drawEllipse(dot, 0.045, 0.045);
          }}},
        {QStringLiteral("lock.shield"),
         {{QStringLiteral("security-high-symbolic")},
          [](QPainter& p) {
              QPainterPath shield;
              shield.moveTo(0.5, 0.08);
              shield.lineTo(0.84, 0.2);
              shield.cubicTo(0.84, 0.56, 0.72, 0.76, 0.5, 0.9);
              shield.cubicTo(0.28, 0.76, 0.16, 0.56, 0.16, 0.2);
              shield.closeSubpath();
              p.drawPath(shield);
              p.drawRoundedRect(QRectF(0.37, 0.48, 0.26, 0.2), 0.03, 0.03);
              p.drawArc(QRectF(0.41, 0.34, 0.18, 0.24), 0, 180 * 16);
          }}},
        // The timer's glyphs.
        {QStringLiteral("play.fill"),
         {{QStringLiteral("media-playback-start-symbolic")},
          [](QPainter& p) {
              QPainterPath triangle;
              triangle.moveTo(0.3, 0.18);
              triangle.lineTo(0.82, 0.5);
              triangle.lineTo(0.3, 0.82);
              triangle.closeSubpath();
              p.fillPath(triangle, p.pen().color());
              p.drawPath(triangle);
          }}},
        {QStringLiteral("pause.fill"),
         {{QStringLiteral("media-playback-pause-symbolic")},
          [](QPainter& p) {
              for (const double x : {0.26, 0.58}) {
                  p.fillRect(QRectF(x, 0.2, 0.16, 0.6), p.pen().color());
              }
          }}},
        {QStringLiteral("arrow.counterclockwise"),
         {{QStringLiteral("view-refresh-symbolic")},
          [](QPainter& p) {
              p.drawArc(QRectF(0.18, 0.18, 0.64, 0.64), 120 * 16, 280 * 16);
              p.drawLine(QPointF(0.28, 0.16), QPointF(0.32, 0.34));
              p.drawLine(QPointF(0.32, 0.34), QPointF(0.14, 0.36));
          }}},
        {QStringLiteral("slider.horizontal.3"),
         {{QStringLiteral("preferences-other-symbolic")},
          [](QPainter& p) {
              const double knobs[] = {0.34, 0.66, 0.46};
              for (int i = 0; i < 3; ++i) {
                  const double y = 0.24 + 0.26 * i;
                  p.drawLine(QPointF(0.12, y), QPointF(0.88, y));
                  p.drawEllipse(QPointF(knobs[i], y), 0.06, 0.06);
              }
          }}},
        {QStringLiteral("chevron.down"),
         {{QStringLiteral("pan-down-symbolic")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.22, 0.38), QPointF(0.5, 0.64));
              p.drawLine(QPointF(0.5, 0.64), QPointF(0.78, 0.38));
          }}},
        {QStringLiteral("chevron.up"),
         {{QStringLiteral("pan-up-symbolic")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.22, 0.62), QPointF(0.5, 0.36));
              p.drawLine(QPointF(0.5, 0.36), QPointF(0.78, 0.62));
          }}},
        {QStringLiteral("plus"),
         {{QStringLiteral("list-add-symbolic")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.5, 0.2), QPointF(0.5, 0.8));
              p.drawLine(QPointF(0.2, 0.5), QPointF(0.8, 0.5));
          }}},
        {QStringLiteral("calendar.badge.exclamationmark"),
         {{QStringLiteral("x-office-calendar-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.12, 0.2, 0.6, 0.58), 0.08, 0.08);
              p.drawLine(QPointF(0.12, 0.36), QPointF(0.72, 0.36));
              p.drawLine(QPointF(0.84, 0.5), QPointF(0.84, 0.72));
              p.drawPoint(QPointF(0.84, 0.84));
          }}},
        {QStringLiteral("lock"),
         {{QStringLiteral("changes-prevent-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.22, 0.46, 0.56, 0.4), 0.06, 0.06);
              p.drawArc(QRectF(0.32, 0.16, 0.36, 0.5), 0, 180 * 16);
              p.drawLine(QPointF(0.32, 0.41), QPointF(0.32, 0.46));
              p.drawLine(QPointF(0.68, 0.41), QPointF(0.68, 0.46));
          }}},
        {QStringLiteral("plus.circle"),
         {{QStringLiteral("list-add-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.5), 0.38, 0.38);
              p.drawLine(QPointF(0.5, 0.3), QPointF(0.5, 0.7));
              p.drawLine(QPointF(0.3, 0.5), QPointF(0.7, 0.5));
          }}},
        {QStringLiteral("list.bullet"),
         {{QStringLiteral("view-list-symbolic")},
          [](QPainter& p) {
              for (const double y : {0.26, 0.5, 0.74}) {
                  p.drawPoint(QPointF(0.18, y));
                  p.drawLine(QPointF(0.36, y), QPointF(0.86, y));
              }
          }}},
        {QStringLiteral("bell"),
         {{QStringLiteral("preferences-system-notifications-symbolic")},
          [](QPainter& p) {
              QPainterPath bell;
              bell.moveTo(0.2, 0.72);
              bell.lineTo(0.8, 0.72);
              bell.cubicTo(0.7, 0.6, 0.72, 0.5, 0.72, 0.42);
              bell.cubicTo(0.72, 0.24, 0.6, 0.16, 0.5, 0.16);
              bell.cubicTo(0.4, 0.16, 0.28, 0.24, 0.28, 0.42);
              bell.cubicTo(0.28, 0.5, 0.3, 0.6, 0.2, 0.72);
              p.drawPath(bell);
              p.drawLine(QPointF(0.44, 0.84), QPointF(0.56, 0.84));
          }}},
        {QStringLiteral("stopwatch"),
         {{QStringLiteral("preferences-system-time-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.58), 0.3, 0.3);
              p.drawLine(QPointF(0.5, 0.58), QPointF(0.62, 0.44));
              p.drawLine(QPointF(0.42, 0.14), QPointF(0.58, 0.14));
              p.drawLine(QPointF(0.5, 0.14), QPointF(0.5, 0.28));
          }}},
        {QStringLiteral("xmark.circle"),
         {{QStringLiteral("window-close-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.5), 0.38, 0.38);
              p.drawLine(QPointF(0.36, 0.36), QPointF(0.64, 0.64));
              p.drawLine(QPointF(0.64, 0.36), QPointF(0.36, 0.64));
          }}},
        // The calculator's and the currency converter's symbols.
        {QStringLiteral("doc.on.doc"),
         {{QStringLiteral("edit-copy-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.32, 0.3, 0.46, 0.56), 0.06, 0.06);
              QPainterPath back;
              back.moveTo(0.22, 0.7);
              back.lineTo(0.22, 0.14);
              back.lineTo(0.62, 0.14);
              p.drawPath(back);
          }}},
        // The Desktop tool's categories, file cards and gallery messages.
        {QStringLiteral("doc"),
         {{QStringLiteral("text-x-generic-symbolic")},
          [](QPainter& p) {
              QPainterPath page;
              page.moveTo(0.24, 0.1);
              page.lineTo(0.58, 0.1);
              page.lineTo(0.76, 0.28);
              page.lineTo(0.76, 0.9);
              page.lineTo(0.24, 0.9);
              page.closeSubpath();
              p.drawPath(page);
          }}},
        {QStringLiteral("doc.text"),
         {{QStringLiteral("x-office-document-symbolic"), QStringLiteral("text-x-generic-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.24, 0.1, 0.52, 0.8), 0.06, 0.06);
              for (double y : {0.34, 0.5, 0.66})
                  p.drawLine(QPointF(0.34, y), QPointF(0.66, y));
          }}},
        {QStringLiteral("doc.richtext"),
         {{QStringLiteral("application-pdf-symbolic"),
           QStringLiteral("x-office-document-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.24, 0.1, 0.52, 0.8), 0.06, 0.06);
              p.drawRect(QRectF(0.34, 0.24, 0.14, 0.14));
              p.drawLine(QPointF(0.54, 0.28), QPointF(0.66, 0.28));
              for (double y : {0.52, 0.66})
                  p.drawLine(QPointF(0.34, y), QPointF(0.66, y));
          }}},
        {QStringLiteral("film"),
         {{QStringLiteral("video-x-generic-symbolic"), QStringLiteral("camera-video-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.14, 0.18, 0.72, 0.64), 0.06, 0.06);
              p.drawLine(QPointF(0.3, 0.18), QPointF(0.3, 0.82));
              p.drawLine(QPointF(0.7, 0.18), QPointF(0.7, 0.82));
          }}},
        {QStringLiteral("camera.viewfinder"),
         {{QStringLiteral("camera-photo-symbolic")},
          [](QPainter& p) {
              for (const auto& [x, y, dx, dy] :
                   {std::array{0.14, 0.14, 1.0, 1.0}, std::array{0.86, 0.14, -1.0, 1.0},
                    std::array{0.14, 0.86, 1.0, -1.0}, std::array{0.86, 0.86, -1.0, -1.0}}) {
                  p.drawLine(QPointF(x, y), QPointF(x + 0.2 * dx, y));
                  p.drawLine(QPointF(x, y), QPointF(x, y + 0.2 * dy));
              }
              p.drawRoundedRect(QRectF(0.3, 0.36, 0.4, 0.3), 0.05, 0.05);
              p.drawEllipse(QPointF(0.5, 0.51), 0.07, 0.07);
          }}},
        {QStringLiteral("folder"),
         {{QStringLiteral("folder-symbolic")}, [](QPainter& p) { drawFolder(p); }}},
        {QStringLiteral("questionmark.folder"),
         {{QStringLiteral("folder-symbolic")},
          [](QPainter& p) {
              drawFolder(p);
              p.drawArc(QRectF(0.42, 0.42, 0.16, 0.14), 180 * 16, -270 * 16);
              p.drawPoint(QPointF(0.5, 0.68));
          }}},
        {QStringLiteral("eye"),
         {{QStringLiteral("view-reveal-symbolic")},
          [](QPainter& p) {
              QPainterPath eye;
              eye.moveTo(0.1, 0.5);
              eye.quadTo(0.5, 0.08, 0.9, 0.5);
              eye.quadTo(0.5, 0.92, 0.1, 0.5);
              p.drawPath(eye);
              p.drawEllipse(QPointF(0.5, 0.5), 0.12, 0.12);
          }}},
        {QStringLiteral("hourglass"),
         {{QStringLiteral("content-loading-symbolic"), QStringLiteral("appointment-soon-symbolic")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.26, 0.12), QPointF(0.74, 0.12));
              p.drawLine(QPointF(0.26, 0.88), QPointF(0.74, 0.88));
              QPainterPath glass;
              glass.moveTo(0.32, 0.12);
              glass.lineTo(0.68, 0.88);
              glass.moveTo(0.68, 0.12);
              glass.lineTo(0.32, 0.88);
              p.drawPath(glass);
          }}},
        {QStringLiteral("trash"),
         {{QStringLiteral("user-trash-symbolic"), QStringLiteral("edit-delete-symbolic")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.18, 0.26), QPointF(0.82, 0.26));
              p.drawLine(QPointF(0.4, 0.14), QPointF(0.6, 0.14));
              QPainterPath bin;
              bin.moveTo(0.26, 0.26);
              bin.lineTo(0.32, 0.86);
              bin.lineTo(0.68, 0.86);
              bin.lineTo(0.74, 0.26);
              p.drawPath(bin);
              p.drawLine(QPointF(0.44, 0.4), QPointF(0.45, 0.72));
              p.drawLine(QPointF(0.56, 0.4), QPointF(0.55, 0.72));
          }}},
        // A script f: the scientific keypad.
        {QStringLiteral("function"),
         {{QStringLiteral("applications-science-symbolic")},
          [](QPainter& p) {
              QPainterPath f;
              f.moveTo(0.74, 0.2);
              f.cubicTo(0.62, 0.1, 0.5, 0.16, 0.48, 0.32);
              f.lineTo(0.42, 0.7);
              f.cubicTo(0.4, 0.86, 0.3, 0.9, 0.2, 0.82);
              p.drawPath(f);
              p.drawLine(QPointF(0.3, 0.42), QPointF(0.66, 0.42));
          }}},
        // A square holding a number sign: the basic keypad.
        {QStringLiteral("number.square"),
         {{QStringLiteral("input-dialpad-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.14, 0.14, 0.72, 0.72), 0.14, 0.14);
              p.drawLine(QPointF(0.42, 0.3), QPointF(0.38, 0.7));
              p.drawLine(QPointF(0.62, 0.3), QPointF(0.58, 0.7));
              p.drawLine(QPointF(0.3, 0.42), QPointF(0.72, 0.42));
              p.drawLine(QPointF(0.28, 0.58), QPointF(0.7, 0.58));
          }}},
        {QStringLiteral("arrow.left.arrow.right"),
         {{QStringLiteral("object-flip-horizontal-symbolic")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.16, 0.36), QPointF(0.84, 0.36));
              p.drawLine(QPointF(0.7, 0.22), QPointF(0.84, 0.36));
              p.drawLine(QPointF(0.7, 0.5), QPointF(0.84, 0.36));
              p.drawLine(QPointF(0.16, 0.64), QPointF(0.84, 0.64));
              p.drawLine(QPointF(0.3, 0.5), QPointF(0.16, 0.64));
              p.drawLine(QPointF(0.3, 0.78), QPointF(0.16, 0.64));
          }}},
        {QStringLiteral("arrow.left.arrow.right.circle"),
         {{QStringLiteral("object-flip-horizontal-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.5), 0.4, 0.4);
              p.drawLine(QPointF(0.3, 0.4), QPointF(0.7, 0.4));
              p.drawLine(QPointF(0.6, 0.3), QPointF(0.7, 0.4));
              p.drawLine(QPointF(0.3, 0.6), QPointF(0.7, 0.6));
              p.drawLine(QPointF(0.4, 0.7), QPointF(0.3, 0.6));
          }}},
        // The same arrows cut out of a filled disc.
        {QStringLiteral("arrow.left.arrow.right.circle.fill"),
         {{QStringLiteral("object-flip-horizontal-symbolic")},
          [](QPainter& p) {
              QPainterPath disc;
              disc.addEllipse(QPointF(0.5, 0.5), 0.44, 0.44);
              p.fillPath(disc, p.pen().color());
              p.setCompositionMode(QPainter::CompositionMode_Clear);
              p.drawLine(QPointF(0.3, 0.4), QPointF(0.7, 0.4));
              p.drawLine(QPointF(0.6, 0.3), QPointF(0.7, 0.4));
              p.drawLine(QPointF(0.3, 0.6), QPointF(0.7, 0.6));
              p.drawLine(QPointF(0.4, 0.7), QPointF(0.3, 0.6));
              p.setCompositionMode(QPainter::CompositionMode_SourceOver);
          }}},
        // A key cap pointing left with a cross: backspace.
        {QStringLiteral("delete.left"),
         {{QStringLiteral("edit-clear-symbolic")},
          [](QPainter& p) {
              QPainterPath cap;
              cap.moveTo(0.1, 0.5);
              cap.lineTo(0.32, 0.24);
              cap.lineTo(0.88, 0.24);
              cap.lineTo(0.88, 0.76);
              cap.lineTo(0.32, 0.76);
              cap.closeSubpath();
              p.drawPath(cap);
              p.drawLine(QPointF(0.48, 0.38), QPointF(0.7, 0.62));
              p.drawLine(QPointF(0.7, 0.38), QPointF(0.48, 0.62));
          }}},
        {QStringLiteral("wifi.slash"),
         {{QStringLiteral("network-offline-symbolic"),
           QStringLiteral("network-wireless-offline-symbolic")},
          [](QPainter& p) {
              p.drawArc(QRectF(0.1, 0.22, 0.8, 0.8), 45 * 16, 90 * 16);
              p.drawArc(QRectF(0.24, 0.36, 0.52, 0.52), 45 * 16, 90 * 16);
              p.drawPoint(QPointF(0.5, 0.74));
              p.drawLine(QPointF(0.16, 0.14), QPointF(0.84, 0.86));
          }}},
        {QStringLiteral("clock"),
         {{QStringLiteral("preferences-system-time-symbolic"), QStringLiteral("alarm-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.5), 0.38, 0.38);
              p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, 0.26));
              p.drawLine(QPointF(0.5, 0.5), QPointF(0.66, 0.6));
          }}},
        {QStringLiteral("minus.circle"),
         {{QStringLiteral("list-remove-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.5), 0.38, 0.38);
              p.drawLine(QPointF(0.3, 0.5), QPointF(0.7, 0.5));
          }}},
        // KavoLaunch's sections, kinds and card buttons.
        {QStringLiteral("minus"),
         {{QStringLiteral("list-remove-symbolic")},
          [](QPainter& p) { p.drawLine(QPointF(0.25, 0.5), QPointF(0.75, 0.5)); }}},
        {QStringLiteral("square.grid.2x2"),
         {{QStringLiteral("view-app-grid-symbolic"), QStringLiteral("view-grid-symbolic")},
          [](QPainter& p) {
              for (double x : {0.16, 0.56})
                  for (double y : {0.16, 0.56})
                      p.drawRoundedRect(QRectF(x, y, 0.28, 0.28), 0.05, 0.05);
          }}},
        {QStringLiteral("star"),
         {{QStringLiteral("starred-symbolic")},
          [](QPainter& p) {
              QPolygonF star;
              for (int i = 0; i < 10; ++i) {
                  const double r = i % 2 ? 0.17 : 0.4;
                  const double a = -M_PI / 2 + i * M_PI / 5;
                  star << QPointF(0.5 + r * std::cos(a), 0.54 + r * std::sin(a));
              }
              p.drawPolygon(star);
          }}},
        {QStringLiteral("clock.arrow.circlepath"),
         {{QStringLiteral("document-open-recent-symbolic")},
          [](QPainter& p) {
              p.drawArc(QRectF(0.14, 0.14, 0.72, 0.72), 200 * 16, -310 * 16);
              p.drawLine(QPointF(0.5, 0.32), QPointF(0.5, 0.5));
              p.drawLine(QPointF(0.5, 0.5), QPointF(0.63, 0.6));
              p.drawLine(QPointF(0.16, 0.62), QPointF(0.1, 0.46));
              p.drawLine(QPointF(0.16, 0.62), QPointF(0.3, 0.52));
          }}},
        {QStringLiteral("shippingbox"),
         {{QStringLiteral("package-x-generic-symbolic")},
          [](QPainter& p) {
              p.drawRect(QRectF(0.16, 0.3, 0.68, 0.54));
              p.drawLine(QPointF(0.16, 0.3), QPointF(0.3, 0.14));
              p.drawLine(QPointF(0.84, 0.3), QPointF(0.7, 0.14));
              p.drawLine(QPointF(0.3, 0.14), QPointF(0.7, 0.14));
              p.drawLine(QPointF(0.5, 0.14), QPointF(0.5, 0.3));
          }}},
        {QStringLiteral("archivebox"),
         {{QStringLiteral("package-x-generic-symbolic")},
          [](QPainter& p) {
              p.drawRect(QRectF(0.12, 0.18, 0.76, 0.18));
              p.drawRect(QRectF(0.18, 0.36, 0.64, 0.46));
              p.drawLine(QPointF(0.4, 0.5), QPointF(0.6, 0.5));
          }}},
        {QStringLiteral("sidebar.left"),
         {{QStringLiteral("sidebar-show-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.12, 0.2, 0.76, 0.6), 0.1, 0.1);
              p.drawLine(QPointF(0.38, 0.2), QPointF(0.38, 0.8));
          }}},
        {QStringLiteral("list.bullet.rectangle"),
         {{QStringLiteral("view-list-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.1, 0.16, 0.8, 0.68), 0.1, 0.1);
              for (const double y : {0.36, 0.5, 0.64}) {
                  p.drawPoint(QPointF(0.26, y));
                  p.drawLine(QPointF(0.38, y), QPointF(0.74, y));
              }
          }}},
        // A dollar sign inside two turning arrows: the currency converter.
        {QStringLiteral("dollarsign.arrow.circlepath"),
         {{QStringLiteral("money-symbolic")},
          [](QPainter& p) {
              p.drawArc(QRectF(0.1, 0.1, 0.8, 0.8), 100 * 16, 150 * 16);
              p.drawArc(QRectF(0.1, 0.1, 0.8, 0.8), 280 * 16, 150 * 16);
              p.drawLine(QPointF(0.86, 0.32), QPointF(0.84, 0.5));
              p.drawLine(QPointF(0.14, 0.68), QPointF(0.16, 0.5));
              QPainterPath dollar;
              dollar.moveTo(0.6, 0.38);
              dollar.cubicTo(0.56, 0.32, 0.4, 0.32, 0.4, 0.42);
              dollar.cubicTo(0.4, 0.52, 0.6, 0.48, 0.6, 0.58);
              dollar.cubicTo(0.6, 0.68, 0.44, 0.68, 0.4, 0.62);
              p.drawPath(dollar);
              p.drawLine(QPointF(0.5, 0.26), QPointF(0.5, 0.74));
          }}},
        {QStringLiteral("arrow.right"),
         {{QStringLiteral("go-next-symbolic")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.16, 0.5), QPointF(0.84, 0.5));
              p.drawLine(QPointF(0.6, 0.26), QPointF(0.84, 0.5));
              p.drawLine(QPointF(0.6, 0.74), QPointF(0.84, 0.5));
          }}},
        // A pencil lying from the bottom left to the top right: rename.
        {QStringLiteral("pencil"),
         {{QStringLiteral("document-edit-symbolic")},
          [](QPainter& p) {
              QPainterPath pencil;
              pencil.moveTo(0.2, 0.8);
              pencil.lineTo(0.24, 0.62);
              pencil.lineTo(0.66, 0.2);
              pencil.lineTo(0.8, 0.34);
              pencil.lineTo(0.38, 0.76);
              pencil.closeSubpath();
              p.drawPath(pencil);
              p.drawLine(QPointF(0.58, 0.28), QPointF(0.72, 0.42));
          }}},
        // A capital and a small letter: formatted text.
        {QStringLiteral("textformat"),
         {{QStringLiteral("format-text-rich-symbolic")},
          [](QPainter& p) {
              QPainterPath capital;
              capital.moveTo(0.12, 0.8);
              capital.lineTo(0.36, 0.2);
              capital.lineTo(0.6, 0.8);
              p.drawPath(capital);
              p.drawLine(QPointF(0.21, 0.58), QPointF(0.51, 0.58));
              p.drawEllipse(QPointF(0.74, 0.68), 0.1, 0.12);
              p.drawLine(QPointF(0.84, 0.52), QPointF(0.84, 0.8));
          }}},
        // An open eye: shown again.
        {QStringLiteral("square.stack.3d.up.slash"),
         {{QStringLiteral("view-conceal-symbolic")},
          [](QPainter& p) {
              drawStack(p);
              p.drawLine(QPointF(0.14, 0.14), QPointF(0.86, 0.86));
          }}},
        // Two arrows chasing each other round a loop: an event that repeats.
        {QStringLiteral("repeat"),
         {{QStringLiteral("media-playlist-repeat-symbolic")},
          [](QPainter& p) {
              QPainterPath loop;
              loop.moveTo(0.2, 0.54);
              loop.quadTo(0.2, 0.3, 0.42, 0.3);
              loop.lineTo(0.8, 0.3);
              loop.moveTo(0.8, 0.46);
              loop.quadTo(0.8, 0.7, 0.58, 0.7);
              loop.lineTo(0.2, 0.7);
              p.drawPath(loop);
              p.drawLine(QPointF(0.68, 0.18), QPointF(0.8, 0.3));
              p.drawLine(QPointF(0.68, 0.42), QPointF(0.8, 0.3));
              p.drawLine(QPointF(0.32, 0.58), QPointF(0.2, 0.7));
              p.drawLine(QPointF(0.32, 0.82), QPointF(0.2, 0.7));
          }}},
        // An app without an icon of its own (the Shelf's tiles and strip).
        {QStringLiteral("app.dashed"),
         {{QStringLiteral("application-x-executable-symbolic")},
          [](QPainter& p) {
              QPen pen = p.pen();
              pen.setDashPattern({1.2, 1.2});
              p.setPen(pen);
              p.drawRoundedRect(QRectF(0.2, 0.2, 0.6, 0.6), 0.16, 0.16);
          }}},
        // Locating an item on screen: a ring with four ticks.
        {QStringLiteral("scope"),
         {{QStringLiteral("find-location-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.5), 0.26, 0.26);
              p.drawLine(QPointF(0.5, 0.12), QPointF(0.5, 0.32));
              p.drawLine(QPointF(0.5, 0.68), QPointF(0.5, 0.88));
              p.drawLine(QPointF(0.12, 0.5), QPointF(0.32, 0.5));
              p.drawLine(QPointF(0.68, 0.5), QPointF(0.88, 0.5));
          }}},
        // The onboarding pages: their headers, permissions and points.
        {QStringLiteral("sparkles"),
         {{QStringLiteral("starred-symbolic")},
          [](QPainter& p) {
              QPainterPath star;
              star.moveTo(0.42, 0.14);
              star.quadTo(0.46, 0.46, 0.74, 0.5);
              star.quadTo(0.46, 0.54, 0.42, 0.86);
              star.quadTo(0.38, 0.54, 0.1, 0.5);
              star.quadTo(0.38, 0.46, 0.42, 0.14);
              p.drawPath(star);
              p.drawLine(QPointF(0.78, 0.12), QPointF(0.78, 0.32));
              p.drawLine(QPointF(0.68, 0.22), QPointF(0.88, 0.22));
          }}},
        {QStringLiteral("map"),
         {{QStringLiteral("mark-location-symbolic")},
          [](QPainter& p) {
              QPolygonF fold{{0.12, 0.24}, {0.38, 0.14}, {0.62, 0.26}, {0.88, 0.16},
                             {0.88, 0.76}, {0.62, 0.86}, {0.38, 0.74}, {0.12, 0.84}};
              p.drawPolygon(fold);
              p.drawLine(QPointF(0.38, 0.14), QPointF(0.38, 0.74));
              p.drawLine(QPointF(0.62, 0.26), QPointF(0.62, 0.86));
          }}},
        {QStringLiteral("accessibility"),
         {{QStringLiteral("preferences-desktop-accessibility-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.2), 0.08, 0.08);
              p.drawLine(QPointF(0.16, 0.36), QPointF(0.84, 0.36));
              p.drawLine(QPointF(0.5, 0.36), QPointF(0.5, 0.6));
              p.drawLine(QPointF(0.5, 0.6), QPointF(0.32, 0.88));
              p.drawLine(QPointF(0.5, 0.6), QPointF(0.68, 0.88));
          }}},
        {QStringLiteral("externaldrive"),
         {{QStringLiteral("drive-harddisk-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.1, 0.3, 0.8, 0.4), 0.1, 0.1);
              p.drawEllipse(QPointF(0.74, 0.5), 0.04, 0.04);
          }}},
        {QStringLiteral("rectangle.dashed.badge.record"),
         {{QStringLiteral("media-record-symbolic")},
          [](QPainter& p) {
              QPen pen = p.pen();
              pen.setDashPattern({1.2, 1.2});
              p.setPen(pen);
              p.drawRoundedRect(QRectF(0.1, 0.22, 0.68, 0.5), 0.08, 0.08);
              p.setPen(Qt::NoPen);
              p.setBrush(pen.color());
              p.drawEllipse(QPointF(0.76, 0.72), 0.14, 0.14);
          }}},
        {QStringLiteral("location"),
         {{QStringLiteral("find-location-symbolic")},
          [](QPainter& p) {
              QPolygonF arrow{{0.84, 0.16}, {0.14, 0.46}, {0.48, 0.52}, {0.54, 0.86}};
              p.drawPolygon(arrow);
          }}},
        {QStringLiteral("bell.badge"),
         {{QStringLiteral("preferences-system-notifications-symbolic")},
          [](QPainter& p) {
              QPainterPath bell;
              bell.moveTo(0.2, 0.72);
              bell.lineTo(0.28, 0.62);
              bell.lineTo(0.28, 0.42);
              bell.quadTo(0.28, 0.18, 0.5, 0.18);
              bell.quadTo(0.72, 0.18, 0.72, 0.42);
              bell.lineTo(0.72, 0.62);
              bell.lineTo(0.8, 0.72);
              bell.closeSubpath();
              p.drawPath(bell);
              p.drawLine(QPointF(0.42, 0.84), QPointF(0.58, 0.84));
              p.setBrush(p.pen().color());
              p.drawEllipse(QPointF(0.78, 0.2), 0.08, 0.08);
          }}},
        {QStringLiteral("checkmark.circle.fill"),
         {{QStringLiteral("emblem-ok-symbolic")},
          [](QPainter& p) {
              const QColor ink = p.pen().color();
              p.setPen(Qt::NoPen);
              p.setBrush(ink);
              p.drawEllipse(QPointF(0.5, 0.5), 0.42, 0.42);
              QPen tick(Qt::white, 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
              p.setPen(tick);
              p.setBrush(Qt::NoBrush);
              QPainterPath path;
              path.moveTo(0.3, 0.52);
              path.lineTo(0.45, 0.66);
              path.lineTo(0.7, 0.36);
              p.drawPath(path);
          }}},
        {QStringLiteral("icloud"),
         {{QStringLiteral("folder-remote-symbolic")},
          [](QPainter& p) {
              p.drawArc(QRectF(0.14, 0.3, 0.72, 0.5), 0, 180 * 16);
              p.drawLine(QPointF(0.14, 0.55), QPointF(0.86, 0.55));
          }}},
        {QStringLiteral("hand.tap"),
         {{QStringLiteral("input-touchpad-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.4, 0.3, 0.2, 0.56), 0.1, 0.1);
              p.drawArc(QRectF(0.3, 0.08, 0.4, 0.3), 0, 180 * 16);
          }}},
        {QStringLiteral("command"),
         {{QStringLiteral("input-keyboard-symbolic")},
          [](QPainter& p) {
              p.drawRect(QRectF(0.36, 0.36, 0.28, 0.28));
              for (const QPointF c : {QPointF(0.26, 0.26), QPointF(0.74, 0.26), QPointF(0.26, 0.74),
                                      QPointF(0.74, 0.74)})
                  p.drawEllipse(c, 0.1, 0.1);
          }}},
        {QStringLiteral("laptopcomputer"),
         {{QStringLiteral("computer-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.2, 0.22, 0.6, 0.42), 0.04, 0.04);
              p.drawLine(QPointF(0.08, 0.76), QPointF(0.92, 0.76));
          }}},
        {QStringLiteral("hand.draw"),
         {{QStringLiteral("input-touchpad-symbolic")},
          [](QPainter& p) {
              QPainterPath squiggle;
              squiggle.moveTo(0.12, 0.7);
              squiggle.cubicTo(0.3, 0.2, 0.5, 0.9, 0.88, 0.3);
              p.drawPath(squiggle);
          }}},
        {QStringLiteral("arrow.down.doc"),
         {{QStringLiteral("go-down-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.22, 0.1, 0.56, 0.8), 0.06, 0.06);
              p.drawLine(QPointF(0.5, 0.3), QPointF(0.5, 0.7));
              p.drawLine(QPointF(0.36, 0.56), QPointF(0.5, 0.7));
              p.drawLine(QPointF(0.64, 0.56), QPointF(0.5, 0.7));
          }}},
        {QStringLiteral("arrow.up.doc"),
         {{QStringLiteral("document-send-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.22, 0.1, 0.56, 0.8), 0.06, 0.06);
              p.drawLine(QPointF(0.5, 0.3), QPointF(0.5, 0.7));
              p.drawLine(QPointF(0.36, 0.44), QPointF(0.5, 0.3));
              p.drawLine(QPointF(0.64, 0.44), QPointF(0.5, 0.3));
          }}},
        {QStringLiteral("square.and.arrow.down"),
         {{QStringLiteral("document-save-symbolic")},
          [](QPainter& p) {
              p.drawRect(QRectF(0.18, 0.42, 0.64, 0.44));
              p.drawLine(QPointF(0.5, 0.1), QPointF(0.5, 0.62));
              p.drawLine(QPointF(0.36, 0.48), QPointF(0.5, 0.62));
              p.drawLine(QPointF(0.64, 0.48), QPointF(0.5, 0.62));
          }}},
        {QStringLiteral("square.and.pencil"),
         {{QStringLiteral("document-edit-symbolic")},
          [](QPainter& p) {
              p.drawRect(QRectF(0.14, 0.26, 0.6, 0.6));
              p.drawLine(QPointF(0.42, 0.58), QPointF(0.86, 0.14));
          }}},
        {QStringLiteral("music.note"),
         {{QStringLiteral("audio-x-generic-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.36, 0.74), 0.12, 0.1);
              p.drawLine(QPointF(0.48, 0.74), QPointF(0.48, 0.16));
              p.drawLine(QPointF(0.48, 0.16), QPointF(0.74, 0.28));
          }}},
        {QStringLiteral("square.fill.on.square.fill"),
         {{QStringLiteral("edit-copy-symbolic")},
          [](QPainter& p) {
              p.drawRect(QRectF(0.12, 0.12, 0.5, 0.5));
              p.setBrush(p.pen().color());
              p.drawRect(QRectF(0.38, 0.38, 0.5, 0.5));
          }}},
        {QStringLiteral("circle.lefthalf.filled"),
         {{QStringLiteral("weather-clear-night-symbolic")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.5), 0.36, 0.36);
              QPainterPath half;
              half.moveTo(0.5, 0.14);
              half.arcTo(QRectF(0.14, 0.14, 0.72, 0.72), 90, 180);
              half.closeSubpath();
              p.fillPath(half, p.pen().color());
          }}},
        {QStringLiteral("menubar.rectangle"),
         {{QStringLiteral("view-grid-symbolic")},
          [](QPainter& p) {
              p.drawRoundedRect(QRectF(0.1, 0.2, 0.8, 0.6), 0.08, 0.08);
              p.drawLine(QPointF(0.1, 0.36), QPointF(0.9, 0.36));
          }}},
        {QStringLiteral("tray.full"),
         {{QStringLiteral("folder-download-symbolic")},
          [](QPainter& p) {
              QPainterPath tray;
              tray.moveTo(0.12, 0.5);
              tray.lineTo(0.12, 0.82);
              tray.lineTo(0.88, 0.82);
              tray.lineTo(0.88, 0.5);
              p.drawPath(tray);
              p.drawLine(QPointF(0.3, 0.3), QPointF(0.7, 0.3));
              p.drawLine(QPointF(0.3, 0.44), QPointF(0.7, 0.44));
          }}},
    };
    return entries;
}

void drawPlaceholder(QPainter& p)
{
    p.drawRect(QRectF(0.25, 0.25, 0.5, 0.5));
}

} // namespace

QStringList Symbols::freedesktopNames(const QString& symbol)
{
    const auto it = table().find(symbol);
    return it == table().end() ? QStringList{} : it->second.freedesktop;
}

QStringList Symbols::knownSymbols()
{
    QStringList names;
    for (const auto& [name, entry] : table())
        names << name;
    return names;
}

QPixmap Symbols::drawn(const QString& symbol, QSize size, const QColor& color,
                       qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    if (size.isEmpty())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(size.width(), size.height());
    painter.translate((size.width() - side) / 2, (size.height() - side) / 2);
    painter.scale(side, side);
    // About the weight of a semibold glyph at the sizes the controls use.
    QPen pen(color, 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const auto it = table().find(symbol);
    if (it != table().end())
        it->second.glyph(painter);
    else
        drawPlaceholder(painter);
    return pixmap;
}

QPixmap symbolPixmap(const QString& symbol, QSize size, const QColor& color, qreal devicePixelRatio)
{
    const auto& service = installed().symbols;
    const QIcon icon = service ? service->themeIcon(symbol) : QIcon();
    if (icon.isNull())
        return Symbols::drawn(symbol, size, color, devicePixelRatio);
    QPixmap pixmap = icon.pixmap(size, devicePixelRatio);
    if (pixmap.isNull())
        return Symbols::drawn(symbol, size, color, devicePixelRatio);
    // Symbol icons are drawn in one colour: keep their coverage, replace the colour.
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(pixmap.deviceIndependentSize())), color);
    return pixmap;
}

} // namespace Platform
