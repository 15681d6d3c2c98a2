#include "WeatherCalendar/DailyStrip.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/BandSegment.h"
#include "WeatherCalendar/CarouselChevron.h"
#include "WeatherCalendar/Coalesced.h"
#include "WeatherCalendar/DailyCard.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QPainter>

#include <cmath>

using CalendarKit::CalendarEvent;

namespace {
constexpr double cardTop = 6;
constexpr int columnCount = DayStrip::lastOffset - DayStrip::firstOffset + 1;

double bandBlockHeight(qsizetype lanes)
{
    return double(lanes) * (DailyStrip::bandRowHeight + DailyStrip::bandGap);
}

// A day column: the card and the band rows, the card's rings drawn around it.
class DailyColumn final : public QWidget {
public:
    DailyColumn(const PanelContext& context, qint64 offset, const BandLanes& lanes, bool top,
                QWidget* parent)
        : QWidget(parent), context_(context)
    {
        const double bands = bandBlockHeight(lanes.size());
        const double cardY = top ? cardTop : cardTop + bands;
        card_ = new DailyCard(context, offset, this);
        card_->move(int(DailyStrip::columnInset), int(cardY));
        const double firstRow =
            top ? cardTop + DayStrip::cardHeight + DailyStrip::bandGap : cardTop;
        for (qsizetype lane = 0; lane < lanes.size(); ++lane) {
            for (const BandEvent& band : lanes.at(lane)) {
                if (!band.days.contains(offset))
                    continue;
                auto* segment = new BandSegment(context, band, offset, this);
                segment->move(segment->x(),
                              int(firstRow + double(lane) * (DailyStrip::bandRowHeight +
                                                             DailyStrip::bandGap)));
                break;
            }
        }
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto& state = *context_.state;
        const bool selected = card_->isSelectedDay();
        const bool today = card_->property("isToday").toBool();
        const double width = selected ? 2.5 : (today ? 1 : 0);
        if (width <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(PanelStyle::accent(this), width));
        p.setBrush(Qt::NoBrush);
        const QRectF ring = QRectF(card_->geometry()).adjusted(-3.5, -3.5, 3.5, 3.5);
        p.drawPath(continuousRoundedRect(ring, 21.5));
        Q_UNUSED(state);
    }

private:
    PanelContext context_;
    DailyCard* card_;
};
} // namespace

DailyStrip::DailyStrip(const PanelContext& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    back_ = new CarouselChevron(
        -1, QStringLiteral("Earlier days"), [this] { page(-1); }, this);
    next_ = new CarouselChevron(
        1, QStringLiteral("Later days"), [this] { page(1); }, this);
    carousel_ = new AnchoredCarousel(
        columnCount, DayStrip::pitch, DayStrip::cardHeight + 2 * cardTop, 0,
        DayStrip::inset - DailyStrip::columnInset,
        [this](int index, QWidget* holder) -> QWidget* {
            return new DailyColumn(context_, index + DayStrip::firstOffset, lanes_, context_.top(),
                                   holder);
        },
        this);
    // A bar that goes on to the next day reaches that day's card, past the end of its column.
    carousel_->setCardOverhang(DailyStrip::columnInset);
    carousel_->setVerticalInset(DayStrip::verticalInset - cardTop);
    floatingScrollClip(carousel_);
    frameMarker_ = new QWidget(carousel_);
    frameMarker_->setAttribute(Qt::WA_TransparentForMouseEvents);
    floatingTestFrame(frameMarker_, QStringLiteral("wc.daily.strip"));
    // The chevrons lie over the carousel's inset, where it draws beyond the cards.
    back_->raise();
    next_->raise();
    connect(carousel_, &AnchoredCarousel::scrolled, this,
            [this](double x, double w) { context_.state->setDailyWindow(DayStrip::window(x, w)); });
    refresh_ = new Coalesced(this, [this] { refresh(); });
    connect(context_.state, &WeatherCalendarState::changed, refresh_, &Coalesced::request);
    connect(context_.calendar, &CalendarModel::changed, refresh_, &Coalesced::request);
    connect(context_.weather, &WeatherModel::changed, refresh_, &Coalesced::request);
    if (context_.layout)
        connect(context_.layout, &FloatingCollectionLayout::changed, refresh_, &Coalesced::request);
    refresh();
    lastScrollRequest_ = context_.state->scrollRequest();
    reveal(false);
}

void DailyStrip::relayout()
{
    const double length = DayStrip::length(visible_);
    const double bands = bandBlockHeight(lanes_.size());
    const double height = DayStrip::cardHeight + bands + 2 * DayStrip::verticalInset;
    carousel_->setFixedSize(int(length + 2 * DayStrip::inset), int(height));
    carousel_->setCardHeight(DayStrip::cardHeight + bands + 2 * cardTop);
    frameMarker_->setGeometry(int(DayStrip::inset), int(DayStrip::verticalInset), int(length),
                              int(DayStrip::cardHeight + bands));
    frameMarker_->raise();
    // The chevrons keep their distance from the cards, not from the carousel, whose inset
    // reaches under them; they centre on the cards, not on the cards with the bands.
    const double beside = back_->width() + CarouselChevron::gap;
    const double cardsTop = DayStrip::verticalInset + (context_.top() ? 0 : bands);
    const int chevronY =
        int(std::lround(cardsTop + DayStrip::cardHeight / 2 - back_->height() / 2.0));
    carousel_->move(int(beside - DayStrip::inset), 0);
    back_->move(0, chevronY);
    next_->move(int(beside + length + CarouselChevron::gap), chevronY);
    setFixedSize(int(2 * beside + length), int(height));
}

void DailyStrip::refresh()
{
    auto& state = *context_.state;
    const qint64 visible = DayStrip::visibleColumns(context_.maxLength(), state.dailyCount());
    BandLanes lanes = DayStrip::bandLanes(state, *context_.calendar);
    const bool countChanged = visible != visible_;
    visible_ = visible;
    lanes_ = std::move(lanes);
    relayout();
    carousel_->rebuildCards();
    const IntRange window = state.dailyWindow();
    back_->setDisabled(window.lower <= DayStrip::firstOffset);
    next_->setDisabled(window.upper >= DayStrip::lastOffset);
    if (state.scrollRequest() != lastScrollRequest_) {
        lastScrollRequest_ = state.scrollRequest();
        reveal(true);
    } else if (countChanged) {
        reveal(false);
    }
}

double DailyStrip::offsetFor(qint64 target) const
{
    const double length = DayStrip::length(visible_);
    return AnchoredCarousel::anchoredOffset(
        int(target - DayStrip::firstOffset), DayStrip::anchor(length), DayStrip::columnWidth,
        DayStrip::pitch, DayStrip::inset, length + 2 * DayStrip::inset, columnCount);
}

void DailyStrip::page(int step)
{
    const qint64 target = DayStrip::pageTarget(context_.state->dailyWindow(), step, visible_);
    carousel_->scrollToOffset(offsetFor(target), true);
}

void DailyStrip::reveal(bool animated)
{
    carousel_->revealOffsetLater(
        [this] {
            const qint64 d = context_.state->dayOffset(context_.state->selectedDate());
            return offsetFor(DayStrip::revealTarget(d, visible_));
        },
        animated);
}
