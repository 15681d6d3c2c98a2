#include "WeatherCalendar/MiniMonthCard.h"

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
#include <limits>

int MiniMonthCard::leadingCells(const QDate& first, Qt::DayOfWeek firstWeekday)
{
    return (first.dayOfWeek() - int(firstWeekday) + 7) % 7;
}

QSet<int> MiniMonthCard::eventDays(const WeatherCalendarState& state, CalendarModel& model,
                                   const QDateTime& month)
{
    const QTimeZone zone = state.zone();
    const QDate first = PanelCalendar::dateIn(month, zone);
    QSet<int> days;
    if (!first.isValid())
        return days;
    const int length = first.daysInMonth();
    const qint64 firstOffset =
        state.dayOffset(PanelCalendar::dayStart(QDate(first.year(), first.month(), 1), zone));
    const WeatherCalendarState::DayRuler ruler = state.dayRuler();
    // Each day's bounds once, in ms, rather than worked out in the zone again for every event:
    // a month of a few hundred events asked for thousands of them.
    struct Bounds {
        bool valid = false;
        qint64 start = 0;
        qint64 end = 0;
    };
    QList<Bounds> bounds(length + 1);
    for (int d = 1; d <= length; ++d) {
        const QDateTime dayStart =
            PanelCalendar::dayStart(QDate(first.year(), first.month(), d), zone);
        if (!dayStart.isValid())
            continue;
        const QDateTime dayEnd =
            PanelCalendar::dayStart(QDate(first.year(), first.month(), d).addDays(1), zone);
        bounds[d] = {true, dayStart.toMSecsSinceEpoch(),
                     dayEnd.isValid() ? dayEnd.toMSecsSinceEpoch() : dayStart.toMSecsSinceEpoch()};
    }
    // An instant that cannot be placed orders before every other, as it compares.
    const auto ms = [](const QDateTime& instant) {
        return instant.isValid() ? instant.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    for (const auto& event : model.eventsInMonth(month, zone)) {
        if (event.isAllDay) {
            // By its calendar dates, whatever the zone.
            const IntRange range = ruler.range(event);
            for (qint64 d = range.lower; d <= range.upper; ++d) {
                const qint64 day = d - firstOffset + 1;
                if (day >= 1 && day <= length)
                    days.insert(int(day));
            }
            continue;
        }
        const qint64 start = ms(event.start);
        const qint64 end = ms(event.end);
        // A zero-length event lies on its start's day, at midnight too.
        const bool zeroLength = event.start == event.end;
        for (int d = 1; d <= length; ++d) {
            const Bounds& b = bounds[d];
            if (b.valid && start < b.end && (end > b.start || (zeroLength && start >= b.start)))
                days.insert(d);
        }
    }
    return days;
}

namespace {
// One day of a month card.
class DayButton final : public PaintedButton {
public:
    DayButton(const PanelContext& context, const QDateTime& date, int day, bool hasEvents,
              bool selected, bool today, QWidget* parent)
        : PaintedButton(QSize(28, 24), FloatingShape::rectangle(), {}, parent)
    {
        setPainter([=, this](QPainter& p, const QRectF& r, bool) {
            PanelStyle::paintDayMarks(p, r, 7, selected, today, this);
            const QColor ink = selected ? PanelStyle::onAccent(this) : PanelStyle::primary(this);
            p.setFont(PanelStyle::font(12, QFont::Normal, true));
            p.setPen(ink);
            p.drawText(QRectF(r.left(), r.top() + 2, r.width(), 16), Qt::AlignCenter,
                       QString::number(day));
            if (hasEvents) {
                QColor dot = ink;
                dot.setAlphaF(0.8);
                p.setPen(Qt::NoPen);
                p.setBrush(dot);
                p.drawEllipse(QRectF(r.center().x() - 1.5, r.bottom() - 5, 3, 3));
            }
        });
        setAccessibleName(wcText(date, "yMMMMEEEEd"));
        setAction([state = context.state, date] { state->pickDate(date); });
    }
};
} // namespace

MiniMonthCard::MiniMonthCard(const PanelContext& context, const QDateTime& month,
                             const QString& testPrefix, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(228, int(CalendarStrip::cardHeight));
    auto& state = *context.state;
    const QTimeZone zone = state.zone();
    const QDate first = PanelCalendar::dateIn(month, zone);
    const int length = first.isValid() ? first.daysInMonth() : 30;
    const QDate selected = PanelCalendar::dateIn(state.selectedDate(), zone);
    const QDate today = PanelCalendar::dateIn(state.today(), zone);
    const Qt::DayOfWeek firstWeekday = QLocale().firstDayOfWeek();
    const int leading = first.isValid() ? leadingCells(first, firstWeekday) : 0;
    const QSet<int> marked = eventDays(state, *context.calendar, month);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);
    const bool selectedMonth = selected.year() == first.year() && selected.month() == first.month();
    auto* title =
        PanelStyle::label(wcText(month, "yMMMM"), PanelStyle::font(13, QFont::DemiBold), this);
    if (selectedMonth)
        PanelStyle::followInk(title, PanelStyle::accentText);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    const QLocale locale;
    for (int c = 0; c < 7; ++c) {
        const int weekday = (int(firstWeekday) - 1 + c) % 7 + 1;
        auto* letter = PanelStyle::label(locale.standaloneDayName(weekday, QLocale::NarrowFormat),
                                         PanelStyle::font(11, QFont::DemiBold), this, true);
        letter->setFixedWidth(28);
        letter->setAlignment(Qt::AlignCenter);
        grid->addWidget(letter, 0, c);
    }
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            const int day = 7 * r + c - leading + 1;
            QDateTime date;
            if (day >= 1 && day <= length && first.isValid())
                date = PanelCalendar::dayStart(QDate(first.year(), first.month(), day), zone);
            if (!date.isValid()) {
                auto* blank = new QWidget(this);
                blank->setFixedSize(28, 24);
                grid->addWidget(blank, r + 1, c);
                continue;
            }
            const QDate d = PanelCalendar::dateIn(date, zone);
            auto* button = new DayButton(context, date, day, marked.contains(day), d == selected,
                                         d == today, this);
            floatingTestFrame(button, testPrefix + QLatin1Char('.') + QString::number(day));
            grid->addWidget(button, r + 1, c);
        }
    }
    column->addLayout(grid);
    column->addStretch(1);
    floatingSurface(this, 20, 0.5);
}
