#include "WeatherCalendar/MiniYearCard.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "WeatherCalendar/CalendarStrip.h"
#include "WeatherCalendar/PaintedButton.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

int MiniYearCard::eventDayCount(const WeatherCalendarState& state, CalendarModel& model,
                                const QDateTime& monthDate)
{
    const QTimeZone zone = state.zone();
    const QDate month = PanelCalendar::dateIn(monthDate, zone);
    const qint64 firstOffset = state.dayOffset(monthDate);
    QSet<int> days;
    const WeatherCalendarState::DayRuler ruler = state.dayRuler();
    for (const auto& event : model.eventsInMonth(monthDate, zone)) {
        if (event.isAllDay) {
            // By its own calendar date: the first day of it within this month.
            const IntRange range = ruler.range(event);
            const qint64 day = std::max(range.lower, firstOffset) - firstOffset + 1;
            if (day >= 1 && day <= month.daysInMonth() && range.upper >= firstOffset)
                days.insert(int(day));
            continue;
        }
        const QDateTime from = std::max(event.start, monthDate);
        const QDate d = PanelCalendar::dateIn(from, zone);
        if (d.year() == month.year() && d.month() == month.month())
            days.insert(d.day());
    }
    return int(days.size());
}

namespace {
class MonthButton final : public PaintedButton {
public:
    MonthButton(const PanelContext& context, const QDateTime& monthDate, int count, bool picked,
                bool current, QWidget* parent)
        : PaintedButton(QSize(70, 38), FloatingShape::rectangle(), {}, parent)
    {
        const QString name = wcText(monthDate, "MMM");
        const QString days = count < 1 ? QStringLiteral(" ")
                                       : QString::number(count) + QStringLiteral(" day") +
                                             (count == 1 ? QString() : QStringLiteral("s"));
        setPainter([=, this](QPainter& p, const QRectF& r, bool) {
            PanelStyle::paintDayMarks(p, r, 9, picked, current, this);
            QColor ink = picked ? PanelStyle::onAccent(this) : PanelStyle::primary(this);
            p.setPen(ink);
            p.setFont(PanelStyle::font(13, QFont::Medium));
            p.drawText(QRectF(r.left(), r.top() + 3, r.width(), 17), Qt::AlignCenter, name);
            ink.setAlphaF(0.7);
            p.setPen(ink);
            p.setFont(PanelStyle::font(9));
            p.drawText(QRectF(r.left(), r.top() + 21, r.width(), 12), Qt::AlignCenter, days);
        });
        setHelp(QStringLiteral("Show ") + wcText(monthDate, "yMMMM") + QStringLiteral("'s days"));
        setAction([state = context.state, monthDate] { state->pickMonth(monthDate); });
    }
};
} // namespace

MiniYearCard::MiniYearCard(const PanelContext& context, int offset, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(252, int(CalendarStrip::cardHeight));
    auto& state = *context.state;
    const QTimeZone zone = state.zone();
    const QDate today = PanelCalendar::dateIn(state.today(), zone);
    const int year = today.year() + offset;
    const int selectedYear = PanelCalendar::dateIn(state.selectedDate(), zone).year();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    auto* title =
        PanelStyle::label(QString::number(year), PanelStyle::font(15, QFont::DemiBold, true), this);
    if (year == selectedYear)
        PanelStyle::followInk(title, PanelStyle::accentText);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    const std::optional<QDate> picked =
        state.pickedMonth() ? std::optional(PanelCalendar::dateIn(*state.pickedMonth(), zone))
                            : std::nullopt;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int m = 3 * r + c + 1;
            QDateTime monthDate = PanelCalendar::dayStart(QDate(year, m, 1), zone);
            if (!monthDate.isValid())
                monthDate = state.today();
            const QDate d = PanelCalendar::dateIn(monthDate, zone);
            const bool current = d.year() == today.year() && d.month() == today.month();
            const bool isPicked =
                picked && picked->year() == d.year() && picked->month() == d.month();
            auto* button = new MonthButton(context, monthDate,
                                           eventDayCount(state, *context.calendar, monthDate),
                                           isPicked, current, this);
            floatingTestFrame(button, QStringLiteral("wc.ymonth.") + QString::number(offset) +
                                          QLatin1Char('.') + QString::number(m));
            grid->addWidget(button, r, c);
        }
    }
    column->addLayout(grid);
    column->addStretch(1);
    floatingSurface(this, 20, 0.5);
    floatingTestFrame(this, QStringLiteral("wc.year.") + QString::number(offset));
}
