#include "App/SettingsPages.h"

#include "App/ToolTable.h"
#include "AppSupport/RunKinds.h"
#include "Floating/StatusItems/OwnModule.h"

#include <algorithm>

namespace SettingsPages {

namespace {

// Whether the page belongs in this run, by its row in the tools' list: a run without floating
// tools opens a tool from its module's icon only, so a tool with no module cannot be opened
// there and its page would set up what nobody sees; the global shortcuts open the floating
// tools, so their page goes with them.
bool belongsInThisRun(SettingsTab tab)
{
    if (RunKinds::hasFloatingTools())
        return true;
    if (tab == SettingsTab::shortcuts)
        return false;
    return !ToolTable::forPage(tab) || OwnModules::ofPage(tab).has_value();
}

} // namespace

QList<SettingsTab> tiles()
{
    QList<SettingsTab> result;
    for (const SettingsTab tab : SettingsTabs::allCases()) {
        if (tab == SettingsTab::general || !belongsInThisRun(tab))
            continue;
        // Its page is then the weather's.
        if (tab == SettingsTab::calendar && SettingsTabs::sharesWeatherCalendarPage())
            continue;
        result.append(tab);
    }
    return result;
}

std::optional<PageSize> pageSize(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general:
        return std::nullopt;
    case SettingsTab::keyboard:
    case SettingsTab::mouse:
        return PageSize{std::nullopt};
    default:
        return PageSize{520};
    }
}

int columnCount(int width, int minimum, int spacing)
{
    return std::max(1, (width + spacing) / (minimum + spacing));
}

QList<GeneralSection> generalSections(bool updaterRunning)
{
    QList<GeneralSection> result{GeneralSection::startup};
    if (updaterRunning)
        result.append(GeneralSection::updates);
    result.append(GeneralSection::sync);
    if (RunKinds::hasFloatingTools())
        result.append(GeneralSection::gettingStarted);
    else
        result.append(GeneralSection::sounds);
    result.append(GeneralSection::hints);
    return result;
}

} // namespace SettingsPages
