#include "WeatherCalendar/CalendarStrip.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "WeatherCalendar/CarouselChevron.h"
#include "WeatherCalendar/Coalesced.h"
#include "WeatherCalendar/MiniMonthCard.h"
#include "WeatherCalendar/MiniYearCard.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {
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
