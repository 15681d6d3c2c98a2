#include "WeatherCalendar/DetailsSection.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/Coalesced.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/PageButton.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelLayout.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/SectionChevron.h"
#include "WeatherCalendar/Timeline.h"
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
            if (WCLayout::isTimedEvent(e))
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
    if (state.hourlyShown() && !dayHasHours) {
        // On the header's own plate, as the chip beside it: laid on the clear panel, whatever
        // lies behind the panel would read through the words.
        auto* note = PanelStyle::label(QStringLiteral("No hourly forecast for this day"),
                                       PanelStyle::font(10.5), header, true);
        note->setContentsMargins(8, 0, 8, 0);
        note->setFixedHeight(22);
        floatingSurface(note, 11, 0.35);
        floatingTestFrame(note, QStringLiteral("wc.hours.none"));
        row->addWidget(note);
    }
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
