#include "App/SettingsPage.h"

#include "App/SettingsAppearancePane.h"
#include "App/SettingsPages.h"
#include "App/ToolTable.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Settings/FloatingToolSections.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget* placeholder(const QString& title, SettingsTab tab, QWidget* parent)
{
    const auto size = SettingsPages::pageSize(tab).value_or(SettingsPages::PageSize{});
    auto* label = new QLabel(title);
    label->setAlignment(Qt::AlignCenter);
    auto* section = FloatingToolSettingsSection::forPage(tab);
    if (!section)
        return SettingsPage::fitted(label, size.width.value_or(-1), parent);
    // The tool's own pane is still to come; its floating section stands below the title.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(label);
    column->addWidget(section);
    column->addStretch();
    return SettingsPage::fitted(content, size.width.value_or(-1), parent);
}

// A page of the list shows the pane its row names; the app's own pages name theirs here.
QWidget* toolPane(SettingsTab tab, AppModel& model)
{
    if (const ToolDescriptor* row = ToolTable::forPage(tab))
        return row->settingsPane ? row->settingsPane(model) : nullptr;
    if (const PageDescriptor* row = ToolTable::forPageOnly(tab))
        return row->settingsPane ? row->settingsPane(model) : nullptr;
    switch (tab) {
    case SettingsTab::items:
        return SettingsPage::itemsPane(model);
    case SettingsTab::shortcuts:
        return SettingsPage::shortcutsPane(model);
    case SettingsTab::privacy:
        return SettingsPage::privacyPane(model);
    default:
        return nullptr;
    }
}

} // namespace

namespace SettingsPage {

QWidget* fitted(QWidget* content, int width, QWidget* parent)
{
    // No scroll area of its own: the window's one scroll area takes a page taller than it.
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    if (width > 0)
        page->setFixedWidth(width);
    return page;
}

QWidget* detail(SettingsTab tab, AppModel& model, QWidget* parent)
{
    // Weather & Calendar's pane is then the page both share.
    if (SettingsTabs::showsCombinedWeatherCalendar(tab))
        tab = SettingsTab::weather;
    // The General pane lives on the home page; its detail is empty.
    if (tab == SettingsTab::general)
        return new QWidget(parent);
    if (tab == SettingsTab::appearance) {
        const auto size = SettingsPages::pageSize(tab).value_or(SettingsPages::PageSize{});
        return fitted(new AppearanceSettings(ThemeStore::shared(), FloatingToolSettings::shared()),
                      size.width.value_or(-1), parent);
    }
    if (QWidget* pane = toolPane(tab, model)) {
        const auto size = SettingsPages::pageSize(tab).value_or(SettingsPages::PageSize{});
        return fitted(pane, size.width.value_or(-1), parent);
    }
    return placeholder(SettingsTabs::title(tab), tab, parent);
}

} // namespace SettingsPage
