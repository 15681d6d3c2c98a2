#include "WeatherCalendar/ViewControls.h"

#include "ChronoKit/DateSkeleton.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherCityPicker.h"
#include "Weather/WeatherFetcher.h"
#include "Weather/WeatherLocationText.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/Coalesced.h"
#include "WeatherCalendar/DateJumpButton.h"
#include "WeatherCalendar/NextPill.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/Pill.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using View = WeatherCalendarState::View;

QString ViewControls::capsuleHelp(int capsuleView, int currentView, const QString& title)
{
    if (capsuleView != currentView)
        return QStringLiteral("Show ") + title;
    return capsuleView == int(View::day) ? QStringLiteral("Day view")
                                         : QStringLiteral("Back to Day");
}

QString ViewControls::todayHelp(int view)
{
    switch (View(view)) {
    case View::day:
        return QStringLiteral("Go to today");
    case View::month:
        return QStringLiteral("Go to this month");
    case View::year:
        return QStringLiteral("Go to this year");
    }
    return {};
}

ViewControls::ViewControls(const PanelContext& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(6);
    column_->setAlignment(Qt::AlignHCenter);
    floatingTestFrame(this, QStringLiteral("wc.leftControls"));
    refresh_ = new Coalesced(this, [this] { refresh(); });
    // Only the view and the counts change what the column shows.
    connect(context_.state, &WeatherCalendarState::changed, this, [this] {
        const auto& s = *context_.state;
        const QString stamp = QStringLiteral("%1|%2|%3|%4")
                                  .arg(int(s.view()))
                                  .arg(s.dailyCount())
                                  .arg(s.monthCount())
                                  .arg(s.yearCount());
        if (stamp != property("stamp").toString()) {
            setProperty("stamp", stamp);
            refresh_->request();
        }
    });
    refresh();
}

void ViewControls::refresh()
{
    LookHelpers::empty(column_, LookHelpers::Removal::later);
    auto& state = *context_.state;
    const View view = state.view();
    struct Capsule {
        View view;
        const char* title;
    };
    for (const Capsule& c :
         {Capsule{View::day, "Day"}, Capsule{View::month, "Month"}, Capsule{View::year, "Year"}}) {
        const QString title = QString::fromLatin1(c.title);
        auto* pill = new Pill(
            capsuleHelp(int(c.view), int(view), title), view == c.view,
            QStringLiteral("wc.capsule.") + WeatherCalendarState::rawValue(c.view), QSize(76, 26),
            [s = &state, v = c.view] { s->show(v); }, title, this);
        column_->addWidget(pill, 0, Qt::AlignHCenter);
    }
    NextPill* stepper = nullptr;
    WeatherCalendarState* s = &state;
    switch (view) {
    case View::day:
        stepper = new NextPill(
            state.dailyCount(), WeatherCalendarState::dailySteps, QStringLiteral("day"),
            QStringLiteral("wc.dailyCount"), QSize(76, 26),
            [s] {
                s->setDailyCount(
                    WeatherCalendarState::next(s->dailyCount(), WeatherCalendarState::dailySteps));
                s->select(s->selectedDate());
            },
            this);
        break;
    case View::month:
        stepper = new NextPill(
            state.monthCount(), WeatherCalendarState::calendarSteps, QStringLiteral("month"),
            QStringLiteral("wc.calendarCount"), QSize(76, 26),
            [s] {
                s->setMonthCount(WeatherCalendarState::next(s->monthCount(),
                                                            WeatherCalendarState::calendarSteps));
            },
            this);
        break;
    case View::year:
        stepper = new NextPill(
            state.yearCount(), WeatherCalendarState::calendarSteps, QStringLiteral("year"),
            QStringLiteral("wc.calendarCount"), QSize(76, 26),
            [s] {
                s->setYearCount(WeatherCalendarState::next(s->yearCount(),
                                                           WeatherCalendarState::calendarSteps));
            },
            this);
        break;
    }
    column_->addWidget(stepper, 0, Qt::AlignHCenter);
    auto* last = new QWidget(this);
    auto* row = new QHBoxLayout(last);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new Pill(
        todayHelp(int(view)), false, QStringLiteral("wc.today"), QSize(46, 26),
        [s] { s->goToday(); }, QStringLiteral("Today"), last));
    row->addWidget(new DateJumpButton(context_, last));
    column_->addWidget(last, 0, Qt::AlignHCenter);
}
