#include "Navigation/NavigationLinks.h"

NavigationLinks& NavigationLinks::shared()
{
    static NavigationLinks links;
    return links;
}

void NavigationLinks::reset()
{
    switches = {};
    clipboardHotkey = {};
    quickPaste = {};
    setCollectionTab = {};
    desktopCategories = {};
    desktopSelected = {};
    selectDesktopCategory = {};
    closeLaunchFolders = {};
    setLaunchSection = {};
    openGeneralSettings = {};
    soundIsOn = {};
    setSoundOn = {};
    dismissShelf = {};
}
