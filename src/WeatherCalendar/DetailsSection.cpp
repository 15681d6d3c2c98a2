#include "WeatherCalendar/DetailsSection.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Look/FloatingControl.h"
#include "Floating/Look/FloatingHitRegion.h"
#include "Floating/Look/FloatingSurface.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "Floating/Pieces/FloatingCollectionLayout.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/PanelCalendar.h"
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

using CalendarKit::CalendarEvent;

namespace {
bool isTimedEvent(const CalendarEvent& e)
{
    return !e.isAllDay && e.start.secsTo(e.end) < 86400;
}

void drawGlyph(QPainter& p, const QString& symbol, const QPointF& centre, int size,
               const QColor& color, qreal dpr)
{
    const QPixmap glyph = Platform::symbolPixmap(symbol, QSize(size, size), color, dpr);
    p.drawPixmap(QPointF(centre.x() - size / 2.0, centre.y() - size / 2.0), glyph);
}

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
            drawGlyph(p, forecast_->symbolName, QPointF(box.center().x(), y + 14), 24, primary,
                      devicePixelRatioF());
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
            drawGlyph(p, QStringLiteral("drop.fill"), QPointF(left + drop / 2, y + 6.5), int(drop),
                      secondary, devicePixelRatioF());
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

// One event's piece in an hour column ("wc.seg.<id>.<slot id>").
class EventSegment final : public PaintedButton {
public:
    EventSegment(const PanelContext& context, const CalendarEvent& event,
                 const QDateTime& hourStart, qint64 column, const QDateTime& windowStart,
                 const QDateTime& windowEnd, bool lastColumn, QWidget* parent)
        : PaintedButton(QSize(1, 1), FloatingShape::roundedRect(8), {}, parent)
    {
        const auto s = TimelineLayout::segment(event, hourStart, column, windowStart, windowEnd,
                                               lastColumn, context.state->timelineWindow());
        const double width = std::max(s.width, 6.0);
        setFixedSize(int(std::ceil(width)), int(TimelineLayout::laneHeight));
        move(int(std::lround(s.x0)), 0);
        const bool selected = context.state->selectedEventID() == event.id;
        const QColor color = PanelStyle::calendarColor(event.calendarColorHex, this);
        const QString time = EventChipTest::timeText(event.start) + QStringLiteral("–") +
                             EventChipTest::timeText(event.end);
        const auto duration = EventChipTest::durationText(event);
        const QString title = event.title;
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
            p.fillPath(shape, dark ? QColor(60, 60, 64, 200) : QColor(245, 245, 247, 210));
            QColor fill = color;
            fill.setAlphaF(selected ? 0.5 : 0.24);
            p.fillPath(shape, fill);
            if (s.startsHere) {
                p.save();
                p.setClipPath(shape);
                p.fillRect(QRectF(r.left(), r.top(), 4, r.height()), color);
                p.restore();
            }
            if (s.showsTitle && s.labelWidth >= 36) {
                QRectF block(r.left() + (s.startsHere ? 8 : 5), r.top() + 5,
                             std::min(s.labelWidth, r.width()) - (s.startsHere ? 8 : 5),
                             r.height() - 5);
                if (s.cutBefore) {
                    drawGlyph(p, QStringLiteral("chevron.left"),
                              QPointF(block.left() + 4, block.top() + 7), 8,
                              PanelStyle::primary(this), devicePixelRatioF());
                    block.setLeft(block.left() + 12);
                }
                p.setPen(PanelStyle::primary(this));
                if (s.labelWidth >= 80) {
                    p.setFont(PanelStyle::font(9.5, QFont::DemiBold, true));
                    QString line = time;
                    if (duration)
                        line += QStringLiteral("  ") + *duration;
                    p.drawText(
                        QRectF(block.left(), block.top(), block.width(), 12),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetricsF(p.font()).elidedText(line, Qt::ElideRight, block.width()));
                    block.setTop(block.top() + 13);
                }
                p.setFont(PanelStyle::font(10.5, QFont::Medium));
                const QFontMetricsF metrics(p.font());
                p.drawText(
                    block,
                    Qt::AlignLeft | Qt::AlignTop | (s.labelWidth >= 80 ? Qt::TextWordWrap : 0),
                    s.labelWidth >= 80 ? title
                                       : metrics.elidedText(title, Qt::ElideRight, block.width()));
            }
            if (s.cutAfter)
                drawGlyph(
                    p, QStringLiteral("chevron.right"),
                    QPointF(r.right() - ((s.endsHere || lastColumn) ? 5 : 11) - 4, r.top() + 10), 8,
                    PanelStyle::primary(this), devicePixelRatioF());
        });
        setToolTip(title + QStringLiteral(" \u2014 ") + time + QStringLiteral(" · click to edit"));
        setAccessibleName(title + QStringLiteral(", ") + EventChipTest::timeText(event.start) +
                          (duration ? QStringLiteral(", ") + *duration : QString()));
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
};
} // namespace

DetailsSection::DetailsSection(const PanelContext& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    refresh_ = new Coalesced(this, [this] { refresh(); });
    // The selected day, the flags, the selection and the zone; the window the timeline reports
    // as it scrolls only touches its own pieces.
    connect(context_.state, &WeatherCalendarState::changed, this, [this] {
        const auto& st = *context_.state;
        const QString stamp =
            QStringList{st.selectedDate().toString(Qt::ISODateWithMs),
                        QString::number(st.hourlyShown()), QString::number(st.agendaShown()),
                        st.selectedEventID().value_or(QString()), QString::fromUtf8(st.zone().id())}
                .join(QLatin1Char('|'));
        if (stamp_ != stamp) {
            stamp_ = stamp;
            refresh_->request();
        }
    });
    connect(context_.calendar, &CalendarModel::changed, refresh_, &Coalesced::request);
    connect(context_.weather, &WeatherModel::changed, refresh_, &Coalesced::request);
    refresh();
}

void DetailsSection::refresh()
{
    auto& state = *context_.state;
    // The timeline keeps its scroll position across a rebuild of the same day.
    double keptOffset = -1;
    QDateTime keptDay;
    if (content_) {
        if (auto* old = content_->findChild<Timeline*>()) {
            keptOffset = old->carousel()->offset();
            keptDay = old->property("day").toDateTime();
        }
        layout()->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    const bool top = context_.top();
    const QList<QDateTime> hours =
        state.slotStarts(state.selectedDate(), WeatherCalendarState::now());
    QList<CalendarEvent> events;
    if (context_.calendar->accessGranted()) {
        for (const auto& e : state.dayEvents(state.selectedDate(), *context_.calendar)) {
            if (isTimedEvent(e))
                events << e;
        }
    }
    const qint64 visible = TimelineLayout::visibleColumns(context_.maxLength(), hours.size());
    const double timelineWidth = TimelineLayout::width(visible);
    const double headerWidth = std::max(timelineWidth, 320.0);
    bool dayHasHours = false;
    for (const auto& hour : hours) {
        if (WeatherCalendarForecast::forecastHour(*context_.weather, hour)) {
            dayHasHours = true;
            break;
        }
    }

    auto* header = new QWidget(content_);
    header->setFixedWidth(int(headerWidth));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    WeatherCalendarState* s = &state;
    row->addWidget(new SectionChevron(
        QStringLiteral("Hours"), state.hourlyShown(), top, QStringLiteral("wc.toggle.hourly"),
        [s] { s->setHourlyShown(!s->hourlyShown()); }, header));
    auto* chip = PanelStyle::label(state.zoneLabel(), PanelStyle::font(10.5), header, true);
    chip->setContentsMargins(8, 0, 8, 0);
    chip->setFixedHeight(22);
    chip->setToolTip(QStringLiteral("Hours and appointment times are shown in this time zone"));
    floatingSurface(chip, 11, 0.35);
    floatingTestFrame(chip, QStringLiteral("wc.zoneLabel"));
    row->addWidget(chip);
    if (state.hourlyShown() && !dayHasHours)
        row->addWidget(PanelStyle::label(QStringLiteral("No hourly forecast for this day"),
                                         PanelStyle::font(10.5), header, true));
    row->addStretch(1);
    if ((state.hourlyShown() || state.agendaShown()) && hours.size() > 8) {
        const IntRange window = state.timelineWindow();
        const qsizetype count = hours.size();
        auto* back = new PageButton(
            QStringLiteral("chevron.left"), QStringLiteral("Earlier hours"),
            QStringLiteral("wc.hours.back"), window.lower < 1,
            [s, hours] { s->pageTimeline(-1, hours); }, header);
        auto* next = new PageButton(
            QStringLiteral("chevron.right"), QStringLiteral("Later hours"),
            QStringLiteral("wc.hours.next"), window.upper >= count - 1,
            [s, hours] { s->pageTimeline(1, hours); }, header);
        connect(s, &WeatherCalendarState::changed, back, [s, back, next, count] {
            back->setEnabled(s->timelineWindow().lower >= 1);
            next->setEnabled(s->timelineWindow().upper < count - 1);
        });
        row->addWidget(back);
        row->addWidget(next);
    }
    floatingTestFrame(header, QStringLiteral("wc.header.hours"));

    auto* timeline =
        new Timeline(context_, hours, events, timelineWidth, dayHasHours, top, content_);
    timeline->setProperty("day", state.selectedDate());
    if (top) {
        column->addWidget(header, 0, Qt::AlignHCenter);
        column->addWidget(timeline, 0, Qt::AlignHCenter);
    } else {
        column->addWidget(timeline, 0, Qt::AlignHCenter);
        column->addWidget(header, 0, Qt::AlignHCenter);
    }
    header->raise();
    layout()->addWidget(content_);
    if (keptOffset >= 0 && keptDay == state.selectedDate()) {
        // The new row's own opening reveal is still queued: the kept offset replaces it, or a
        // click that only selects an appointment would page the hours back to their start.
        timeline->carousel()->setOffset(keptOffset);
        timeline->carousel()->revealOffsetLater([keptOffset] { return keptOffset; }, false);
    }
}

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
    auto* marker = new QWidget(this);
    marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    marker->setGeometry(int(TimelineLayout::inset), int(TimelineLayout::verticalInset), int(width),
                        int(contentHeight));
    floatingTestFrame(marker, QStringLiteral("wc.timeline"));
    connect(carousel_, &AnchoredCarousel::scrolled, this, [this, count](double x, double w) {
        context_.state->setTimelineWindow(TimelineLayout::window(x, w, count));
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
        }
        if (property("tick").toLongLong() == s.timelineScrollTick())
            return;
        setProperty("tick", s.timelineScrollTick());
        if (s.timelineScrollTarget())
            scrollToHour(*s.timelineScrollTarget(), s.timelineScrollAnimated());
    });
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

QString AgendaHeader::countText(int count)
{
    if (count == 0)
        return QStringLiteral("No appointments");
    return QString::number(count) + QStringLiteral(" appointment") +
           (count == 1 ? QString() : QStringLiteral("s"));
}

namespace {
QWidget* accessPrompt(const PanelContext& context, QWidget* parent)
{
    auto* prompt = new QWidget(parent);
    auto* row = new QHBoxLayout(prompt);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    prompt->setFixedHeight(22);
    row->addWidget(PanelStyle::label(QStringLiteral("Calendar access is off"),
                                     PanelStyle::font(10.5), prompt, true));
    auto* allow = new QPushButton(QStringLiteral("Allow"), prompt);
    allow->setFlat(true);
    allow->setFont(PanelStyle::font(10.5));
    CalendarModel* model = context.calendar;
    QObject::connect(allow, &QPushButton::clicked, allow,
                     [model] { model->requestAccessIfNeeded(); });
    row->addWidget(allow);
    floatingSurface(prompt, 11, 0.35);
    floatingTestFrame(prompt, QStringLiteral("wc.calendarAccess"));
    return prompt;
}
} // namespace

AgendaHeader::AgendaHeader(const PanelContext& context, int count, bool top, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    WeatherCalendarState* s = context.state;
    row->addWidget(new SectionChevron(
        QStringLiteral("Agenda"), s->agendaShown(), top, QStringLiteral("wc.toggle.agenda"),
        [s] { s->setAgendaShown(!s->agendaShown()); }, this));
    const bool access = context.calendar->accessGranted();
    if (!access)
        row->addWidget(accessPrompt(context, this));
    else if (s->agendaShown())
        row->addWidget(PanelStyle::label(countText(count), PanelStyle::font(10.5), this, true));
    row->addStretch(1);
    if (access)
        row->addWidget(new AddEventButton(context, s->selectedDate(), this));
    floatingTestFrame(this, QStringLiteral("wc.header.agenda"));
}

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
        drawGlyph(p, QStringLiteral("plus"), QPointF(r.left() + 9 + 5, r.center().y()), 10, ink,
                  devicePixelRatioF());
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

QString AgendaList::kindText(const CalendarEvent& event, const WeatherCalendarState& state)
{
    // By its dates: one day is "All day" also on a day of 23 or 25 hours.
    const IntRange days = state.dayRange(event);
    return event.isAllDay && days.lower == days.upper ? QStringLiteral("All day")
                                                      : QStringLiteral("Multiday");
}

QString AgendaList::countLine(int events, const QString& zoneLabel)
{
    const QString count = events == 0 ? QStringLiteral("Nothing scheduled")
                                      : QString::number(events) + QStringLiteral(" event") +
                                            (events == 1 ? QString() : QStringLiteral("s"));
    return count + QStringLiteral(" \u00b7 ") + zoneLabel;
}

namespace {
// A card of a timed event in the agenda strip.
class AgendaListCard final : public PaintedButton {
public:
    AgendaListCard(const PanelContext& context, const CalendarEvent& event, QWidget* parent)
        : PaintedButton(QSize(170, 46), FloatingShape::roundedRect(10), {}, parent)
    {
        const bool selected = context.state->selectedEventID() == event.id;
        const QColor color = PanelStyle::calendarColor(event.calendarColorHex, this);
        QString time = EventChipTest::timeText(event.start) + QStringLiteral("\u2013") +
                       EventChipTest::timeText(event.end);
        if (const auto duration = EventChipTest::durationText(event))
            time += QStringLiteral(" \u00b7 ") + *duration;
        const QString title = event.title;
        setPainter([=, this](QPainter& p, const QRectF& r, bool) {
            const QPainterPath shape = continuousRoundedRect(r, 10);
            const bool dark = PanelStyle::primary(this).lightness() > 128;
            p.fillPath(shape, dark ? QColor(60, 60, 64, 220) : QColor(250, 250, 252, 230));
            const QRectF box = r.adjusted(6, 6, -6, -6);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawRoundedRect(QRectF(box.left(), box.top(), 3, box.height()), 1.5, 1.5);
            const QRectF text = box.adjusted(9, 0, 0, 0);
            p.setFont(PanelStyle::font(9.5, QFont::DemiBold, true));
            p.setPen(PanelStyle::secondary(this));
            p.drawText(QRectF(text.left(), text.top(), text.width(), 12),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(p.font()).elidedText(time, Qt::ElideRight, text.width()));
            p.setFont(PanelStyle::font(11, QFont::Medium));
            p.setPen(PanelStyle::primary(this));
            p.drawText(text.adjusted(0, 13, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       title);
            if (selected) {
                p.setPen(QPen(PanelStyle::accent(this), 2));
                p.setBrush(Qt::NoBrush);
                p.drawPath(continuousRoundedRect(r.adjusted(1, 1, -1, -1), 9));
            }
        });
        setAccessibleName(title + QStringLiteral(", ") + EventChipTest::timeText(event.start));
        setAction([model = context.calendar, event] { WeatherCalendarState::edit(event, *model); });
        floatingTestFrame(this, QStringLiteral("wc.list.") + event.id);
    }
};

// An all-day or multi-day event of the agenda strip.
class AllDayChip final : public PaintedButton {
public:
    AllDayChip(const PanelContext& context, const CalendarEvent& event, QWidget* parent)
        : PaintedButton(QSize(chipWidth(event, *context.state), 30), FloatingShape::capsule(), {},
                        parent)
    {
        const bool selected = context.state->selectedEventID() == event.id;
        const QColor color = PanelStyle::calendarColor(event.calendarColorHex, this);
        const QString title = event.title;
        const QString kind = AgendaList::kindText(event, *context.state);
        setPainter([=, this](QPainter& p, const QRectF& r, bool) {
            QColor fill = color;
            fill.setAlphaF(selected ? 0.4 : 0.2);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
            p.setBrush(color);
            p.drawEllipse(QRectF(r.left() + 10, r.center().y() - 3.5, 7, 7));
            p.setFont(PanelStyle::font(13));
            p.setPen(PanelStyle::primary(this));
            const double titleWidth = QFontMetricsF(p.font()).horizontalAdvance(title);
            p.drawText(QRectF(r.left() + 22, r.top(), titleWidth + 1, r.height()), Qt::AlignVCenter,
                       title);
            p.setFont(PanelStyle::font(11));
            p.setPen(PanelStyle::secondary(this));
            p.drawText(QRectF(r.left() + 22 + titleWidth + 5, r.top(), r.width(), r.height()),
                       Qt::AlignVCenter, kind);
        });
        setToolTip(title);
        setAccessibleName(title + QStringLiteral(", ") + kind);
        setAction([model = context.calendar, event] { WeatherCalendarState::edit(event, *model); });
        floatingTestFrame(this, QStringLiteral("wc.list.") + event.id);
    }
    static int chipWidth(const CalendarEvent& event, const WeatherCalendarState& state)
    {
        const double title =
            std::min(QFontMetricsF(PanelStyle::font(13)).horizontalAdvance(event.title), 220.0);
        const double kind = QFontMetricsF(PanelStyle::font(11))
                                .horizontalAdvance(AgendaList::kindText(event, state));
        return int(std::ceil(10 + 7 + 5 + title + 5 + kind + 10));
    }
};
} // namespace

AgendaList::AgendaList(const PanelContext& context, const QDateTime& date, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (!context.calendar->accessGranted()) {
        auto* prompt = new QWidget(this);
        auto* row = new QHBoxLayout(prompt);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(8);
        prompt->setFixedHeight(30);
        row->addWidget(PanelStyle::label(
            QStringLiteral("Calendar access is off \u2014 appointments can't be shown."),
            PanelStyle::font(11), prompt, true));
        auto* allow = new QPushButton(QStringLiteral("Allow Access"), prompt);
        CalendarModel* model = context.calendar;
        connect(allow, &QPushButton::clicked, allow, [model] { model->requestAccessIfNeeded(); });
        row->addWidget(allow);
        floatingSurface(prompt, 15, 0.45);
        floatingTestFrame(prompt, QStringLiteral("wc.calendarAccess"));
        outer->addWidget(prompt, 0, Qt::AlignHCenter);
        return;
    }
    const auto events = context.state->dayEvents(date, *context.calendar);
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(8);
    strip->setFixedHeight(58);
    auto* heading = new QWidget(strip);
    auto* headingColumn = new QVBoxLayout(heading);
    headingColumn->setContentsMargins(6, 0, 6, 0);
    headingColumn->setSpacing(2);
    headingColumn->addWidget(PanelStyle::label(wcText(date, ChronoKit::Skeleton::dayText),
                                               PanelStyle::font(13, QFont::DemiBold), heading));
    headingColumn->addWidget(
        PanelStyle::label(countLine(int(events.size()), context.state->zoneLabel()),
                          PanelStyle::font(11), heading, true));
    row->addWidget(heading);
    for (const auto& event : events) {
        if (isTimedEvent(event))
            continue;
        row->addWidget(new AllDayChip(context, event, strip));
    }
    for (const auto& event : events) {
        if (isTimedEvent(event))
            row->addWidget(new AgendaListCard(context, event, strip));
    }
    row->addWidget(new AddEventButton(context, date, strip));
    floatingSurface(strip, 20, 0.45);
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setAttribute(Qt::WA_TranslucentBackground);
    scroller->viewport()->setAutoFillBackground(false);
    setClearScrollContent(scroller, strip);
    strip->adjustSize();
    scroller->setFixedSize(std::min(strip->width(), int(context.maxLength() - 28)),
                           strip->height());
    floatingScrollClip(scroller);
    outer->addWidget(scroller, 0, Qt::AlignHCenter);
    floatingTestFrame(this, QStringLiteral("wc.agendaList"));
}
