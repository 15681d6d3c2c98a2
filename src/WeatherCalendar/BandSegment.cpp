#include "WeatherCalendar/BandSegment.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/DailyStrip.h"
#include "WeatherCalendar/PaintedButton.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QPainter>

#include <cmath>

QString BandSegment::kindText(const BandEvent& band)
{
    const qint64 days = band.days.upper - band.days.lower + 1;
    if (band.event.isAllDay && days == 1)
        return QStringLiteral("All day");
    return QString::number(days) + (days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

QString BandSegment::helpText(const BandEvent& band, bool cutBefore, bool cutAfter)
{
    return band.event.title + QStringLiteral(" \u2014 ") +
           (band.event.isAllDay ? QStringLiteral("all day") : QStringLiteral("multiday")) +
           (cutBefore ? QStringLiteral(", began earlier") : QString()) +
           (cutAfter ? QStringLiteral(", continues") : QString());
}

BandSegment::BandSegment(const PanelContext& context, const BandEvent& band, qint64 offset,
                         QWidget* parent)
    : PaintedButton(QSize(1, 1), FloatingShape::rectangle(), {}, parent)
{
    const IntRange window = context.state->dailyWindow();
    const bool startsHere = offset == band.days.lower;
    const bool labelColumn = startsHere || offset == window.lower;
    const bool cutBefore = offset == window.lower && band.days.lower < window.lower;
    const bool cutAfter = offset == window.upper && offset < band.days.upper;
    const bool endsHere = offset == band.days.upper;
    const bool selected = context.state->selectedEventID() == band.event.id;
    // From the card's left edge to the next card's, so the pieces join into one bar.
    const double x0 = DailyStrip::columnInset;
    const double x1 =
        DailyStrip::columnInset + (endsHere ? DayStrip::columnWidth : DayStrip::pitch);
    setFixedSize(int(x1 - x0), int(DailyStrip::bandRowHeight));
    move(int(x0), 0);
    const QColor color = PanelStyle::calendarColor(band.event.calendarColorHex, this);
    const QString title = band.event.title;
    const QString kind = kindText(band);
    setPainter([=, this](QPainter& p, const QRectF& r, bool) {
        QPainterPath shape;
        const double left = startsHere ? 6 : 0;
        const double right = endsHere ? 6 : 0;
        shape.addRoundedRect(r, 0, 0);
        if (left > 0 || right > 0) {
            shape = QPainterPath();
            shape.moveTo(r.left() + left, r.top());
            shape.lineTo(r.right() - right, r.top());
            if (right > 0)
                shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + right));
            shape.lineTo(r.right(), r.bottom() - right);
            if (right > 0)
                shape.quadTo(r.bottomRight(), QPointF(r.right() - right, r.bottom()));
            shape.lineTo(r.left() + left, r.bottom());
            if (left > 0)
                shape.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - left));
            shape.lineTo(r.left(), r.top() + left);
            if (left > 0)
                shape.quadTo(r.topLeft(), QPointF(r.left() + left, r.top()));
            shape.closeSubpath();
        }
        const bool dark = PanelStyle::primary(this).lightness() > 128;
        p.fillPath(shape, PanelStyle::material(dark));
        QColor fill = color;
        fill.setAlphaF(selected ? 0.62 : 0.34);
        p.fillPath(shape, fill);
        p.setPen(PanelStyle::primary(this));
        if (labelColumn) {
            QRectF text = r.adjusted(6, 0, -6, 0);
            if (cutBefore) {
                const QPixmap glyph =
                    Platform::symbolPixmap(QStringLiteral("chevron.left"), QSize(8, 8),
                                           PanelStyle::primary(this), devicePixelRatioF());
                p.drawPixmap(QPointF(text.left(), text.center().y() - 4), glyph);
                text.setLeft(text.left() + 12);
            }
            const QFont titleFont = PanelStyle::font(10.5, QFont::DemiBold);
            const QFont kindFont = PanelStyle::font(9.5);
            const double kindWidth = QFontMetricsF(kindFont).horizontalAdvance(kind);
            const double titleWidth = std::max(0.0, text.width() - kindWidth - 4);
            p.setFont(titleFont);
            const QString shown =
                QFontMetricsF(titleFont).elidedText(title, Qt::ElideRight, titleWidth);
            p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, shown);
            const double used = QFontMetricsF(titleFont).horizontalAdvance(shown);
            if (used + 4 + kindWidth <= text.width()) {
                p.setFont(kindFont);
                p.setPen(PanelStyle::secondary(this));
                p.drawText(text.adjusted(used + 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                           kind);
            }
        }
        if (cutAfter) {
            const QPixmap glyph =
                Platform::symbolPixmap(QStringLiteral("chevron.right"), QSize(8, 8),
                                       PanelStyle::primary(this), devicePixelRatioF());
            p.drawPixmap(QPointF(r.right() - (endsHere ? 6 : 16) - 8, r.center().y() - 4), glyph);
        }
    });
    setToolTip(helpText(band, cutBefore, cutAfter));
    setAccessibleName(
        title + QStringLiteral(", ") +
        (band.event.isAllDay ? QStringLiteral("all day") : QStringLiteral("multiday event")));
    setAction([state = context.state, model = context.calendar, event = band.event] {
        WeatherCalendarState::edit(event, *model);
        Q_UNUSED(state);
    });
    floatingHitRegion(this, 6);
    floatingTestFrame(this, QStringLiteral("wc.band.") + band.event.id + QLatin1Char('.') +
                                QString::number(offset));
    if (cutBefore) {
        auto* probe = new QWidget(this);
        probe->setGeometry(0, 0, 1, 1);
        floatingTestFrame(probe, QStringLiteral("wc.cut.before.") + band.event.id);
    }
    if (cutAfter) {
        auto* probe = new QWidget(this);
        probe->setGeometry(width() - 1, 0, 1, 1);
        floatingTestFrame(probe, QStringLiteral("wc.cut.after.") + band.event.id);
    }
}
