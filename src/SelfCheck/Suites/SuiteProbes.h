#pragma once

// Small probes the suites share: each reads the state it is handed and gives a value, a flag
// or a text for a check or its detail. Pure, so the unit tests pin them; the suites that call
// them are named at each. Main thread only where a widget is involved.

#include "ClipboardHistoryKit/ClipValues.h"
#include "Platform/Geometry.h"
#include "Platform/RichText.h"
#include "Shelf/DiscoveredItem.h"
#include "ShelfKit/MenuBarItemID.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>

class QScrollArea;
class QWidget;
struct TextReplacement;

namespace SuiteProbes {

// ---- Clipboard and Kavo List suite ------------------------------------------------------
// What a rich text's runs were seen to carry; a flag once set stays set.
struct StyleSeen {
    bool bold = false;
    bool italic = false;
    bool red = false;
};
// A strong red: red above 0.8 and green below 0.4.
bool isRed(const QColor& colour);
// One run's attributes; runs without a font trait or colour change nothing.
void scanStyle(const Platform::TextAttributes& attributes, StyleSeen& seen);
StyleSeen scanStyles(const Platform::AttributedText& text);
struct ColourSeen {
    bool black = false;
    bool red = false;
};
// One run's foreground: absent (drawn in the label colour) or the label colour itself is
// skipped; black is all three channels below 0.15.
void scanForeground(const std::optional<QColor>& colour, const QColor& labelColour,
                    ColourSeen& seen);
ColourSeen scanForegrounds(const Platform::AttributedText& text, const QColor& labelColour);
bool newestFirst(const QDateTime& first, const QDateTime& second);
bool isRich(const TextReplacement& item);
// Tops (maximum y) and horizontal centres within 2 pt; an absent reference is top 0, centre 0.
bool samePlace(const Platform::ScreenRect& frame,
               const std::optional<Platform::ScreenRect>& reference);
// By item count; the first of equals; none for an empty list.
std::optional<ClipboardHistoryLimit> largestLimit(const QList<ClipboardHistoryLimit>& limits);
// By item count; the first of equals; none for an empty list.
std::optional<ClipboardHistoryLimit> smallestLimit(const QList<ClipboardHistoryLimit>& limits);

// ---- Input sound suite ------------------------------------------------------------------
// Every list of the map joined into one, in the map's order.
template <typename Key, typename Value>
QList<Value> allValues(const std::map<Key, QList<Value>>& lists)
{
    QList<Value> all;
    for (const auto& [key, values] : lists)
        all.append(values);
    return all;
}
// Each byte as two lower-case hexadecimal digits, joined.
QString hex(const QByteArray& digest);

// ---- Weather and calendar suite ---------------------------------------------------------
QList<QRectF> allFrames(const std::map<QString, std::map<QString, QRectF>>& frames);
// The eight hour columns, as the first and last index, that a day's hours show from `hour`:
// held back to end with the day's last column, so a day of 23 or 25 hours (the eve of a clock
// change) moves them; from 0 when the hour is not one of the day's.
std::pair<qint64, qint64> eightHoursFrom(const QList<QDateTime>& hours, const QDateTime& hour);
// The shown widget inside `window` recorded under the test name `name`; none without one.
QWidget* recordedWidget(QWidget* window, const QString& name);
// The texts `widget` and its children paint, in the order they paint them, each line of a
// wrapped text on its own; what is painted as a picture (a cached face, an icon) is not read.
QStringList paintedTexts(QWidget& widget);

// ---- Shelf suite ------------------------------------------------------------------------
// The fixture menu-bar icon: a filled circle in (8, 10, 24, 24) and bars (44, 10, 16, 24),
// (68, 10, 16, 24), (92, 10, 16, 24), in points from the image's bottom left, grey of white
// 0.1, opaque; drawn at the image's device pixel ratio.
void drawFixtureMenuBarIcon(QImage& image);
// Each next rectangle's minimum x minus the previous one's maximum x.
QList<double> gaps(const QList<Platform::ScreenRect>& rects);
// An action that appends every item it is handed to `into`.
std::function<void(const MenuBarItemID&)> recorder(QList<MenuBarItemID>& into);
// The last recorded item's printed form, or "nothing".
QString lastItemText(const QList<MenuBarItemID>& recorded);
// Whether entry `a`'s centre is strictly nearer `x` than entry `b`'s (0 without a centre).
bool nearer(const QHash<int, double>& centres, double x, int a, int b);
// Of `indices`, the one whose centre is nearest `x`; the first of equals; none when empty.
std::optional<int> nearestIcon(const QList<int>& indices, const QHash<int, double>& centres,
                               double x);
// A made-up discovered item: the given identity and name, the icon `iconOf` finds for the
// bundle identifier (none: no icon), pid -1 and no frame.
DiscoveredItem fixtureItem(const QString& bundleID, const QString& appName,
                           const QString& itemLabel,
                           const std::function<QImage(const QString&)>& iconOf);

// ---- Panel rule suite and sandbox suite -------------------------------------------------
std::function<void()> counter(int& taps);
std::function<void(int)> completion(bool& done);

// ---- Kavo Dock selection suite ----------------------------------------------------------
// Whether `selection` is exactly the ids of `held` at `positions`.
template <typename Id>
bool selected(const QList<Id>& held, const QSet<Id>& selection, const QList<int>& positions)
{
    QSet<Id> expected;
    for (const int position : positions) {
        if (position < 0 || position >= held.size())
            return false;
        expected.insert(held.at(position));
    }
    return expected == selection;
}
// The positions of the selected held items, ascending, joined by ","; empty when none.
template <typename Id> QString selectedPositions(const QList<Id>& held, const QSet<Id>& selection)
{
    QStringList positions;
    for (qsizetype i = 0; i < held.size(); ++i)
        if (selection.contains(held.at(i)))
            positions.append(QString::number(i));
    return positions.join(u',');
}

// ---- Settings captures ------------------------------------------------------------------
// The first scroll area of the tree, depth first (the view itself, then its children in
// order), that has a content widget and may show a vertical scroll bar; none without one.
QScrollArea* firstScrollView(QWidget* view);

// ---- Clipboard captures -----------------------------------------------------------------
// The panel frame (zero without a panel) inset by 12 pt, within the visible frame, cut to its
// top 450 pt (y up).
Platform::ScreenRect clipTop(const std::optional<Platform::ScreenRect>& panelFrame,
                             const Platform::ScreenRect& visible);
// The centre of a quick-paste hint's frame; none when it is not recorded.
std::optional<Platform::ScreenPoint> rowPoint(const std::optional<Platform::ScreenRect>& hint);

} // namespace SuiteProbes
