#include "Weather/WeatherListView.h"

#include "AppSupport/SettingsTab.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/ListPanels/ListPanel.h"
#include "Floating/Look/PanelDecoration.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherCards.h"
#include "Weather/WeatherCityPicker.h"
#include "Weather/WeatherFetcher.h"
#include "Weather/WeatherForecastLists.h"
#include "Weather/WeatherLocationText.h"
#include "Weather/WeatherModel.h"
#include "Weather/WeatherPanelController.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace WeatherForecastKit;
using Authorization = Platform::LocationAuthorization;

namespace {

using PanelDecoration::iconButton;

void hidePanel()
{
    if (ListPanel* panel = WeatherPanelController::shared().panel())
        panel->orderOut();
}

} // namespace

UpperPanel::UpperPanel(WeatherModel& model, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QDateTime now = Platform::clock().now();
    if (const auto& day = model.selectedDay()) {
        daySummary_ =
            new DayForecastSummaryCard(*day, model.unit(), model.forecastTimeZone(), now, this);
        column->addWidget(daySummary_);
    } else if (const auto& snapshot = model.snapshot()) {
        conditions_ =
            new ConditionsCard(*snapshot, model.unit(), model.forecastTimeZone(), now, this);
        column->addWidget(conditions_);
    }
}

LocationCTA::LocationCTA(WeatherModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* symbol = WeatherLook::symbol(QStringLiteral("location.slash"), 32, this);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* title = WeatherLook::text(QStringLiteral("Weather"), WeatherLook::title3(), false, this);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    description_ = WeatherLook::text(QString(), PanelDecoration::calloutFont(), true, this);
    description_->setAlignment(Qt::AlignCenter);
    description_->setWordWrap(true);
    column->addWidget(description_);
    button_ = new QPushButton(this);
    column->addWidget(button_, 0, Qt::AlignHCenter);
    picker_ = new WeatherCityPicker(model, this);
    column->addWidget(picker_);
    connect(button_, &QPushButton::clicked, this, [this] {
        WeatherLocationText::follow(
            WeatherLocationText::prompt(model_.authorizationStatus(),
                                        WeatherFetcher::canOpenSystemLocationSettings())
                .action,
            model_);
    });
    connect(&model_, &WeatherModel::authorizationChanged, this, &LocationCTA::refresh);
    refresh();
}

void LocationCTA::refresh()
{
    const auto prompt = WeatherLocationText::prompt(
        model_.authorizationStatus(), WeatherFetcher::canOpenSystemLocationSettings());
    description_->setText(prompt.message);
    button_->setText(prompt.buttonTitle);
    button_->setVisible(prompt.action != WeatherLocationText::Action::none);
}

QString LocationCTA::descriptionText() const
{
    return description_->text();
}

QString LocationCTA::buttonTitle() const
{
    return button_->isHidden() ? QString() : button_->text();
}

WeatherFooter::WeatherFooter(WeatherModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    time_ = WeatherLook::text(QString(), WeatherLook::caption2(), true, this);
    row->addWidget(time_);
    row->addStretch(1);
    refresh_ = iconButton(QStringLiteral("arrow.clockwise"), QStringLiteral("Refresh Now"),
                          QStringLiteral("Refresh Now"), this);
    settings_ = iconButton(QStringLiteral("gearshape"), QStringLiteral("Settings"),
                           QStringLiteral("Open Settings (Ctrl+Comma)"), this);
    close_ = iconButton(QStringLiteral("xmark.circle"), QStringLiteral("Close"),
                        QStringLiteral("Close This Panel (Escape)"), this);
    row->addWidget(refresh_);
    row->addWidget(settings_);
    row->addWidget(close_);
    connect(refresh_, &QAbstractButton::clicked, this, [this] { model_.refresh(); });
    connect(settings_, &QAbstractButton::clicked, this, &WeatherFooter::openSettingsEverywhere);
    connect(close_, &QAbstractButton::clicked, this, &hidePanel);
    refresh();
}

void WeatherFooter::refresh()
{
    const auto& snapshot = model_.snapshot();
    time_->setText(snapshot
                       ? ChronoKit::format(dateTime(snapshot->asOf), QTimeZone::systemTimeZone(),
                                           ChronoKit::Skeleton::hourMinute)
                       : QString());
    time_->setVisible(snapshot.has_value());
}

QString WeatherFooter::timeText() const
{
    return time_->isHidden() ? QString() : time_->text();
}

void WeatherFooter::openSettingsEverywhere()
{
    hidePanel();
    if (FloatingTools::settingsOpener)
        FloatingTools::settingsOpener(SettingsTab::weather, std::nullopt);
}

WeatherListView::WeatherListView(WeatherModel& model, QWidget* parent)
    : QWidget(parent), model_(model)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body_ = new QWidget;
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(12, 12, 12, 12);
    bodyLayout_->setSpacing(12);
    error_ = WeatherLook::text(QString(), PanelDecoration::captionFont(), true, body_);
    error_->setWordWrap(true);
    bodyLayout_->addWidget(error_);
    bodyLayout_->addStretch(1);
    scroll_->setWidget(body_);
    column->addWidget(scroll_, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    column->addWidget(line);
    footer_ = new WeatherFooter(model, this);
    column->addWidget(footer_);
    PanelDecoration::testFrame(this, QStringLiteral("weather.list"));
    connect(&model_, &WeatherModel::changed, this, &WeatherListView::scheduleRebuild);
    rebuild();
}

void WeatherListView::scheduleRebuild()
{
    // A click in the lists changes the model from inside the clicked button: rebuild after.
    if (rebuildScheduled_)
        return;
    rebuildScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        rebuildScheduled_ = false;
        rebuild();
    });
}

void WeatherListView::rebuild()
{
    const bool hasConditions = model_.snapshot().has_value();
    for (QWidget* old : {static_cast<QWidget*>(upper_), static_cast<QWidget*>(forecast_)}) {
        if (old) {
            bodyLayout_->removeWidget(old);
            old->deleteLater();
        }
    }
    upper_ = nullptr;
    forecast_ = nullptr;
    if (hasConditions) {
        if (prompt_) {
            bodyLayout_->removeWidget(prompt_);
            prompt_->deleteLater();
            prompt_ = nullptr;
        }
        upper_ = new UpperPanel(model_, body_);
        forecast_ = new ForecastModeSection(model_, body_);
        bodyLayout_->insertWidget(0, upper_);
        bodyLayout_->insertWidget(1, forecast_);
    } else if (!prompt_) {
        // Kept while the prompt stays, so its picker keeps what the user typed.
        prompt_ = new LocationCTA(model_, body_);
        bodyLayout_->insertWidget(0, prompt_);
    }
    error_->setText(model_.fetchError().value_or(QString()));
    error_->setVisible(model_.fetchError().has_value());
    footer_->refresh();

    const std::optional<double> selected =
        model_.selectedDay() ? std::optional<double>(model_.selectedDay()->date) : std::nullopt;
    const int mode = int(model_.displayMode());
    if (shownMode_ != -1 && (selected != shownSelectedDate_ || mode != shownMode_))
        scroll_->verticalScrollBar()->setValue(0);
    shownSelectedDate_ = selected;
    shownMode_ = mode;
}

void WeatherListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    model_.startPollingIfPossible();
}
