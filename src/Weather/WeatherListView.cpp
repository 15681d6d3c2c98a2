#include "Weather/WeatherListView.h"

#include "AppSupport/SettingsTab.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/ListPanels/ListPanel.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Weather/ForecastModeSection.h"
#include "Weather/LocationCTA.h"
#include "Weather/UpperPanel.h"
#include "Weather/WeatherCityPicker.h"
#include "Weather/WeatherFetcher.h"
#include "Weather/WeatherFooter.h"
#include "Weather/WeatherLocationText.h"
#include "Weather/WeatherLook.h"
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
    column->addWidget(LookHelpers::divider(this, QFrame::Plain));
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
