#pragma once

#include "AppSupport/SettingsTab.h"

#include <QList>

#include <optional>

// The rules of the settings window's pages that do not need a window: which tiles the home
// page shows, how big each page is and which sections the General pane holds, all by the kind
// of run.
namespace SettingsPages {

// The home page's tiles in this run, in page order. The home page itself has none. Runs with
// floating tools lead both weather and calendar to one combined page and show every page; the
// others leave out the pages of the tools that have no menu-bar module (AppSupport/Tools.def),
// which they cannot open, and the global shortcuts' page.
QList<SettingsTab> tiles();

struct PageSize {
    // None: the page takes the width it needs. A page is as tall as its content: the window's
    // one scroll area scrolls a page taller than the window.
    std::optional<int> width = 520;
    friend bool operator==(const PageSize&, const PageSize&) = default;
};
// The size of a detail page; `general` is the home page and has none.
std::optional<PageSize> pageSize(SettingsTab tab);

// The home page's grid: adaptive columns of at least `minimum` points with `spacing` between.
inline constexpr int homeWidth = 520;
inline constexpr int homeContentWidth = homeWidth - 2 * 20;
inline constexpr int tileMinimumWidth = 104;
inline constexpr int tileMaximumWidth = 130;
inline constexpr int tileSpacing = 16;
int columnCount(int width, int minimum = tileMinimumWidth, int spacing = tileSpacing);

enum class GeneralSection { startup, updates, sync, sounds, gettingStarted, hints };
// The General pane's sections in order; Updates only while the updater runs.
QList<GeneralSection> generalSections(bool updaterRunning);

} // namespace SettingsPages
