#pragma once

#include "AppSupport/SettingsTab.h"

class AppModel;
class QWidget;

// The detail page of each settings tab, sized as the page rules say. The panes of the tools
// come with the tools; until then a page shows its title.
namespace SettingsPage {

QWidget* detail(SettingsTab tab, AppModel& model, QWidget* parent);
// The page that weather and calendar share in the shipping app and prototype launches.
QWidget* weatherCalendar(AppModel& model, QWidget* parent);

// `content` in a page as tall as its content and, when given, `width` wide. `content`
// becomes the page's child.
QWidget* fitted(QWidget* content, int width, QWidget* parent);

// Each tool's own pane, in a file of its own (`SettingsPage<Tab>.cpp`); null while the tool
// has none yet, and the page shows its title instead.
QWidget* itemsPane(AppModel& model);
QWidget* calendarPane(AppModel& model);
QWidget* kavoDockPane(AppModel& model);
QWidget* worldClockPane(AppModel& model);
QWidget* weatherPane(AppModel& model);
QWidget* shortcutsPane(AppModel& model);
QWidget* privacyPane(AppModel& model);
// The combined weather and calendar page (`SettingsPageWeatherCalendar.cpp`).
QWidget* weatherCalendarPane(AppModel& model);

} // namespace SettingsPage
