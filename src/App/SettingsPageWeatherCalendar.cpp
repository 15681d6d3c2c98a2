#include "App/AppModel.h"
#include "App/SettingsPage.h"
#include "Calendar/CalendarModel.h"
#include "Calendar/CalendarSettings.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Pieces/SettingsSections.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "Navigation/ModuleBar.h"
#include "Weather/WeatherModel.h"
#include "Weather/WeatherSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The settings page of the combined Weather & Calendar tool: one switch for both modules, the
// tool's floating options, how time zones work in the panel, then the weather and calendar panes
// in their combined form. It keeps nothing: the switch writes both models' flags.
class WeatherCalendarSettings final : public QWidget {
public:
    WeatherCalendarSettings(WeatherModel& weather, CalendarModel& calendar,
                            QWidget* parent = nullptr)
        : QWidget(parent), weather_(weather), calendar_(calendar)
    {
        setObjectName(QStringLiteral("weatherCalendarSettings"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        enable_ = SettingsSections::addModule(
            column, this, QStringLiteral("Enable Weather & Calendar"),
            QStringLiteral(
                "Off removes Weather & Calendar from Tolvane's navigation, turns off its "
                "shortcut, and stops forecast updates."),
            SettingsSections::Help::tooltip, [this] { return shownState(); },
            [this](bool on) {
                weather_.setEnabled(on);
                calendar_.setEnabled(on);
                ModuleBar::shared().applyVisibility();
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
            QStringLiteral(
                "Days, hours and appointment times follow the weather city's local time. "
                "When it differs from yours, City Time / My Time above the cards switches "
                "between them; events keep their real times."),
            zones);
        text->setWordWrap(true);
        text->setForegroundRole(QPalette::PlaceholderText);
        zoneRows->addWidget(text);
        column->addWidget(zones);
        column->addWidget(new WeatherSettings(
            weather_, true, [] { ModuleBar::shared().applyVisibility(); }, this));
        column->addWidget(new CalendarSettings(calendar_, true, this));
        column->addStretch(1);
        refresh();
    }

private:
    bool shownState() const { return weather_.isEnabled() || calendar_.isEnabled(); }
    void refresh()
    {
        const QSignalBlocker block(enable_);
        enable_->setChecked(shownState());
    }

    WeatherModel& weather_;
    CalendarModel& calendar_;
    QCheckBox* enable_ = nullptr;
};

} // namespace

namespace SettingsPage {

QWidget* weatherCalendarPane(AppModel& model)
{
    return new WeatherCalendarSettings(model.weather(), model.calendar());
}

} // namespace SettingsPage
