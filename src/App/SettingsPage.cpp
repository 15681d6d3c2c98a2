#include "App/SettingsPage.h"

#include "App/SettingsAppearancePane.h"
#include "App/SettingsFloatingToolRules.h"
#include "App/SettingsFloatingToolSections.h"
#include "App/SettingsPages.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolSettings.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A scroll view whose preferred height is its content's, up to a maximum.
class FittedScrollArea final : public QScrollArea {
public:
    FittedScrollArea(int maximumHeight, QWidget* parent)
        : QScrollArea(parent), maximumHeight_(maximumHeight)
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setMaximumHeight(maximumHeight);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        if (!widget())
            return {};
        const QSize content = widget()->sizeHint();
        // Wrapped texts grow taller as the page gets narrower.
        const int forWidth = widget()->hasHeightForWidth()
                                 ? widget()->heightForWidth(std::max(width(), content.width()))
                                 : -1;
        const int height = std::max(content.height(), forWidth) + 2 * frameWidth();
        return {content.width(), std::min(height, maximumHeight_)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int maximumHeight_;
};

QWidget* placeholder(const QString& title, SettingsTab tab, QWidget* parent)
{
    const auto size = SettingsPages::pageSize(tab).value_or(SettingsPages::PageSize{});
    auto* label = new QLabel(title);
    label->setAlignment(Qt::AlignCenter);
    const auto tool = FloatingToolRules::sectionTool(tab);
    if (!tool)
        return SettingsPage::fitted(label, size.maximumHeight, size.width.value_or(-1), parent);
    // The tool's own pane is still to come; its floating section stands below the title.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(label);
    column->addWidget(new FloatingToolSettingsSection(*tool, FloatingToolSettings::shared(),
                                                      ThemeStore::shared()));
    column->addStretch();
    return SettingsPage::fitted(content, size.maximumHeight, size.width.value_or(-1), parent);
}

QWidget* toolPane(SettingsTab tab, AppModel& model)
{
    switch (tab) {
    case SettingsTab::items:
        return SettingsPage::itemsPane(model);
    case SettingsTab::clipboard:
        return SettingsPage::clipboardPane(model);
    case SettingsTab::kavoList:
        return SettingsPage::kavoListPane(model);
    case SettingsTab::calendar:
        return SettingsPage::calendarPane(model);
    case SettingsTab::timer:
        return SettingsPage::timerPane(model);
    case SettingsTab::currency:
        return SettingsPage::currencyPane(model);
    case SettingsTab::calculator:
        return SettingsPage::calculatorPane(model);
    case SettingsTab::kavoDock:
        return SettingsPage::kavoDockPane(model);
    case SettingsTab::worldClock:
        return SettingsPage::worldClockPane(model);
    case SettingsTab::weather:
        return SettingsPage::weatherPane(model);
    case SettingsTab::desktop:
        return SettingsPage::desktopPane(model);
    case SettingsTab::kavoLaunch:
        return SettingsPage::kavoLaunchPane(model);
    case SettingsTab::keyboard:
        return SettingsPage::keyboardPane(model);
    case SettingsTab::mouse:
        return SettingsPage::mousePane(model);
    case SettingsTab::shortcuts:
        return SettingsPage::shortcutsPane(model);
    case SettingsTab::privacy:
        return SettingsPage::privacyPane(model);
    case SettingsTab::general:
    case SettingsTab::appearance:
        break;
    }
    return nullptr;
}

} // namespace

namespace SettingsPage {

QWidget* fitted(QWidget* content, int maximumHeight, int width, QWidget* parent)
{
    auto* area = new FittedScrollArea(maximumHeight, parent);
    area->setWidget(content);
    if (width > 0)
        area->setFixedWidth(width);
    return area;
}

QWidget* weatherCalendar(AppModel& model, QWidget* parent)
{
    const auto size =
        SettingsPages::pageSize(SettingsTab::weather).value_or(SettingsPages::PageSize{});
    return fitted(weatherCalendarPane(model), size.maximumHeight, size.width.value_or(-1), parent);
}

QWidget* detail(SettingsTab tab, AppModel& model, QWidget* parent)
{
    if (SettingsPages::showsCombinedWeatherCalendar(tab))
        return weatherCalendar(model, parent);
    // The General pane lives on the home page; its detail is empty.
    if (tab == SettingsTab::general)
        return new QWidget(parent);
    if (tab == SettingsTab::appearance) {
        const auto size = SettingsPages::pageSize(tab).value_or(SettingsPages::PageSize{});
        return fitted(new AppearanceSettings(ThemeStore::shared(), FloatingToolSettings::shared()),
                      size.maximumHeight, size.width.value_or(-1), parent);
    }
    if (QWidget* pane = toolPane(tab, model)) {
        const auto size = SettingsPages::pageSize(tab).value_or(SettingsPages::PageSize{});
        return fitted(pane, size.maximumHeight, size.width.value_or(-1), parent);
    }
    return placeholder(SettingsTabs::title(tab), tab, parent);
}

} // namespace SettingsPage
