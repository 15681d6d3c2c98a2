#pragma once

// What the UI self-check suites hand the runner's `check` and `waitUntil`: the searches they run
// over their models and windows, the conditions several suites share, and the pieces their
// failure details are written from. Details are built only when a check fails and read the
// state at that moment, so a closed window prints "-" or -1 rather than what it was. Main
// thread.

#include "Clipboard/ClipItem.h"
#include "KavoDockKit/KavoDockItem.h"
#include "Platform/Geometry.h"
#include "Platform/Screens.h"
#include "ShelfKit/MenuBarItemID.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <optional>

class QWidget;

namespace FloatingCalculatorSelfTest {

// ---- Searches -------------------------------------------------------------------------
// The first element, in the collection's order, that `matches`; none when none does.
template <class Collection, class Predicate>
auto firstWhere(const Collection& collection, Predicate matches)
    -> std::optional<std::decay_t<decltype(*std::begin(collection))>>
{
    const auto found = std::find_if(std::begin(collection), std::end(collection), matches);
    if (found == std::end(collection))
        return std::nullopt;
    return *found;
}
// Whether any element matches: false for an empty collection.
template <class Collection, class Predicate>
bool anyWhere(const Collection& collection, Predicate matches)
{
    return std::any_of(std::begin(collection), std::end(collection), matches);
}
// Whether every element matches: true for an empty collection.
template <class Collection, class Predicate>
bool allWhere(const Collection& collection, Predicate matches)
{
    return std::all_of(std::begin(collection), std::end(collection), matches);
}

// The first screen whose frame meets `rect`, and the first that holds its centre.
std::optional<Platform::Screens::Screen> firstScreenIntersecting(const Platform::ScreenRect& rect);
std::optional<Platform::Screens::Screen> firstScreenHoldingCentre(const Platform::ScreenRect& rect);
// The first of the app's visible top-level windows at `level` that is not a floating panel
// (the settings window while it floats above the tools).
QWidget* firstWindowAtLevel(int level);

// ---- Shared conditions ----------------------------------------------------------------
// How many clipboard cards "clipboard.card.0" to "clipboard.card.39" have a recorded frame
// while the clipboard's panel exists; 0 without the panel.
int clipCards();
// Whether every KavoList category capsule "clipboard.category.<raw>" has a recorded frame while
// the clipboard's panel exists.
bool allCategoryCapsulesRecorded();
// One of the app's own menu-bar items: a module item or one of Tolvane's own.
bool isOwnShelfItem(const MenuBarItemID& id);
// Whether hiding a feature left the CPU where it was: below before + max(15 % of before, 0.5).
bool cpuStayedFlat(double before, double after);
// Whether `a` lies within `tolerance` of `b`.
bool within(double a, double b, double tolerance = 1);

// ---- Detail pieces --------------------------------------------------------------------
QString text(bool value);
// A frame as "{{x, y}, {w, h}}", "-" when there is none.
QString text(const std::optional<Platform::ScreenRect>& frame);
// A number, or `missing` when there is none.
QString text(std::optional<int> value, int missing);
// The window's place in the on-screen list, or `missing` without a window or a place.
QString zText(const QWidget* window, int missing = -1);
// `["gif", "image", ...]`: the kinds of the clipboard items in their order.
QString kindsText(const QList<ClipKind>& kinds);
// A duration in seconds as milliseconds: "12.3 ms".
QString millisecondsText(double seconds);
// Two CPU readings, after then before: "1.20% vs 0.80%".
QString cpuText(double after, double before);
// The dock's items as their cards title them, joined by ", ": a file's name ("File" without
// one), "Image", a text's one-line preview of at most 40 characters ("Text" without one).
QString dockItemsText(const QList<KavoDockItem>& items);
// Indices joined by ",", as the dock suite names its selected cards.
QString indicesText(const QList<int>& indices);
// Descriptions joined by " | ", as the dock suite lists what a drag wrote.
QString writersText(const QStringList& writers);

} // namespace FloatingCalculatorSelfTest
