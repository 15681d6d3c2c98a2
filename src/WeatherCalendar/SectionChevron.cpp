#include "WeatherCalendar/SectionChevron.h"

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

QString SectionChevron::symbol(bool shown, bool towardTop)
{
    return shown != towardTop ? QStringLiteral("chevron.down") : QStringLiteral("chevron.up");
}

QString SectionChevron::helpText(const QString& title, bool shown)
{
    return (shown ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + title.toLower();
}

QString SectionChevron::accessibleText(const QString& title, bool shown)
{
    return (shown ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + title;
}

SectionChevron::SectionChevron(const QString& title, bool shown, bool towardTop,
                               const QString& testName, std::function<void()> action,
                               QWidget* parent)
    : PaintedButton(QSize(int(std::ceil(QFontMetricsF(PanelStyle::font(10.5, QFont::DemiBold))
                                            .horizontalAdvance(title))) +
                              18 + 12,
                          22),
                    FloatingShape::capsule(), {}, parent)
{
    setToolTip(helpText(title, shown));
    setAccessibleName(accessibleText(title, shown));
    setAction(std::move(action));
    const QString glyph = symbol(shown, towardTop);
    setPainter([this, title, glyph](QPainter& p, const QRectF& r, bool hovering) {
        const QColor ink = floatingSecondaryForeground(this, hovering);
        const QRectF box = r.adjusted(9, 0, -9, 0);
        PanelStyle::drawSymbol(p, glyph, QRectF(box.left(), box.top(), 8, box.height()), 8, ink);
        p.setFont(PanelStyle::font(10.5, QFont::DemiBold));
        p.setPen(ink);
        p.drawText(box.adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    });
    floatingSurface(this, 11, 0.35);
    floatingTestFrame(this, testName);
}
