#pragma once

// The window levels of the app's panels, highest first. The self-check compares panel levels
// against these numbers.
enum class FloatingLayer {
    dragging,    // the floating KavoDock while a drag is in progress, above everything
    chooser,     // the panel in which KavoLaunch favourites are picked
    auxiliary,   // Quick Look and the settings window while it is in use
    navigation,  // the navigation capsule and the floating Shelf
    lists,       // Desktop, KavoLaunch, clipboard and KavoList
    utilities,   // calculator, currency, timer, keyboard and mouse
    collections, // world clock, weather and calendar, the idle KavoDock; every new panel
};

namespace FloatingLayers {
constexpr int level(FloatingLayer layer)
{
    switch (layer) {
    case FloatingLayer::dragging:
        return 102;
    case FloatingLayer::chooser:
        return 8;
    case FloatingLayer::auxiliary:
        return 7;
    case FloatingLayer::navigation:
        return 6;
    case FloatingLayer::lists:
        return 5;
    case FloatingLayer::utilities:
        return 4;
    case FloatingLayer::collections:
        break;
    }
    return 3;
}
} // namespace FloatingLayers
