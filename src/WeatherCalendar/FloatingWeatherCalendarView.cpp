#include "WeatherCalendar/FloatingWeatherCalendarView.h"

#include "Calendar/CalendarModel.h"
#include "Floating/Look/FadingOverlay.h"
#include "Floating/Look/Motion.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPositionControl.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/AgendaList.h"
#include "WeatherCalendar/CalendarStrip.h"
#include "WeatherCalendar/Coalesced.h"
#include "WeatherCalendar/ContextLine.h"
#include "WeatherCalendar/DailyStrip.h"
#include "WeatherCalendar/DetailsSection.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/LocationPrompt.h"
#include "WeatherCalendar/PanelLayout.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/PickedMonthRow.h"
#include "WeatherCalendar/ViewControls.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

using View = WeatherCalendarState::View;

FloatingWeatherCalendarView::FloatingWeatherCalendarView(WeatherModel& weather,
                                                         CalendarModel& calendar,
                                                         WeatherCalendarState& state,
                                                         FloatingCollectionLayout* layout,
                                                         QWidget* parent)
    : QWidget(parent), context_{&weather, &calendar, &state, layout}
{
    setObjectName(QStringLiteral("weatherCalendar"));
    stack_ = new QVBoxLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    // The details and agenda begin right at the strip's own edge.
    stack_->setSpacing(0);
    stack_->setSizeConstraint(QLayout::SetFixedSize);
    rebuild_ = new Coalesced(this, [this] { rebuild(); });
    auto request = [this] {
        if (structureKey() != key_)
            rebuild_->request();
    };
    connect(&state, &WeatherCalendarState::changed, this, request);
    connect(&weather, &WeatherModel::changed, this, request);
    if (layout)
        connect(layout, &FloatingCollectionLayout::changed, this, request);
    connect(&weather, &WeatherModel::forecastChanged, this, [this] {
        if (isVisible())
            synchronizeZone();
    });
    rebuild();
}

QString FloatingWeatherCalendarView::structureKey() const
{
    const auto& s = *context_.state;
    QStringList parts{WeatherCalendarState::rawValue(s.view()), QString::number(context_.top()),
                      QString::number(s.detailsOpen()),
                      QString::number(context_.weather->needsLocation())};
    parts << (s.agendaDate() ? s.agendaDate()->toString(Qt::ISODate) : QString());
    parts << (s.pickedMonth() ? s.pickedMonth()->toString(Qt::ISODate) : QString());
    parts << QString::fromUtf8(s.zone().id());
    return parts.join(QLatin1Char('|'));
}

QWidget* FloatingWeatherCalendarView::makeRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The control groups stand just beside the strip's chevrons.
    layout->setSpacing(2);
    // In Day view the groups line up with the cards, not with the cards and their bars: the
    // side columns are as tall as a card row and sit on the row's edge that holds the cards.
    const bool day = context_.state->view() == View::day;
    const Qt::Alignment sideAlignment =
        !day ? Qt::AlignVCenter : (context_.top() ? Qt::AlignTop : Qt::AlignBottom);
    const auto sideColumn = [day](QWidget* column) {
        column->setFixedWidth(80);
        if (day)
            column->setFixedHeight(int(DayStrip::cardHeight + 2 * DayStrip::verticalInset));
    };
    auto* left = new QWidget(row);
    sideColumn(left);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new ViewControls(context_, left), 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(left, 0, sideAlignment);

    switch (context_.state->view()) {
    case View::day:
        centre_ = new DailyStrip(context_, row);
        break;
    case View::month:
        centre_ = new CalendarStrip(context_, CalendarStrip::Kind::month, row);
        break;
    case View::year:
        centre_ = new CalendarStrip(context_, CalendarStrip::Kind::year, row);
        break;
    }
    layout->addWidget(centre_, 0, Qt::AlignVCenter);

    auto* right = new QWidget(row);
    sideColumn(right);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* controls = new QWidget(right);
    auto* column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new FloatingPositionControl(FloatingToolID::weatherCalendar, controls));
    auto* settings = new FloatingControl(
        QStringLiteral("gearshape"), QStringLiteral("Weather & Calendar Settings"),
        [] { FloatingTools::openSettings(FloatingToolID::weatherCalendar); }, controls);
    floatingTestFrame(settings, QStringLiteral("wc.settings"));
    column->addWidget(settings);
    auto* close = new FloatingControl(
        QStringLiteral("xmark"), QStringLiteral("Close Weather & Calendar (Esc)"),
        [] { FloatingTools::host(FloatingToolID::weatherCalendar).close(); }, controls);
    floatingTestFrame(close, QStringLiteral("wc.close"));
    column->addWidget(close);
    floatingTestFrame(controls, QStringLiteral("wc.rightControls"));
    rightLayout->addWidget(controls, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(right, 0, sideAlignment);
    return row;
}

QWidget* FloatingWeatherCalendarView::makeInward()
{
    const auto& s = *context_.state;
    const bool top = context_.top();
    switch (s.view()) {
    case View::day: {
        QWidget* details = s.detailsOpen() ? new DetailsSection(context_, this) : nullptr;
        if (!context_.weather->needsLocation())
            return details;
        // A calendar needs no weather city: the day's hours and New Event open without one,
        // with the prompt for a city between them and the row of cards.
        auto* prompt = new LocationPrompt(context_, this);
        if (!details)
            return prompt;
        auto* stack = new QWidget(this);
        auto* column = new QVBoxLayout(stack);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        for (QWidget* part :
             top ? QList<QWidget*>{prompt, details} : QList<QWidget*>{details, prompt}) {
            part->setParent(stack);
            column->addWidget(part, 0, Qt::AlignHCenter);
        }
        return stack;
    }
    case View::month:
        if (s.agendaDate())
            return new AgendaList(context_, *s.agendaDate(), this);
        return nullptr;
    case View::year: {
        auto* stack = new QWidget(this);
        auto* column = new QVBoxLayout(stack);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        QWidget* month =
            s.pickedMonth() ? new PickedMonthRow(context_, *s.pickedMonth(), stack) : nullptr;
        QWidget* agenda =
            s.agendaDate() ? new AgendaList(context_, *s.agendaDate(), stack) : nullptr;
        // The month row always lies next to the row of cards.
        for (QWidget* part :
             top ? QList<QWidget*>{month, agenda} : QList<QWidget*>{agenda, month}) {
            if (part)
                column->addWidget(part, 0, Qt::AlignHCenter);
        }
        return stack;
    }
    }
    return nullptr;
}

QString FloatingWeatherCalendarView::motionKey() const
{
    const auto& s = *context_.state;
    return WeatherCalendarState::rawValue(s.view()) + QString::number(s.detailsOpen()) +
           (s.agendaDate() ? s.agendaDate()->toString(Qt::ISODate) : QString());
}

void FloatingWeatherCalendarView::rebuild()
{
    key_ = structureKey();
    const auto& s = *context_.state;
    const QString motion = motionKey();
    if (motion != motionKey_ && !motionKey_.isEmpty() && isVisible() && !Motion::isReduced()) {
        if (auto* running =
                findChild<QWidget*>(QStringLiteral("viewFade"), Qt::FindDirectChildrenOnly))
            delete running;
        // The panel as it looked before a switch of view, details or agenda fades over the new
        // parts on the panel's spring; the row of cards stays where it was, so the picture
        // keeps to the row's edge.
        new FadingOverlay(
            this, QStringLiteral("viewFade"),
            [picture = grab(), top = context_.top()](QPainter& p, const FadingOverlay& overlay) {
                const QSizeF size = QSizeF(picture.size()) / picture.devicePixelRatio();
                const double x = (overlay.width() - size.width()) / 2;
                const double y = top ? 0 : overlay.height() - size.height();
                p.drawPixmap(QPointF(x, y), picture);
            },
            AnchoredCarousel::springResponse, AnchoredCarousel::springDamping);
    }
    motionKey_ = motion;
    // The row is kept while only the inward part changes, so the strips keep their scroll.
    const QString centreKey = WeatherCalendarState::rawValue(s.view()) +
                              QString::number(context_.top()) + QString::fromUtf8(s.zone().id());
    if (!primary_ || centreKey != centreKey_) {
        centreKey_ = centreKey;
        if (primary_) {
            stack_->removeWidget(primary_);
            primary_->hide();
            primary_->deleteLater();
        }
        auto* primary = new QWidget(this);
        auto* column = new QVBoxLayout(primary);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(new ContextLine(context_, primary), 0, Qt::AlignHCenter);
        column->addWidget(makeRow(), 0, Qt::AlignHCenter);
        primary_ = primary;
    }
    if (inward_) {
        stack_->removeWidget(inward_);
        inward_->hide();
        inward_->deleteLater();
    }
    inward_ = makeInward();
    stack_->removeWidget(primary_);
    if (context_.top()) {
        stack_->addWidget(primary_, 0, Qt::AlignHCenter);
        if (inward_)
            stack_->addWidget(inward_, 0, Qt::AlignHCenter);
    } else {
        if (inward_)
            stack_->addWidget(inward_, 0, Qt::AlignHCenter);
        stack_->addWidget(primary_, 0, Qt::AlignHCenter);
    }
    if (inward_)
        inward_->raise();
}

void FloatingWeatherCalendarView::synchronizeZone()
{
    const QTimeZone& forecast = context_.weather->forecastTimeZone();
    if (forecast.isValid() && forecast.id() != context_.state->cityZone().id())
        context_.state->setCityZone(forecast);
}

void FloatingWeatherCalendarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    context_.calendar->requestAccessIfNeeded();
    synchronizeZone();
}

void FloatingWeatherCalendarView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // An open event editor never outlives the panel.
    EventEditor::shared().close();
}
