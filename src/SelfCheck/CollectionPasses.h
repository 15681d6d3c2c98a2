#pragma once

// The lists the UI self-check suites compare, made one element at a time and in order from one
// input collection: the kinds of the clipboard items, the titles of the navigation rows, the
// frames of open panels, the ids of dock items, the made-up Shelf items. A pass only computes;
// the suite decides what to compare and what to report. An empty input gives an empty list and
// a missing source gives a missing element, never an error. Main thread.

#include "Clipboard/ClipItem.h"
#include "Files/FileCategory.h"
#include "Files/FileEntry.h"
#include "Floating/Panels/FloatingToolID.h"
#include "InputSounds/InputSoundTypes.h"
#include "KavoDockKit/KavoDockItem.h"
#include "KavoDockKit/KavoShareRecord.h"
#include "KavoLaunch/LaunchFavorites.h"
#include "KavoListKit/KavoListCategory.h"
#include "KavoListKit/TextReplacement.h"
#include "Navigation/NavigationState.h"
#include "Navigation/ShortcutAction.h"
#include "Platform/Geometry.h"
#include "Shelf/DiscoveredItem.h"
#include "Shelf/ShelfState.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <functional>
#include <iterator>
#include <optional>
#include <type_traits>
#include <vector>

class FloatingToolHost;
class QWidget;

namespace FloatingCalculatorSelfTest {

// ---- The common forms -----------------------------------------------------------------
// One element per input element, in input order: `transform` may be a function or a member.
template <class Collection, class Transform>
auto mapped(const Collection& collection, Transform transform)
{
    using Element = decltype(*std::begin(collection));
    using Result = std::decay_t<std::invoke_result_t<Transform&, Element>>;
    QList<Result> result;
    for (const auto& element : collection)
        result.append(std::invoke(transform, element));
    return result;
}
// The same, keeping only the elements `transform` yields a value for.
template <class Collection, class Transform>
auto compactMapped(const Collection& collection, Transform transform)
{
    using Element = decltype(*std::begin(collection));
    using Result = typename std::decay_t<std::invoke_result_t<Transform&, Element>>::value_type;
    QList<Result> result;
    for (const auto& element : collection)
        if (auto value = std::invoke(transform, element))
            result.append(std::move(*value));
    return result;
}
// The first `count` elements (all of them without a count) with their offsets.
template <class Collection, class Transform>
auto enumeratedMapped(const Collection& collection, Transform transform,
                      std::optional<qsizetype> count = std::nullopt)
{
    using Element = decltype(*std::begin(collection));
    using Result = std::decay_t<std::invoke_result_t<Transform&, int, Element>>;
    QList<Result> result;
    int offset = 0;
    for (const auto& element : collection) {
        if (count && offset >= *count)
            break;
        result.append(std::invoke(transform, offset, element));
        ++offset;
    }
    return result;
}
// The integers from `from` up to, not including, `to`.
QList<int> numbers(int from, int to);

// ---- Panels and hosts -----------------------------------------------------------------
// The panel's hit regions without their corner radii, in the content's top-left coordinates;
// empty without a panel.
QList<QRectF> regionRects(const FloatingToolHost& host);
// The tools' hosts; kavoList shares the clipboard's host.
QList<FloatingToolHost*> hosts(const QList<FloatingToolID>& tools);
// Each host's drawn surface (its panel frame inset by 28 pt); none for a host without a panel.
QList<std::optional<Platform::ScreenRect>> compositionFrames(const QList<FloatingToolHost*>& hosts);
// How many panels each tool's host holds: the current one and those left on other desktops.
QList<int> panelCounts(const QList<FloatingToolID>& tools);
// The place of each host's panel in the on-screen list; hosts without a panel on screen are
// left out.
QList<int> zIndices(const QList<FloatingToolHost*>& hosts);

// ---- Shelf ----------------------------------------------------------------------------
// The made-up apps' item ids `<prefix><stem><n>` for n in [from, to), each labelled "#0"; the
// Shelf suite's stems are "app", "many", "lots" and "pos".
QList<MenuBarItemID> shelfFixtureIDs(const QString& stem, int from, int to);
// A scan's items for the ids, named `<namePrefix><offset>`; only the first `count` with one.
QList<DiscoveredItem> shelfFixtureItems(const QList<MenuBarItemID>& ids, const QString& namePrefix,
                                        std::optional<qsizetype> count = std::nullopt);
// How the entry is drawn: "glyph-template", "glyph-colour", "app", "symbol" or "placeholder".
QString iconKind(const ShelfState::Entry& entry);
QList<QString> iconKinds(const QList<ShelfState::Entry>& entries);

// ---- Shortcuts and navigation ---------------------------------------------------------
// "<action>=<status>", or "<action>=-" before the registry judged it.
QString shortcutStatusText(ShortcutAction action);
// The quick-paste position of each action: 1 to 9, none for every other action.
QList<std::optional<int>> quickPastePositions(const QList<ShortcutAction>& actions);
// The Desktop destination of a file category.
NavDestination desktopDestination(FileCategory category);
// Halves away from zero: 12.5 gives 13, -12.5 gives -13.
int rounded(double value);
// Where a hint of `size` shows for `anchor` on `screen` (all y-up): below the anchor, above it
// when there is no room below, kept 6 pt inside the screen, on whole points.
Platform::ScreenRect expectedHintFrame(const Platform::ScreenRect& anchor,
                                       Platform::ScreenSize size,
                                       const Platform::ScreenRect& screen);

// ---- Clipboard and KavoList -----------------------------------------------------------
QList<ClipKind> kinds(const QList<ClipItemPtr>& items);
QList<QDateTime> createdDates(const QList<ClipItemPtr>& items);
QList<QUuid> uuids(const QList<ClipItemPtr>& items);
// A plain copy of one history item's stored fields, so the history can be put back later.
struct Saved {
    ClipKind kind = ClipKind::text;
    QString text;
    std::optional<QByteArray> image;
    std::optional<QByteArray> rich;
    QDateTime date;
    QUuid uuid;
    friend bool operator==(const Saved&, const Saved&) = default;
};
QList<Saved> savedCopies(const QList<ClipItemPtr>& items);
// The KavoList tab an item shows under: text, gifs for an animated image, else images.
KavoListCategory category(const TextReplacement& item);

// ---- Dock, share and files ------------------------------------------------------------
QList<KavoDockKind> kinds(const QList<KavoDockItem>& items);
QList<std::optional<QUrl>> fileURLs(const QList<KavoDockItem>& items);
QList<QUuid> ids(const QList<KavoDockItem>& items);
QList<QUuid> ids(const QList<KavoShareRecord>& records);
QList<QUrl> urls(const QList<FileEntry>& entries);
QList<QString> names(const QList<FileEntry>& entries);
// The drag tile on screen for each item; none when its view is gone or has no window.
QList<QWidget*> dragTiles(const QList<KavoDockItem>& items);
// Fresh dock text cards "Snippet <n>" for n in [from, to).
QList<KavoDockItem> dockTextFixtures(int from, int to);
// "<title>=<how many of the entries are of the category>".
QString categoryCountText(FileCategory category, const QList<FileEntry>& entries);
// The bundle's file name ("Calculator.app") and the full path of each favourite app.
QString bundleFileName(const FaveApp& app);

// ---- Sounds ---------------------------------------------------------------------------
// The library key of a recorded sample: "keyboard.<style>.<name>" ("key", "wide", "return").
QString sampleKey(KeyboardSoundStyle style, const QString& name);
QList<QString> sampleKeys(KeyboardSoundStyle style, const QStringList& names);
// The loudest sample's size; 0 without samples.
float peak(const std::vector<float>& samples);

} // namespace FloatingCalculatorSelfTest
