#include "WeatherCalendar/WeatherCalendarSettings.h"

#include "Calendar/CalendarModel.h"
#include "Calendar/CalendarSettings.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/ToolServices.h"
#include "Floating/Pieces/SettingsSections.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "Weather/WeatherModel.h"
#include "Weather/WeatherSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

void switchTurned()
{
    ToolServices::current().switchTurned();
}

} // namespace

WeatherCalendarSettings::WeatherCalendarSettings(WeatherModel& weather, CalendarModel& calendar,
                                                 QWidget* parent)
    : QWidget(parent), weather_(weather), calendar_(calendar)
{
    setObjectName(QStringLiteral("weatherCalendarSettings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    enable_ = SettingsSections::addModule(
        column, this, QStringLiteral("Enable Weather & Calendar"),
        QStringLiteral("Off removes Weather & Calendar from Tolvane's navigation, turns off its "
                       "shortcut, and stops forecast updates."),
        SettingsSections::Help::tooltip, [this] { return shownState(); },
        [this](bool on) {
            weather_.setEnabled(on);
            calendar_.setEnabled(on);
            switchTurned();
        },
        nullptr);
    enable_->setObjectName(QStringLiteral("enableWeatherCalendar"));
    connect(&weather_, &WeatherModel::enabledChanged, this, [this] { refresh(); });
    connect(&calendar_, &CalendarModel::enabledChanged, this, [this] { refresh(); });

    column->addWidget(new FloatingToolSettingsSection(FloatingToolID::weatherCalendar,
                                                      FloatingToolSettings::shared(),
                                                      ThemeStore::shared(), this));
    auto* zones = new QGroupBox(QStringLiteral("Time Zone"), this);
    auto* zoneRows = new QVBoxLayout(zones);
    auto* text = new QLabel(
        QStringLiteral("Days, hours and appointment times follow the weather city's local time. "
                       "When it differs from yours, City Time / My Time above the cards switches "
                       "between them; events keep their real times."),
        zones);
    text->setWordWrap(true);
    text->setForegroundRole(QPalette::PlaceholderText);
    zoneRows->addWidget(text);
    column->addWidget(zones);
    column->addWidget(new WeatherSettings(weather_, true, switchTurned, this));
    column->addWidget(new CalendarSettings(calendar_, true, this));
    column->addStretch(1);
    refresh();
}

bool WeatherCalendarSettings::shownState() const
{
    return weather_.isEnabled() || calendar_.isEnabled();
}

void WeatherCalendarSettings::refresh()
{
    const QSignalBlocker block(enable_);
    enable_->setChecked(shownState());
}
