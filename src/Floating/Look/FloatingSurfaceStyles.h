#pragma once

// The corner radius and legibility of every floating surface in the tools' views, in one
// place: a tool view passes one of these to `floatingSurface` instead of writing numbers of
// its own, so the look of all tools is changed here and checked by one table test.

namespace FloatingSurfaces {

struct Style {
    double cornerRadius = 0;
    double legibility = 0;
};

// Calculator.
inline constexpr Style calculatorKeypad{26, 0.2};
inline constexpr Style calculatorDisplay{22, 0.55};
inline constexpr Style calculatorConversionPanel{18, 0.55};
inline constexpr Style calculatorTape{18, 0.55};

// Onboarding.
inline constexpr Style onboardingWindow{26, 0.72};

// Weather and calendar.
inline constexpr Style eventEditor{20, 0.85};
inline constexpr Style weatherMonthCard{20, 0.5};
inline constexpr Style weatherYearCard{20, 0.5};
inline constexpr Style weatherLocationPrompt{20, 0.45};
inline constexpr Style weatherPaddedAgenda{20, 0.45};
inline constexpr Style weatherAgendaList{15, 0.45};
inline constexpr Style weatherContextLine{13, 0.45};
inline constexpr Style weatherDateJumpButton{13, 0.3};
// The small chevrons, page and add-event buttons and section headers.
inline constexpr Style weatherSmallControl{11, 0.35};
// A scene card: its corner radius is the parent view's.
inline constexpr double weatherSceneCardLegibility = 0.5;

// Timer.
inline constexpr Style timerSavePresetCard{20, 0.55};
inline constexpr Style timerSetupCard{20, 0.5};
inline constexpr Style timerCollapsedSetup{17, 0.4};
// The menu bar view, its alert-sound menu and its timers menu.
inline constexpr Style timerMenu{15, 0.4};

// The headers of the floating clipboard, the floating KavoList view and the sound utilities.
inline constexpr Style toolHeader{20, 0.42};
// The toasts of the floating clipboard and the floating KavoList view.
inline constexpr Style toast{12, 0.6};

// Currency.
inline constexpr Style currencyActiveCard{18, 0.55};
inline constexpr Style currencyCard{18, 0.4};
inline constexpr Style currencyEmptyCard{18, 0.45};
inline constexpr Style currencyRateStrip{16, 0.35};

// KavoLaunch.
inline constexpr Style kavoLaunchAppCard{18, 0.5};
inline constexpr Style kavoLaunchAddCard{18, 0.35};
inline constexpr Style kavoLaunchMissingItemCard{16, 0.45};
inline constexpr Style kavoLaunchFolderBar{16, 0.35};

// KavoDock and KavoShare.
inline constexpr Style dockCardHovered{18, 0.36};
inline constexpr Style dockCard{18, 0.28};
inline constexpr Style shareColumn{12, 0.4};

// World clock; an item takes its corner radius from the parent view.
inline constexpr Style worldClockStrip{18, 0.45};
inline constexpr double worldClockItemLegibility = 0.5;

// Shelf.
inline constexpr Style shelfPanel{17, 0.35};
inline constexpr Style shelfTileIncreasedContrast{12, 0.3};
inline constexpr Style shelfTile{12, 0.18};

// Desktop files.
inline constexpr Style fileCard{16, 0.5};
inline constexpr Style desktopCaptureCapsule{16, 0.42};
inline constexpr Style desktopCaptureLabel{8, 0.4};

// The shared cards of the panel pieces.
inline constexpr Style permissionCard{18, 0.5};
inline constexpr Style messageCard{18, 0.45};
inline constexpr Style searchField{16, 0.45};
inline constexpr Style collectionCapsule{16, 0.42};

// A navigation capsule: 14, 17 or 21 by capsule size (small, medium, large).
inline constexpr double navigationCapsuleLegibility = 0.3;
inline constexpr double navigationCapsuleRadii[3] = {14, 17, 21};

// Variants chosen by a view's state.
inline constexpr Style currency(bool active)
{
    return active ? currencyActiveCard : currencyCard;
}
inline constexpr Style dock(bool hovered)
{
    return hovered ? dockCardHovered : dockCard;
}
inline constexpr Style shelfTileFor(bool increasedContrast)
{
    return increasedContrast ? shelfTileIncreasedContrast : shelfTile;
}
// `sizeIndex` is 0, 1 or 2 for small, medium and large.
inline constexpr Style navigationCapsule(int sizeIndex)
{
    return {navigationCapsuleRadii[sizeIndex < 0   ? 0
                                   : sizeIndex > 2 ? 2
                                                   : sizeIndex],
            navigationCapsuleLegibility};
}

} // namespace FloatingSurfaces
