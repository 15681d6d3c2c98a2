#include "App/SettingsPages.h"

#include "AppSupport/RunKinds.h"

#include <algorithm>

namespace SettingsPages {

QList<SettingsTab> tiles()
{
    const bool full = RunKinds::hasFloatingTools();
    QList<SettingsTab> result;
    for (const SettingsTab tab : SettingsTabs::allCases()) {
        switch (tab) {
        case SettingsTab::general:
            continue;
        case SettingsTab::calendar:
            // Its page is then the weather's.
            if (SettingsTabs::sharesWeatherCalendarPage())
                continue;
            break;
        case SettingsTab::desktop:
        case SettingsTab::kavoLaunch:
        case SettingsTab::keyboard:
        case SettingsTab::mouse:
        case SettingsTab::shortcuts:
            if (!full)
                continue;
            break;
        default:
            break;
        }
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
