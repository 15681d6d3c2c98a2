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

// `content` in a page as tall as its content up to `maximumHeight` (scrolling beyond) and,
// when given, `width` wide. `content` becomes the page's child.
QWidget* fitted(QWidget* content, int maximumHeight, int width, QWidget* parent);

} // namespace SettingsPage
