#include "Navigation/CapsuleNavigationHost.h"

#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Navigation/NavigationLinks.h"

void CapsuleNavigationHost::route(const NavDestination& destination)
{
    auto& links = NavigationLinks::shared();
    const auto showClipboard = [&links](bool kavoList) {
        if (links.setCollectionTab)
            links.setCollectionTab(kavoList);
        FloatingToolHost& host = FloatingTools::host(FloatingToolID::clipboard);
        if (host.isVisible())
            host.bringForward();
        else
            host.show();
    };
    using Kind = NavDestination::Kind;
    switch (destination.kind) {
    case Kind::tool:
        if (destination.tool == FloatingToolID::kavoList)
            showClipboard(true);
        else if (destination.tool == FloatingToolID::clipboard)
            FloatingTools::host(FloatingToolID::clipboard).show();
        else
            FloatingTools::host(destination.tool).show();
        return;
    case Kind::kavoList:
        showClipboard(true);
        return;
    case Kind::clipboard:
        showClipboard(false);
        return;
    case Kind::launch:
        if (links.closeLaunchFolders)
            links.closeLaunchFolders();
        if (links.setLaunchSection)
            links.setLaunchSection(destination.value);
        FloatingTools::host(FloatingToolID::kavoLaunch).show();
        return;
    case Kind::desktop: {
        FloatingTools::host(FloatingToolID::desktop).show();
        const auto selected = links.desktopSelected ? links.desktopSelected() : std::nullopt;
        if (selected != destination.value && links.selectDesktopCategory)
            links.selectDesktopCategory(destination.value);
        return;
    }
    case Kind::settings:
        if (links.openGeneralSettings)
            links.openGeneralSettings();
        return;
    }
}

void CapsuleNavigationHost::openSoundSettings(FloatingToolID tool)
{
    FloatingTools::openSettings(tool);
}
