#include "WeatherCalendar/AgendaList.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "Floating/Pieces/SidewaysScroll.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/AddEventButton.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/PaintedButton.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelLayout.h"
#include "WeatherCalendar/PanelStyle.h"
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
            // Opaque unless the compositor blurs what is behind, as the event bars are.
            QColor fill = dark ? QColor(60, 60, 64) : QColor(250, 250, 252);
            if (FloatingStyle::currentGlassCover() < 1)
                fill.setAlpha(dark ? 220 : 230);
            p.fillPath(shape, fill);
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
    // Edits a full disk refused wait in the model; said where they were made.
    if (const int waiting = context.calendar->waitingChanges(); waiting > 0) {
        auto* notice = PanelStyle::label(
            waiting == 1
                ? QStringLiteral("\u26a0 1 change waits for room on the disk")
                : QStringLiteral("\u26a0 %1 changes wait for room on the disk").arg(waiting),
            PanelStyle::font(11), heading, true);
        notice->setToolTip(context.calendar->waitingNotice().value_or(QString()));
        floatingTestFrame(notice, QStringLiteral("wc.calendarWaiting"));
        headingColumn->addWidget(notice);
    }
    row->addWidget(heading);
    for (const auto& event : events) {
        if (WCLayout::isTimedEvent(event))
            continue;
        row->addWidget(new AllDayChip(context, event, strip));
    }
    for (const auto& event : events) {
        if (WCLayout::isTimedEvent(event))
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
    // A day with more events than the strip holds: the wheel and the page keys scroll it.
    scrollSidewaysByWheel(scroller);
    connect(context.state, &WeatherCalendarState::agendaPaged, scroller,
            [scroller](int direction) { pageSideways(scroller, direction); });
    outer->addWidget(scroller, 0, Qt::AlignHCenter);
    floatingTestFrame(this, QStringLiteral("wc.agendaList"));
}
