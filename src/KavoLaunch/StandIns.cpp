#include "KavoLaunch/StandIns.h"

FloatingLaunchState& FloatingLaunchState::shared()
{
    static FloatingLaunchState state;
    return state;
}

FloatingLaunchState::FloatingLaunchState() : ToolSwitch(QStringLiteral("kavoLaunch.enabled")) {}

void FloatingLaunchState::setSection(std::optional<LaunchSection> section)
{
    if (section_ == section)
        return;
    section_ = section;
    emit changed();
}

void FloatingLaunchState::closeFolders()
{
    ++folderClosings_;
    StandIn::record(QStringLiteral("FloatingLaunchState.closeFolders"));
}
