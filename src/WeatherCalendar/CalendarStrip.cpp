#include "WeatherCalendar/CalendarStrip.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Look/FloatingHitRegion.h"
#include "Floating/Look/FloatingSurface.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "Floating/Pieces/FloatingCollectionLayout.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using CalendarKit::CalendarEvent;

namespace {
constexpr double cardHeight = 214;
constexpr double spacing = 12;
constexpr double inset = 14;
// Little room above and below: the month sits just under the city line and its agenda just
// under the month.
constexpr double verticalInset = 2;
} // namespace

CalendarStrip::Measures CalendarStrip::measures(Kind kind)
{
    return kind == Kind::month ? Measures{228, -60, 60} : Measures{252, -50, 50};
}

qint64 CalendarStrip::visibleCards(Kind kind, double maxLength, qint64 wanted)
{
    const double card = measures(kind).cardWidth;
    const qint64 fit = qint64(
        std::trunc((std::max(maxLength - 180 - 56 - 28, 112.0) + spacing) / (card + spacing)));
    return std::max<qint64>(1, std::min(wanted, fit));
}

IntRange CalendarStrip::window(Kind kind, double x, double w)
{
    const auto m = measures(kind);
    const double step = m.cardWidth + spacing;
    const qint64 first = qint64(std::floor((x + 1) / step));
    const qint64 last = qint64(std::floor((x + w - 2 * inset - 1) / step));
    const qint64 maxIndex = m.hi - m.lo;
    const qint64 lower = std::max<qint64>(0, std::min(maxIndex, first));
    const qint64 upper = std::max(lower, std::min(maxIndex, last));
    return {lower + m.lo, upper + m.lo};
}

qint64 CalendarStrip::pageTarget(Kind kind, const IntRange& window, int step, qint64 visible)
{
    const auto m = measures(kind);
    return std::min<qint64>(std::max<qint64>(window.lower + step * visible, m.lo),
                            std::max<qint64>(m.hi - visible + 1, m.lo));
}

qint64 CalendarStrip::selectedOffset(Kind kind, const WeatherCalendarState& state)
{
    const QTimeZone zone = state.zone();
    const QDate today = PanelCalendar::dateIn(state.today(), zone);
    const QDate selected = PanelCalendar::dateIn(state.selectedDate(), zone);
    if (kind == Kind::year)
        return selected.year() - today.year();
    return qint64(selected.year() - today.year()) * 12 + (selected.month() - today.month());
}

QDateTime CalendarStrip::monthStart(const WeatherCalendarState& state, int offset)
{
    const QTimeZone zone = state.zone();
    QDateTime start = PanelCalendar::startOfMonth(state.today(), zone);
    if (!start.isValid())
        start = state.today();
    const QDateTime moved =
        PanelCalendar::dayStart(PanelCalendar::dateIn(start, zone).addMonths(offset), zone);
    return moved.isValid() ? moved : start;
}

CalendarStrip::CalendarStrip(const PanelContext& context, Kind kind, QWidget* parent)
    : QWidget(parent), context_(context), kind_(kind)
{
    const auto m = measures(kind);
    back_ = new CarouselChevron(
        -1,
        kind == Kind::month ? QStringLiteral("Earlier months") : QStringLiteral("Earlier years"),
        [this] { page(-1); }, this);
    next_ = new CarouselChevron(
        1, kind == Kind::month ? QStringLiteral("Later months") : QStringLiteral("Later years"),
        [this] { page(1); }, this);
    carousel_ = new AnchoredCarousel(
        m.hi - m.lo + 1, m.cardWidth, cardHeight, spacing, inset,
        [this, m](int index, QWidget* holder) -> QWidget* {
            const int offset = index + m.lo;
            if (kind_ == Kind::year)
                return new MiniYearCard(context_, offset, holder);
            auto* card =
                new MiniMonthCard(context_, monthStart(*context_.state, offset),
                                  QStringLiteral("wc.mday.") + QString::number(offset), holder);
            floatingTestFrame(card, QStringLiteral("wc.month.") + QString::number(offset));
            return card;
        },
        this);
    carousel_->setVerticalInset(verticalInset);
    floatingScrollClip(carousel_);
    frameMarker_ = new QWidget(carousel_);
    frameMarker_->setAttribute(Qt::WA_TransparentForMouseEvents);
    floatingTestFrame(frameMarker_, QStringLiteral("wc.calendar.strip"));
    // The chevrons lie over the carousel's inset, where it draws beyond the cards.
    back_->raise();
    next_->raise();
    connect(carousel_, &AnchoredCarousel::scrolled, this,
            [this](double x, double w) { context_.state->setCalendarWindow(window(kind_, x, w)); });
    refresh_ = new Coalesced(this, [this] { refresh(); });
    connect(context_.state, &WeatherCalendarState::changed, refresh_, &Coalesced::request);
    connect(context_.calendar, &CalendarModel::changed, refresh_, &Coalesced::request);
    if (context_.layout)
        connect(context_.layout, &FloatingCollectionLayout::changed, refresh_, &Coalesced::request);
    refresh();
    lastScrollRequest_ = context_.state->scrollRequest();
    center(false);
}

void CalendarStrip::refresh()
{
    auto& state = *context_.state;
    const auto m = measures(kind_);
    const qint64 wanted = kind_ == Kind::month ? state.monthCount() : state.yearCount();
    const qint64 visible = visibleCards(kind_, context_.maxLength(), wanted);
    const bool countChanged = visible != visible_;
    visible_ = visible;
    const double length = m.cardWidth * double(visible) + spacing * double(visible - 1);
    const double height = cardHeight + 2 * verticalInset;
    carousel_->setFixedSize(int(length + 2 * inset), int(height));
    frameMarker_->setGeometry(int(inset), int(verticalInset), int(length), int(cardHeight));
    frameMarker_->raise();
    // The chevrons keep their distance from the cards, not from the carousel, whose inset
    // reaches under them.
    const double beside = back_->width() + CarouselChevron::gap;
    const int chevronY = int(std::lround((height - back_->height()) / 2));
    carousel_->move(int(beside - inset), 0);
    back_->move(0, chevronY);
    next_->move(int(beside + length + CarouselChevron::gap), chevronY);
    setFixedSize(int(2 * beside + length), int(height));
    carousel_->rebuildCards();
    const IntRange w = state.calendarWindow();
    back_->setDisabled(m.lo >= w.lower);
    next_->setDisabled(w.upper >= m.hi);
    if (state.scrollRequest() != lastScrollRequest_) {
        lastScrollRequest_ = state.scrollRequest();
        center(true);
    } else if (countChanged) {
        center(false);
    }
}

void CalendarStrip::page(int step)
{
    const auto m = measures(kind_);
    const qint64 target = pageTarget(kind_, context_.state->calendarWindow(), step, visible_);
    const double length = m.cardWidth * double(visible_) + spacing * double(visible_ - 1);
    const double anchorX = inset / std::max(length + 2 * inset - m.cardWidth, 1.0);
    carousel_->scrollTo(int(target - m.lo), anchorX, true);
}

void CalendarStrip::center(bool animated)
{
    const auto m = measures(kind_);
    const qint64 offset = selectedOffset(kind_, *context_.state);
    if (offset < m.lo || offset > m.hi)
        return;
    carousel_->revealLater(int(offset - m.lo), 0.5, animated);
}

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
        for (int d = 1; d <= length; ++d) {
            const QDateTime dayStart =
                PanelCalendar::dayStart(QDate(first.year(), first.month(), d), zone);
            if (!dayStart.isValid())
                continue;
            QDateTime dayEnd =
                PanelCalendar::dayStart(QDate(first.year(), first.month(), d).addDays(1), zone);
            if (!dayEnd.isValid())
                dayEnd = dayStart;
            // A zero-length event lies on its start's day, at midnight too.
            const bool zeroLength = event.start == event.end;
            if (event.start < dayEnd &&
                (event.end > dayStart || (zeroLength && event.start >= dayStart)))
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
    setFixedSize(228, int(cardHeight));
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
    if (selectedMonth) {
        QPalette p = title->palette();
        p.setColor(QPalette::WindowText, PanelStyle::accentText(this));
        title->setPalette(p);
    }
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
    setFixedSize(252, int(cardHeight));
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
    if (year == selectedYear) {
        QPalette p = title->palette();
        p.setColor(QPalette::WindowText, PanelStyle::accentText(this));
        title->setPalette(p);
    }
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

PickedMonthRow::PickedMonthRow(const PanelContext& context, const QDateTime& month, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* left = new QWidget(this);
    left->setFixedSize(80, 1);
    auto* right = new QWidget(this);
    right->setFixedSize(80, 1);
    auto* card = new MiniMonthCard(context, month, QStringLiteral("wc.pday"), this);
    floatingTestFrame(card, QStringLiteral("wc.pickedMonth"));
    row->addWidget(left);
    row->addWidget(card);
    row->addWidget(right);
}
