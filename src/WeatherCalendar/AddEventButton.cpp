#include "WeatherCalendar/AddEventButton.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/PaintedButton.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

AddEventButton::AddEventButton(const PanelContext& context, const QDateTime& day, QWidget* parent)
    : PaintedButton(QSize(int(std::ceil(QFontMetricsF(PanelStyle::font(10.5, QFont::DemiBold))
                                            .horizontalAdvance(QStringLiteral("New Event")))) +
                              18 + 14,
                          22),
                    FloatingShape::capsule(), {}, parent)
{
    setHelp(QStringLiteral("New Event"));
    setPainter([this](QPainter& p, const QRectF& r, bool hovering) {
        const QColor ink = floatingSecondaryForeground(this, hovering);
        PanelStyle::drawGlyph(p, QStringLiteral("plus"), QPointF(r.left() + 9 + 5, r.center().y()),
                              10, ink, devicePixelRatioF());
        p.setFont(PanelStyle::font(10.5, QFont::DemiBold));
        p.setPen(ink);
        p.drawText(r.adjusted(9 + 14, 0, -9, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("New Event"));
    });
    setAction([state = context.state, model = context.calendar, day] {
        EventEditor::shared().open(day, std::nullopt, state->zone(), *model);
    });
    floatingSurface(this, 11, 0.35);
    floatingTestFrame(this, QStringLiteral("wc.add"));
}
