#include "Weather/WeatherFooter.h"

#include "AppSupport/SettingsTab.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/ListPanels/ListPanel.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Weather/WeatherLook.h"
#include "Weather/WeatherModel.h"
#include "Weather/WeatherPanelController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace WeatherForecastKit;
namespace {

using PanelDecoration::iconButton;

void hidePanel()
{
    if (ListPanel* panel = WeatherPanelController::shared().panel())
        panel->orderOut();
}

} // namespace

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
    FloatingSettingsOpener::current().open(SettingsTab::weather, std::nullopt);
}
