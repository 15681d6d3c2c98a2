#pragma once

#include "AppSupport/SettingsTab.h"

class AppModel;
class QWidget;

// The detail page of each settings tab, sized as the page rules say. The panes of the tools
// come with the tools; until then a page shows its title.
namespace SettingsPage {

QWidget* detail(SettingsTab tab, AppModel& model, QWidget* parent);

// `content` in a page as tall as its content and, when given, `width` wide. `content`
// becomes the page's child.
QWidget* fitted(QWidget* content, int width, QWidget* parent);

// The panes of the app's own pages, in a file each (`SettingsPage<Tab>.cpp`); a tool's pane
// comes from its folder through the tool table.
QWidget* itemsPane(AppModel& model);
QWidget* shortcutsPane(AppModel& model);
QWidget* privacyPane(AppModel& model);

} // namespace SettingsPage
