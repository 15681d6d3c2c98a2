#include "WeatherCalendar/HeaderControls.h"

#include "ChronoKit/DateSkeleton.h"
#include "Floating/Look/FloatingControl.h"
#include "Floating/Look/FloatingHitRegion.h"
#include "Floating/Look/FloatingSurface.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherCityPicker.h"
#include "Weather/WeatherFetcher.h"
#include "Weather/WeatherLocationText.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using View = WeatherCalendarState::View;

namespace {
QLabel* symbolLabel(const QString& symbol, int size, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(
        Platform::symbolPixmap(symbol, QSize(size, size), color, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}
} // namespace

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
    clearLayout(column_);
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

DateJumpButton::DateJumpButton(const PanelContext& context, QWidget* parent)
    : PaintedButton(QSize(26, 26), FloatingShape::circle(), {}, parent), context_(context)
{
    setHelp(QStringLiteral("Go to a date"));
    setPainter([this](QPainter& p, const QRectF& r, bool hovering) {
        const QPixmap glyph = Platform::symbolPixmap(QStringLiteral("calendar"), QSize(12, 12),
                                                     floatingSecondaryForeground(this, hovering),
                                                     devicePixelRatioF());
        p.drawPixmap(QPointF(r.center().x() - 6, r.center().y() - 6), glyph);
    });
    setAction([this] { toggle(); });
    floatingSurface(this, 13, 0.3);
    floatingTestFrame(this, QStringLiteral("wc.datePicker"));
}

DateJumpButton::~DateJumpButton()
{
    if (picker_)
        picker_->deleteLater();
}

bool DateJumpButton::isOpen() const
{
    return picker_ && picker_->isVisible();
}

void DateJumpButton::toggle()
{
    if (isOpen()) {
        picker_->hide();
        return;
    }
    if (!picker_) {
        picker_ = new QCalendarWidget;
        picker_->setWindowFlags(Qt::Popup);
        picker_->setAccessibleName(QStringLiteral("Go to"));
        connect(picker_, &QCalendarWidget::clicked, this, [this](QDate date) { pick(date); });
        connect(picker_, &QCalendarWidget::activated, this, [this](QDate date) { pick(date); });
    }
    auto& state = *context_.state;
    picker_->setFirstDayOfWeek(QLocale().firstDayOfWeek());
    picker_->setSelectedDate(PanelCalendar::dateIn(state.selectedDate(), state.zone()));
    picker_->adjustSize();
    // Above the button, its arrow edge at the bottom.
    const QPoint anchor = mapToGlobal(QPoint(width() / 2, 0));
    picker_->move(anchor.x() - picker_->width() / 2, anchor.y() - picker_->height() - 4);
    picker_->show();
}

void DateJumpButton::pick(const QDate& date)
{
    auto& state = *context_.state;
    const QDateTime day = PanelCalendar::dayStart(date, state.zone());
    if (day.isValid())
        state.jump(day);
    if (picker_)
        picker_->hide();
}

ZoneChoice::ZoneChoice(const PanelContext& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    auto* state = context_.state;
    city_ = new Pill(
        QStringLiteral("Show times in the city's local time or yours"), false,
        QStringLiteral("wc.zoneChoice.city"), QSize(62, 18),
        [state] { state->setUseMyTime(false); }, QStringLiteral("City Time"), this);
    mine_ = new Pill(
        QStringLiteral("Show times in the city's local time or yours"), false,
        QStringLiteral("wc.zoneChoice.mine"), QSize(56, 18), [state] { state->setUseMyTime(true); },
        QStringLiteral("My Time"), this);
    row->addWidget(city_);
    row->addWidget(mine_);
    setToolTip(QStringLiteral("Show times in the city's local time or yours"));
    setAccessibleName(QStringLiteral("Time zone"));
    floatingHitRegion(this, 6);
    floatingTestFrame(this, QStringLiteral("wc.zoneChoice"));
    refresh();
}

void ZoneChoice::refresh()
{
    const auto& state = *context_.state;
    city_->setSelected(!state.useMyTime());
    mine_->setSelected(state.useMyTime());
}

ContextLine::ContextLine(const PanelContext& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    setFixedHeight(26);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(12, 0, 12, 0);
    row_->setSpacing(6);
    floatingSurface(this, 13, 0.45);
    floatingTestFrame(this, QStringLiteral("wc.context"));
    refresh_ = new Coalesced(this, [this] { refresh(); });
    // Rebuilt only when what it shows changes, so a press and its release meet the same button.
    auto request = [this] {
        if (stamp() != stamp_)
            refresh_->request();
    };
    connect(context_.state, &WeatherCalendarState::changed, this, request);
    connect(context_.weather, &WeatherModel::changed, this, request);
    refresh();
}

QString ContextLine::stamp() const
{
    const auto& state = *context_.state;
    const auto& weather = *context_.weather;
    const auto& snapshot = weather.snapshot();
    return QStringList{QString::number(int(state.view())),
                       state.zoneLabel(),
                       QString::number(state.zonesDiffer()),
                       QString::number(state.useMyTime()),
                       snapshot ? snapshot->locationName + QString::number(snapshot->asOf) +
                                      QString::number(snapshot->temperatureCelsius)
                                : QString(),
                       weather.manualCityName().value_or(QString()),
                       weather.fetchError().value_or(QString()),
                       QString::number(weather.isRefreshing()),
                       QString::number(int(weather.unit()))}
        .join(QLatin1Char('|'));
}

void ContextLine::refresh()
{
    stamp_ = stamp();
    if (part_) {
        row_->removeWidget(part_);
        part_->hide();
        part_->deleteLater();
    }
    part_ = new QWidget(this);
    auto* row = new QHBoxLayout(part_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const auto& state = *context_.state;
    auto& weather = *context_.weather;
    const QColor secondary = PanelStyle::secondary(this);
    if (state.view() == View::day) {
        row->addWidget(symbolLabel(QStringLiteral("mappin.and.ellipse"), 10, secondary, part_));
        const auto& snapshot = weather.snapshot();
        QString place = QStringLiteral("Weather");
        if (snapshot)
            place = snapshot->locationName;
        else if (weather.manualCityName())
            place = *weather.manualCityName();
        row->addWidget(PanelStyle::label(place, PanelStyle::font(13, QFont::DemiBold), part_));
        if (snapshot) {
            row->addWidget(PanelStyle::label(WeatherForecastKit::TemperatureUnits::text(
                                                 weather.unit(), snapshot->temperatureCelsius),
                                             PanelStyle::font(13), part_));
            row->addWidget(PanelStyle::label(snapshot->conditionDescription, PanelStyle::font(11),
                                             part_, true));
            auto* time = PanelStyle::label(QStringLiteral("· ") +
                                               wcText(WeatherForecastKit::dateTime(snapshot->asOf),
                                                      ChronoKit::Skeleton::hourMinute),
                                           PanelStyle::font(11), part_, true);
            row->addWidget(time);
        }
        if (const auto& error = weather.fetchError()) {
            auto* warning =
                symbolLabel(QStringLiteral("exclamationmark.triangle"), 11, secondary, part_);
            warning->setToolTip(*error);
            warning->setAccessibleName(*error);
            floatingTestFrame(warning, QStringLiteral("wc.context.warning"));
            row->addWidget(warning);
        } else if (!snapshot) {
            auto* link = new QPushButton(QStringLiteral("Settings"), part_);
            link->setFlat(true);
            link->setFont(PanelStyle::font(11));
            link->setCursor(Qt::PointingHandCursor);
            connect(link, &QPushButton::clicked, link,
                    [] { FloatingTools::openSettings(FloatingToolID::weatherCalendar); });
            floatingTestFrame(link, QStringLiteral("wc.context.settings"));
            row->addWidget(link);
        }
        const bool refreshing = weather.isRefreshing();
        auto* button = new PaintedButton(
            QSize(16, 16), FloatingShape::rectangle(),
            [this](QPainter& p, const QRectF& r, bool hovering) {
                const QPixmap glyph = Platform::symbolPixmap(
                    QStringLiteral("arrow.clockwise"), QSize(10, 10),
                    hovering ? PanelStyle::primary(this) : PanelStyle::secondary(this),
                    devicePixelRatioF());
                p.drawPixmap(QPointF(r.center().x() - 5, r.center().y() - 5), glyph);
            },
            part_);
        button->setHelp(QStringLiteral("Refresh Weather"));
        button->setEnabled(!refreshing);
        WeatherModel* model = &weather;
        button->setAction([model] { model->refresh(); });
        floatingHitRegion(button, 0);
        floatingTestFrame(button, QStringLiteral("wc.refresh"));
        row->addWidget(button);
        refreshButton_ = button;
    } else {
        row->addWidget(symbolLabel(QStringLiteral("calendar"), 10, secondary, part_));
        row->addWidget(PanelStyle::label(QStringLiteral("Calendar"),
                                         PanelStyle::font(13, QFont::DemiBold), part_));
        row->addWidget(PanelStyle::label(QStringLiteral("· ") + state.zoneLabel(),
                                         PanelStyle::font(11), part_, true));
        refreshButton_ = nullptr;
    }
    row_->insertWidget(0, part_);
    // The choice exists only while the two zones differ.
    if (state.zonesDiffer()) {
        if (!zoneChoice_) {
            zoneChoice_ = new ZoneChoice(context_, this);
            row_->addWidget(zoneChoice_);
        }
        zoneChoice_->refresh();
    } else if (zoneChoice_) {
        row_->removeWidget(zoneChoice_);
        zoneChoice_->hide();
        zoneChoice_->deleteLater();
        zoneChoice_ = nullptr;
    }
}

LocationPrompt::LocationPrompt(const PanelContext& context, QWidget* parent) : QWidget(parent)
{
    setFixedWidth(340);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    auto& weather = *context.weather;
    // The same words and the same way out as every other weather view.
    const auto prompt = WeatherLocationText::prompt(
        weather.authorizationStatus(), WeatherFetcher::canOpenSystemLocationSettings());
    auto* messageRow = new QHBoxLayout;
    messageRow->setSpacing(6);
    QLabel* symbol =
        symbolLabel(QStringLiteral("location.slash"), 13, PanelStyle::secondary(this), this);
    messageRow->addWidget(symbol, 0, Qt::AlignTop);
    auto* text = PanelStyle::label(prompt.message, PanelStyle::font(13), this, true);
    text->setWordWrap(true);
    // The panel lays itself out at its size hints, and a wrapped label's hint is not for the
    // width it gets: the message keeps the height of its lines at the prompt's own width, so a
    // rebuilt panel never cuts it off.
    const int textWidth = width() - 2 * 14 - symbol->sizeHint().width() - messageRow->spacing();
    text->setFixedSize(textWidth, text->heightForWidth(textWidth));
    messageRow->addWidget(text, 1);
    column->addLayout(messageRow);
    WeatherModel* model = &weather;
    if (prompt.action == WeatherLocationText::Action::allowAccess) {
        auto* allow = new QPushButton(prompt.buttonTitle, this);
        connect(allow, &QPushButton::clicked, allow, [model] { model->requestLocationAccess(); });
        floatingTestFrame(allow, QStringLiteral("wc.location.allow"));
        column->addWidget(allow, 0, Qt::AlignLeft);
    } else if (prompt.action == WeatherLocationText::Action::openSettings) {
        auto* settings = new QPushButton(prompt.buttonTitle, this);
        connect(settings, &QPushButton::clicked, settings,
                [] { WeatherFetcher::openSystemLocationSettings(); });
        floatingTestFrame(settings, QStringLiteral("wc.location.settings"));
        column->addWidget(settings, 0, Qt::AlignLeft);
    }
    column->addWidget(new WeatherCityPicker(weather, this));
    floatingSurface(this, 20, 0.45);
    floatingTestFrame(this, QStringLiteral("wc.location"));
}
