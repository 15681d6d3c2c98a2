#include "WeatherCalendar/Timeline.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "Floating/Pieces/MessageCard.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/AgendaHeader.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/PaintedButton.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/SceneCard.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using CalendarKit::CalendarEvent;

namespace {
// The forecast card of one hour.
class HourCard final : public QWidget {
public:
    HourCard(const QDateTime& start, const QString& label,
             const std::optional<WeatherForecastKit::HourlyForecastHour>& forecast,
             WeatherForecastKit::TemperatureUnit unit, QWidget* parent)
        : QWidget(parent), label_(label), forecast_(forecast), unit_(unit)
    {
        setFixedSize(int(TimelineLayout::columnWidth), int(TimelineLayout::hourCardHeight));
        const double hours = double(start.toSecsSinceEpoch()) / 3600.0;
        sceneCard(this, {.symbolName = forecast ? forecast->symbolName : QString(),
                         .unit = 22,
                         .size = QSizeF(92, 122),
                         .focus = QRectF(28, 30, 36, 28),
                         .cornerRadius = 14,
                         .animated = false,
                         .seed = std::fmod(hours, 97) * 1.37,
                         .unavailable = !forecast,
                         .content = [this](QPainter& p, const QRectF& r) { paintFace(p, r); }});
        setAccessibleName(forecast ? label + QStringLiteral(", ") +
                                         WeatherForecastKit::TemperatureUnits::text(
                                             unit, forecast->temperatureCelsius) +
                                         QStringLiteral(", ") + forecast->conditionDescription
                                   : label + QStringLiteral(", no forecast available"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintCardBackground(this, p);
        if (cardPaintsContent(this))
            paintFace(p, QRectF(rect()));
    }

private:
    void paintFace(QPainter& p, const QRectF& r)
    {
        const bool scene = forecast_ && !forecast_->symbolName.isEmpty();
        const QColor primary = scene ? QColor(Qt::white) : PanelStyle::primary(this);
        const QColor secondary = scene ? QColor(255, 255, 255, 200) : PanelStyle::secondary(this);
        const QRectF box = r.adjusted(4, 6, -4, -6);
        p.setFont(PanelStyle::font(12, QFont::DemiBold, true));
        p.setPen(secondary);
        p.drawText(QRectF(box.left(), box.top(), box.width(), 15), Qt::AlignCenter, label_);
        if (!forecast_) {
            p.setFont(PanelStyle::font(11));
            p.drawText(box.adjusted(0, 19, 0, 0), Qt::AlignCenter | Qt::TextWordWrap,
                       QStringLiteral("No forecast available"));
            return;
        }
        double y = box.top() + 19;
        setCardSceneFocus(this, QRectF(box.center().x() - 18, y, 36, 28));
        if (forecast_->symbolName.isEmpty())
            paintSlotPlaceholder(p, QPointF(box.center().x(), y + 14), 28 * 0.7,
                                 PanelStyle::tertiary(this));
        else
            PanelStyle::drawGlyph(p, forecast_->symbolName, QPointF(box.center().x(), y + 14), 24,
                                  primary, devicePixelRatioF());
        y += 32;
        p.setFont(PanelStyle::font(15, QFont::DemiBold, true));
        p.setPen(primary);
        p.drawText(
            QRectF(box.left(), y, box.width(), 19), Qt::AlignCenter,
            WeatherForecastKit::TemperatureUnits::text(unit_, forecast_->temperatureCelsius));
        y += 22;
        if (forecast_->precipitationChance > 0) {
            // A drop and the chance, centred together.
            p.setFont(PanelStyle::font(11));
            p.setPen(secondary);
            const QString chance =
                QString::number(std::lround(forecast_->precipitationChance * 100)) +
                QLatin1Char('%');
            const double textWidth = QFontMetricsF(p.font()).horizontalAdvance(chance);
            const double drop = 10;
            const double left = box.center().x() - (drop + 3 + textWidth) / 2;
            PanelStyle::drawGlyph(p, QStringLiteral("drop.fill"), QPointF(left + drop / 2, y + 6.5),
                                  int(drop), secondary, devicePixelRatioF());
            p.drawText(QRectF(left + drop + 3, y, textWidth + 1, 13),
                       Qt::AlignVCenter | Qt::AlignLeft, chance);
            y += 15;
        }
        p.setFont(PanelStyle::font(9));
        p.setPen(secondary);
        p.drawText(QRectF(box.left(), y, box.width(), box.bottom() - y),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   forecast_->conditionDescription);
    }

    QString label_;
    std::optional<WeatherForecastKit::HourlyForecastHour> forecast_;
    WeatherForecastKit::TemperatureUnit unit_;
};

// One event's piece in an hour column ("wc.seg.<id>.<slot id>"). Its title block is drawn by
// the timeline's title layer, above every column.
class EventSegment final : public PaintedButton {
public:
    EventSegment(const PanelContext& context, const CalendarEvent& event,
                 const QDateTime& hourStart, qint64 column, const QDateTime& windowStart,
                 const QDateTime& windowEnd, bool lastColumn, QWidget* parent)
        : PaintedButton(QSize(1, 1), FloatingShape::roundedRect(8), {}, parent),
          s_(TimelineLayout::segment(event, hourStart, column, windowStart, windowEnd, lastColumn,
                                     context.state->timelineWindow())),
          id_(event.id), title_(event.title),
          time_(EventChipTest::timeText(event.start) + QStringLiteral("–") +
                EventChipTest::timeText(event.end)),
          duration_(EventChipTest::durationText(event))
    {
        const auto& s = s_;
        const double width = std::max(s.width, 6.0);
        setFixedSize(int(std::ceil(width)), int(TimelineLayout::laneHeight));
        move(int(std::lround(s.x0)), 0);
        const bool selected = context.state->selectedEventID() == event.id;
        const QColor color = PanelStyle::calendarColor(event.calendarColorHex, this);
        setPainter([=, this](QPainter& p, const QRectF& r, bool) {
            const double left = s.startsHere ? 8 : 0;
            const double right = s.endsHere ? 8 : 0;
            QPainterPath shape;
            shape.addRoundedRect(r, std::max(left, right), std::max(left, right));
            if (left == 0 || right == 0) {
                // Square the corners of the side that runs on.
                QPainterPath square;
                if (left == 0)
                    square.addRect(QRectF(r.left(), r.top(), r.width() / 2, r.height()));
                if (right == 0)
                    square.addRect(QRectF(r.center().x(), r.top(), r.width() / 2, r.height()));
                shape = shape.united(square);
            }
            const bool dark = PanelStyle::primary(this).lightness() > 128;
            p.fillPath(shape, PanelStyle::material(dark));
            QColor fill = color;
            fill.setAlphaF(selected ? 0.5 : 0.24);
            p.fillPath(shape, fill);
            if (s.startsHere) {
                p.save();
                p.setClipPath(shape);
                p.fillRect(QRectF(r.left(), r.top(), 4, r.height()), color);
                p.restore();
            }
            if (s.cutAfter)
                PanelStyle::drawGlyph(
                    p, QStringLiteral("chevron.right"),
                    QPointF(r.right() - ((s.endsHere || lastColumn) ? 5 : 11) - 4, r.top() + 10), 8,
                    PanelStyle::primary(this), devicePixelRatioF());
        });
        setToolTip(title_ + QStringLiteral(" \u2014 ") + time_ +
                   QStringLiteral(" · click to edit"));
        setAccessibleName(title_ + QStringLiteral(", ") + EventChipTest::timeText(event.start) +
                          (duration_ ? QStringLiteral(", ") + *duration_ : QString()));
        setAccessibleDescription(QStringLiteral("Edit"));
        setAction([model = context.calendar, event] { WeatherCalendarState::edit(event, *model); });
        floatingHitRegion(this, 8);
        floatingTestFrame(this, QStringLiteral("wc.seg.") + event.id + QLatin1Char('.') +
                                    WeatherCalendarState::slotID(hourStart));
        if (s.cutBefore) {
            auto* probe = new QWidget(this);
            probe->setGeometry(0, 0, 1, 1);
            floatingTestFrame(probe, QStringLiteral("wc.cut.before.") + event.id);
        }
        if (s.cutAfter) {
            auto* probe = new QWidget(this);
            probe->setGeometry(width - 1 > 0 ? int(width) - 1 : 0, 0, 1, 1);
            floatingTestFrame(probe, QStringLiteral("wc.cut.after.") + event.id);
        }
    }

    // The title block at the segment's top-leading corner, `at` being the segment's rectangle
    // in the painter's space: as wide as the title may run (over the rest of the hours in view,
    // up to the event's drawn end), not the segment. What it drew goes to `shown`.
    void paintTitle(QPainter& p, const QRectF& at, Timeline::ShownTitle* shown) const
    {
        if (!s_.showsTitle || s_.labelWidth < 36)
            return;
        const double lead = s_.startsHere ? 8 : 5;
        QRectF block(at.left() + lead, at.top() + 5, s_.labelWidth - lead, at.height() - 5);
        const QColor ink = PanelStyle::primary(this);
        if (s_.cutBefore) {
            PanelStyle::drawGlyph(p, QStringLiteral("chevron.left"),
                                  QPointF(block.left() + 4, block.top() + 7), 8, ink,
                                  devicePixelRatioF());
            block.setLeft(block.left() + 12);
        }
        p.setPen(ink);
        const QFont font = PanelStyle::font(10.5, QFont::Medium);
        const double lineHeight = QFontMetricsF(font).lineSpacing();
        // The bar is as tall for a short event as for a long one: its title takes every line
        // the bar holds below the top padding, and the time row gives way before the title is
        // cut (the time is in the bar's position, its help and what a screen reader says).
        const int width = int(block.width());
        // A title's word is cut with an ellipsis rather than split over lines.
        constexpr auto titleBreaks = MessageCard::Breaks::betweenWords;
        const auto linesIn = [&](double height) {
            return std::max(1, int(std::floor(height / lineHeight)));
        };
        // Whether the title shows whole on `count` lines (wrapped on one more, it needs no more).
        const auto wholeIn = [&](int count) {
            return MessageCard::wrappedLines(title_, font, width, count + 1, titleBreaks).size() <=
                   count;
        };
        const double timeRow = 13;
        const int belowTime = linesIn(block.height() - timeRow);
        const bool withTime = s_.labelWidth >= 80 && wholeIn(belowTime);
        const QStringList title = MessageCard::wrappedLines(
            title_, font, width, withTime ? belowTime : linesIn(block.height()), titleBreaks);
        QStringList lines;
        if (withTime) {
            // The time range, then its duration in the quieter ink, cut at the tail as one line.
            const QFont rangeFont = PanelStyle::font(9.5, QFont::DemiBold, true);
            const QString range =
                QFontMetricsF(rangeFont).elidedText(time_, Qt::ElideRight, block.width());
            p.setFont(rangeFont);
            p.drawText(QRectF(block.left(), block.top(), block.width(), 12),
                       Qt::AlignLeft | Qt::AlignVCenter, range);
            QString line = range;
            const double rest =
                block.width() - QFontMetricsF(rangeFont).horizontalAdvance(range) - 4;
            if (duration_ && rest > 0) {
                const QFont durationFont = PanelStyle::font(9);
                const QString text =
                    QFontMetricsF(durationFont).elidedText(*duration_, Qt::ElideRight, rest);
                p.setFont(durationFont);
                p.setPen(PanelStyle::secondary(this));
                p.drawText(QRectF(block.right() - rest, block.top(), rest, 12),
                           Qt::AlignLeft | Qt::AlignVCenter, text);
                p.setPen(ink);
                if (!text.isEmpty())
                    line += QLatin1Char(' ') + text;
            }
            lines << line;
            block.setTop(block.top() + timeRow);
        }
        p.setFont(font);
        p.drawText(block, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   title.join(QLatin1Char('\n')));
        if (shown) {
            lines << title;
            *shown = {id_, block, lines};
        }
    }

private:
    TimelineLayout::Segment s_;
    QString id_;
    QString title_;
    QString time_;
    std::optional<QString> duration_;
};

// Over every column of the timeline: the event titles, so that an earlier column's title can
// run on over the following hours of its lane, which the later columns would otherwise cover
// or cut off. Clicks go through to the segments.
class TitleLayer final : public QWidget {
public:
    TitleLayer(QWidget* carousel, QRectF frame) : QWidget(carousel), frame_(frame)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(carousel->rect());
    }

    QList<Timeline::ShownTitle> paintTitles(QPainter& p) const
    {
        QList<Timeline::ShownTitle> shown;
        // The titles end with the timeline's frame, as the hours in view do.
        p.setClipRect(frame_);
        const QWidget* carousel = parentWidget();
        for (QWidget* child : carousel->findChildren<QWidget*>()) {
            const auto* segment = dynamic_cast<const EventSegment*>(child);
            if (!segment || !segment->isVisibleTo(carousel))
                continue;
            Timeline::ShownTitle title;
            segment->paintTitle(
                p, QRectF(QPointF(segment->mapTo(carousel, QPoint(0, 0))), segment->size()),
                &title);
            if (!title.eventID.isEmpty())
                shown << title;
        }
        return shown;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintTitles(p);
    }

private:
    QRectF frame_;
};
} // namespace

Timeline::Timeline(const PanelContext& context, QList<QDateTime> hours, QList<CalendarEvent> events,
                   double width, bool dayHasHours, bool top, QWidget* parent)
    : QWidget(parent), context_(context), hours_(std::move(hours)),
      lanes_(WeatherCalendarState::lanes(events)), width_(width), dayHasHours_(dayHasHours),
      top_(top)
{
    auto& state = *context_.state;
    const bool showsAgenda = state.agendaShown() && context_.calendar->accessGranted();
    const double lanesHeight = showsAgenda && !lanes_.isEmpty()
                                   ? double(lanes_.size()) * TimelineLayout::laneHeight +
                                         double(lanes_.size() - 1) * TimelineLayout::laneGap
                                   : 0;
    const double hourRow = !state.hourlyShown() ? 0
                           : dayHasHours        ? TimelineLayout::hourCardHeight
                                                : TimelineLayout::labelRowHeight;
    const double contentHeight = lanesHeight + hourRow + TimelineLayout::rowGap;
    const QDateTime windowStart = hours_.isEmpty() ? state.selectedDate() : hours_.first();
    const QDateTime windowEnd =
        (hours_.isEmpty() ? state.selectedDate() : hours_.last()).addSecs(3600);
    const QTimeZone zone = state.zone();
    setFixedSize(int(width + 2 * TimelineLayout::inset),
                 int(contentHeight + 2 * TimelineLayout::verticalInset));

    const qsizetype count = hours_.size();
    carousel_ = new AnchoredCarousel(
        int(count), TimelineLayout::pitch, contentHeight, 0, TimelineLayout::inset,
        [=, this](int index, QWidget* holder) -> QWidget* {
            auto* column = new QWidget(holder);
            column->setAttribute(Qt::WA_TranslucentBackground);
            const QDateTime start = hours_.at(index);
            const std::optional<QDateTime> previous =
                index > 0 ? std::optional(hours_.at(index - 1)) : std::nullopt;
            const QString label = WeatherCalendarState::hourLabel(start, previous, zone);
            const bool last = index == count - 1;
            const double hourY = top_ ? 0 : lanesHeight + TimelineLayout::rowGap;
            const double laneY = top_ ? hourRow + TimelineLayout::rowGap : 0;
            if (context_.state->hourlyShown()) {
                if (dayHasHours_) {
                    auto* card = new HourCard(
                        start, label,
                        WeatherCalendarForecast::forecastHour(*context_.weather, start),
                        context_.weather->unit(), column);
                    card->move(0, int(hourY));
                } else {
                    auto* plain = new PaintedButton(
                        QSize(int(TimelineLayout::columnWidth),
                              int(TimelineLayout::labelRowHeight)),
                        FloatingShape::roundedRect(10),
                        [label, column](QPainter& p, const QRectF& r, bool) {
                            p.setFont(PanelStyle::font(12, QFont::DemiBold, true));
                            p.setPen(PanelStyle::secondary(column));
                            p.drawText(r, Qt::AlignCenter, label);
                        },
                        column);
                    plain->setAttribute(Qt::WA_TransparentForMouseEvents);
                    plain->move(0, int(hourY));
                    unavailableCard(plain, 10);
                    floatingTestFrame(plain, QStringLiteral("wc.unavailable.hour.") +
                                                 QString::number(index));
                }
            }
            if (showsAgenda) {
                for (qsizetype lane = 0; lane < lanes_.size(); ++lane) {
                    for (const auto& event : lanes_.at(lane)) {
                        if (!TimelineLayout::touches(event, start))
                            continue;
                        auto* segment = new EventSegment(context_, event, start, index, windowStart,
                                                         windowEnd, last, column);
                        segment->move(segment->x(),
                                      int(laneY + double(lane) * (TimelineLayout::laneHeight +
                                                                  TimelineLayout::laneGap)));
                    }
                }
            }
            // The hour's frame is its 92-point card, not the column with the gap after it.
            auto* slotFrame = new QWidget(column);
            slotFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
            slotFrame->setGeometry(0, 0, int(TimelineLayout::columnWidth), int(contentHeight));
            floatingTestFrame(slotFrame,
                              QStringLiteral("wc.slot.") + WeatherCalendarState::slotID(start));
            return column;
        },
        this);
    carousel_->setGeometry(rect());
    carousel_->setVerticalInset(TimelineLayout::verticalInset);
    carousel_->setAlignBottom(!top_);
    floatingScrollClip(carousel_);
    titles_ = new TitleLayer(carousel_, QRectF(TimelineLayout::inset, 0, width, height()));
    titles_->setObjectName(QStringLiteral("titles"));
    auto* marker = new QWidget(this);
    marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    marker->setGeometry(int(TimelineLayout::inset), int(TimelineLayout::verticalInset), int(width),
                        int(contentHeight));
    floatingTestFrame(marker, QStringLiteral("wc.timeline"));
    connect(carousel_, &AnchoredCarousel::scrolled, this, [this, count](double x, double w) {
        context_.state->setTimelineWindow(TimelineLayout::window(x, w, count));
        titles_->update();
    });

    auto* header = new AgendaHeader(context_, int(lanes_.isEmpty() ? 0 : [&] {
        int n = 0;
        for (const auto& lane : lanes_)
            n += int(lane.size());
        return n;
    }()), top_, this);
    header->setFixedWidth(int(width));
    header->adjustSize();
    const double headerY =
        top_ ? TimelineLayout::verticalInset + hourRow + 3
             : TimelineLayout::verticalInset + contentHeight - hourRow - 3 - header->height();
    header->move(int(TimelineLayout::inset), int(headerY));
    header->raise();

    // Opens at the hour that fits the day; later pages follow the state's requests.
    if (const auto opening =
            WeatherCalendarState::openingHour(hours_, zone, WeatherCalendarState::now()))
        carousel_->revealOffsetLater(
            [this, hour = *opening] {
                const int index = int(hours_.indexOf(hour));
                return AnchoredCarousel::anchoredOffset(
                    std::max(index, 0), TimelineLayout::anchor(width_), TimelineLayout::columnWidth,
                    TimelineLayout::pitch, TimelineLayout::inset,
                    width_ + 2 * TimelineLayout::inset, int(hours_.size()));
            },
            false);
    setProperty("tick", state.timelineScrollTick());
    setProperty("window", QVariant::fromValue(QPoint(int(state.timelineWindow().lower),
                                                     int(state.timelineWindow().upper))));
    connect(context_.state, &WeatherCalendarState::changed, this, [this] {
        const auto& s = *context_.state;
        // The cut marks and title blocks follow the columns in view.
        const QPoint window(int(s.timelineWindow().lower), int(s.timelineWindow().upper));
        if (property("window").toPoint() != window) {
            setProperty("window", window);
            carousel_->rebuildCards();
            titles_->update();
        }
        if (property("tick").toLongLong() == s.timelineScrollTick())
            return;
        setProperty("tick", s.timelineScrollTick());
        if (s.timelineScrollTarget())
            scrollToHour(*s.timelineScrollTarget(), s.timelineScrollAnimated());
    });
}

QList<Timeline::ShownTitle> Timeline::shownTitlesForTesting() const
{
    QImage scratch(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scratch);
    return static_cast<TitleLayer*>(titles_)->paintTitles(p);
}

void Timeline::scrollToHour(const QDateTime& hour, bool animated)
{
    const int index = int(TimelineLayout::slotHolding(hours_, hour));
    if (index < 0)
        return;
    carousel_->scrollToOffset(
        AnchoredCarousel::anchoredOffset(index, TimelineLayout::anchor(width_),
                                         TimelineLayout::columnWidth, TimelineLayout::pitch,
                                         TimelineLayout::inset, width_ + 2 * TimelineLayout::inset,
                                         int(hours_.size())),
        animated);
}
