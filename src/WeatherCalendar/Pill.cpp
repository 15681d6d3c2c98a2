#include "WeatherCalendar/Pill.h"

#include "CalendarKit/CalendarColor.h"
#include "Floating/Look/AlphaBlur.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherSceneBackground.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

Pill::Pill(const QString& help, bool selected, const QString& testName, QSize size,
           std::function<void()> action, const QString& text, QWidget* parent)
    : PaintedButton(size, FloatingShape::capsule(), {}, parent), selected_(selected), text_(text)
{
    setHelp(help);
    setAction(std::move(action));
    setPainter([this](QPainter& p, const QRectF& r, bool hovering) {
        if (selected_) {
            QColor fill = PanelStyle::accent(this);
            fill.setAlphaF(0.9);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        }
        QFont f = PanelStyle::font(11, QFont::DemiBold, true);
        const QRectF box = r.adjusted(4, 0, -4, 0);
        QFontMetricsF metrics(f);
        if (metrics.horizontalAdvance(text_) > box.width())
            f.setPixelSize(
                std::max(1, int(f.pixelSize() *
                                std::max(0.8, box.width() / metrics.horizontalAdvance(text_)))));
        p.setFont(f);
        p.setPen(selected_ ? PanelStyle::onAccent(this)
                           : (hovering ? PanelStyle::primary(this) : PanelStyle::secondary(this)));
        p.drawText(box, Qt::AlignCenter, text_);
    });
    floatingSurface(this, size.height() * 0.5, 0.3);
    floatingTestFrame(this, testName);
}

void Pill::setSelected(bool selected)
{
    selected_ = selected;
    update();
}

void Pill::setText(const QString& text)
{
    text_ = text;
    update();
}
