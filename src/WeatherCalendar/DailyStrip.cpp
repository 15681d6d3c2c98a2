#include "WeatherCalendar/DailyStrip.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Look/FloatingHitRegion.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "Floating/Pieces/FloatingCollectionLayout.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QPainter>

#include <cmath>

using CalendarKit::CalendarEvent;

namespace {
constexpr double columnInset = 6; // the card's place in its 124-point column
constexpr double cardTop = 6;
constexpr int columnCount = DayStrip::lastOffset - DayStrip::firstOffset + 1;

double bandBlockHeight(qsizetype lanes)
{
    return double(lanes) * (DailyStrip::bandRowHeight + DailyStrip::bandGap);
}

bool isLongEvent(const CalendarEvent& e)
{
    return e.isAllDay || e.start.secsTo(e.end) >= 86400;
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
        card_->move(int(columnInset), int(cardY));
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
        DayStrip::inset - columnInset,
        [this](int index, QWidget* holder) -> QWidget* {
            return new DailyColumn(context_, index + DayStrip::firstOffset, lanes_, context_.top(),
                                   holder);
        },
        this);
    // A bar that goes on to the next day reaches that day's card, past the end of its column.
    carousel_->setCardOverhang(columnInset);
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

QString DailyCard::label(const QDateTime& date, bool isToday,
                         const std::optional<WeatherForecastKit::DailyForecastDay>& day,
                         WeatherForecastKit::TemperatureUnit unit, int events)
{
    QStringList parts;
    parts << (isToday ? QStringLiteral("Today") : wcText(date, "yMMMMEEEEd"));
    if (!day) {
        parts << QStringLiteral("no forecast available");
    } else {
        parts << day->conditionDescription.value_or(QString());
        parts << QStringLiteral("high ") +
                     WeatherForecastKit::TemperatureUnits::text(unit, day->highCelsius) +
                     QStringLiteral(", low ") +
                     WeatherForecastKit::TemperatureUnits::text(unit, day->lowCelsius);
    }
    parts << QString::number(events) + QStringLiteral(" appointment") +
                 (events == 1 ? QString() : QStringLiteral("s"));
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

DailyCard::DailyCard(const PanelContext& context, qint64 offset, QWidget* parent)
    : PaintedButton(QSize(112, 156), FloatingShape::roundedRect(18), {}, parent), context_(context),
      offset_(offset)
{
    auto& state = *context_.state;
    const QTimeZone zone = state.zone();
    date_ = PanelCalendar::addDays(state.today(), offset, zone);
    if (!date_.isValid())
        date_ = state.today();
    forecast_ = WeatherCalendarForecast::forecastDay(*context_.weather, date_, zone);
    for (const auto& e : state.dayEvents(date_, *context_.calendar)) {
        if (!isLongEvent(e))
            ++timedEvents_;
    }
    selected_ =
        PanelCalendar::dateIn(date_, zone) == PanelCalendar::dateIn(state.selectedDate(), zone);
    setProperty("isToday", offset == 0);
    setToolTip(!selected_            ? QStringLiteral("Show this day")
               : state.detailsOpen() ? QStringLiteral("Hide the hours and agenda (\u2191)")
                                     : QStringLiteral("Show the hours and agenda (\u2193)"));
    setAccessibleName(label(date_, offset == 0, forecast_, context_.weather->unit(), timedEvents_));
    setAction([s = context_.state, d = date_] { s->tapDay(d); });
    setPainter([this](QPainter& p, const QRectF& r, bool) { paintFace(p, r); });
    const double hours = double(date_.toSecsSinceEpoch()) / 3600.0;
    sceneCard(this, {.symbolName = forecast_ ? forecast_->symbolName : QString(),
                     .unit = 30,
                     .size = QSizeF(112, 156),
                     .focus = QRectF(32, 62, 48, 36),
                     .cornerRadius = 18,
                     .animated = selected_ && state.panelOnScreen(),
                     .seed = std::fmod(hours, 97) * 1.37,
                     .unavailable = !forecast_,
                     .content = [this](QPainter& p, const QRectF& r) { paintFace(p, r); }});
    if (!forecast_) {
        auto* marker = new QWidget(this);
        marker->setGeometry(rect());
        marker->setAttribute(Qt::WA_TransparentForMouseEvents);
        floatingTestFrame(marker, QStringLiteral("wc.unavailable.day.") + QString::number(offset));
    }
    floatingTestFrame(this, QStringLiteral("wc.day.") + QString::number(offset));
}

void DailyCard::paintFace(QPainter& p, const QRectF& r)
{
    const bool today = offset_ == 0;
    const bool hasWeather = forecast_ && !forecast_->symbolName.isEmpty();
    const QColor over = QColor(255, 255, 255);
    const QColor secondary = hasWeather ? QColor(255, 255, 255, 200) : PanelStyle::secondary(this);
    const QRectF box = r.adjusted(8, 0, -8, 0);
    struct Line {
        QString text;
        QFont font;
        QColor color;
        double height;
    };
    QList<Line> lines;
    const QString weekday =
        today ? QStringLiteral("Today") : wcText(date_, ChronoKit::Skeleton::shortWeekday);
    lines << Line{weekday.toUpper(), PanelStyle::font(12, today ? QFont::Bold : QFont::DemiBold),
                  hasWeather ? over
                             : (today ? PanelStyle::accentText(this) : PanelStyle::secondary(this)),
                  15};
    lines << Line{wcText(date_, "MMMd"),
                  PanelStyle::font(11, today ? QFont::Bold : QFont::DemiBold), secondary, 14};
    double total = 0;
    for (const auto& l : lines)
        total += l.height + 3;
    const double slot = 36;
    if (forecast_)
        total += slot + 3 + 18 + 3 + (forecast_->conditionDescription ? 14 + 3 : 0);
    else
        total += 40 + 3 + 28 + 3;
    total += 7;
    double y = r.center().y() - total / 2;
    auto draw = [&](const QString& text, const QFont& font, const QColor& color, double height,
                    int flags = Qt::AlignHCenter | Qt::AlignVCenter) {
        p.setFont(font);
        p.setPen(color);
        const QFontMetricsF metrics(font);
        p.drawText(QRectF(box.left(), y, box.width(), height), flags,
                   metrics.elidedText(text, Qt::ElideRight, box.width()));
        y += height + 3;
    };
    for (const auto& l : lines)
        draw(l.text, l.font, l.color, l.height);
    if (forecast_) {
        const QRectF slotRect(r.center().x() - 24, y, 48, slot);
        setCardSceneFocus(this, slotRect);
        const QString symbol = forecast_->symbolName.isEmpty() ? QString() : forecast_->symbolName;
        const QColor ink = forecast_->symbolName.isEmpty() ? PanelStyle::tertiary(this) : over;
        if (symbol.isEmpty()) {
            paintSlotPlaceholder(p, slotRect.center(), 36 * 0.7, ink);
        } else {
            const QPixmap glyph =
                Platform::symbolPixmap(symbol, QSize(30, 30), ink, devicePixelRatioF());
            p.drawPixmap(QPointF(slotRect.center().x() - 15, slotRect.center().y() - 15), glyph);
        }
        y += slot + 3;
        const auto unit = context_.weather->unit();
        draw(WeatherForecastKit::TemperatureUnits::text(unit, forecast_->highCelsius) +
                 QStringLiteral(" / ") +
                 WeatherForecastKit::TemperatureUnits::text(unit, forecast_->lowCelsius),
             PanelStyle::font(14, QFont::DemiBold, true),
             hasWeather ? over : PanelStyle::primary(this), 18);
        if (forecast_->conditionDescription)
            draw(*forecast_->conditionDescription, PanelStyle::font(11), secondary, 14);
    } else {
        draw(wcText(date_, "d"), PanelStyle::font(34, today ? QFont::Bold : QFont::DemiBold, true),
             PanelStyle::primary(this), 40);
        p.setFont(PanelStyle::font(11));
        p.setPen(PanelStyle::secondary(this));
        p.drawText(QRectF(box.left(), y, box.width(), 28), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("No forecast available"));
        y += 28 + 3;
    }
    const int dots = std::min(timedEvents_, 3);
    if (dots > 0) {
        p.setPen(Qt::NoPen);
        QColor dot = hasWeather ? over : PanelStyle::primary(this);
        dot.setAlphaF(0.85);
        p.setBrush(dot);
        const double rowWidth = dots * 5 + (dots - 1) * 3;
        for (int i = 0; i < dots; ++i)
            p.drawEllipse(QRectF(r.center().x() - rowWidth / 2 + i * 8, y + 1, 5, 5));
    }
}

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
    const double x0 = columnInset;
    const double x1 = columnInset + (endsHere ? DayStrip::columnWidth : DayStrip::pitch);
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
        p.fillPath(shape, dark ? QColor(60, 60, 64, 200) : QColor(245, 245, 247, 210));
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
