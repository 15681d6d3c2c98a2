#include "WeatherCalendar/AgendaHeader.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/AddEventButton.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/SectionChevron.h"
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
    else if (s->agendaShown()) {
        // On a plate of its own, as the hours' zone chip is: without a compositor the window
        // shows its plates alone, and words laid on the clear panel would not show at all.
        auto* chip = PanelStyle::label(countText(count), PanelStyle::font(10.5), this, true);
        chip->setContentsMargins(8, 0, 8, 0);
        chip->setFixedHeight(22);
        floatingSurface(chip, 11, 0.35);
        floatingTestFrame(chip, QStringLiteral("wc.agenda.count"));
        row->addWidget(chip);
    }
    row->addStretch(1);
    if (access)
        row->addWidget(new AddEventButton(context, s->selectedDate(), this));
    floatingTestFrame(this, QStringLiteral("wc.header.agenda"));
}
