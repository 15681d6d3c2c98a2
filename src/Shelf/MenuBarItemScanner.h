#pragma once

#include "Shelf/DiscoveredItem.h"

#include <QHash>
#include <QList>
#include <QRectF>

#include <optional>

namespace Platform {
struct MenuBarItemRecord;
}

// Finds the other apps' tray items that stand in a bar (`Platform::MenuBarItems`) and
// describes each as a `DiscoveredItem`. An app is the process that owns items: its bundle
// identifier is the item's Id (else "pid:<n>"), its name the item's Title. Within an app an
// item's label is "#0" when it is the app's only item, else the first non-empty of its object
// path (unless the default "/StatusNotifierItem"), Title, tool-tip title and text, else "#"
// and its index. Holds no state; main thread only.
class MenuBarItemScanner {
public:
    // Empty without Accessibility; this process's own items and other Tolvane builds' (in a
    // development build) are left out.
    QList<DiscoveredItem> scan() const;
    // The items of the apps none of whose items stands in a bar (those the Shelf hid through
    // the allow list, or not placed yet), labelled as `scan()` labels them, with no frame.
    // Empty without Accessibility.
    QList<DiscoveredItem> unplacedItems() const;
    // Opens the item of `pid` that now carries `id`'s label; true when the request was sent.
    bool press(const MenuBarItemID& id, qint64 pid) const;
    // That item's frame now; none when it is not in a bar now.
    std::optional<QRectF> currentFrame(const MenuBarItemID& id, qint64 pid) const;
    // The platform handle of that item; none when it is not in a bar now.
    std::optional<QString> handle(const MenuBarItemID& id, qint64 pid) const;

    struct RunningApp {
        QString name;
        QImage icon;
        qint64 pid = 0;
    };
    // Every app that has items registered, shown or not, by bundle identifier (the first
    // registered wins).
    QHash<QString, RunningApp> runningApps() const;

    static QString bundleID(const Platform::MenuBarItemRecord& record);

    // What the scan sees of each app that has an item in a bar, for a person to compare with
    // the bar: one record per app, in registration order.
    struct Extra {
        QRectF frame; // top-left space; empty when the item's place is not known
        bool labelled = false;
        QString label;
    };
    struct AppRecord {
        QString name;                    // "?" when the app gives none
        std::optional<QString> bundleID; // none for an app without an id
        QString policy;                  // how the app runs; "?" where the desktop does not say
        std::optional<QString> skipped;  // why the scan leaves the app out
        QList<Extra> extras;
    };
    QList<AppRecord> diagnosis() const;
};

// Converts rectangles between the y-up screen space and the scanner's top-left space; its
// own inverse. None when no screen has its origin at (0, 0).
namespace ScreenCoordinates {
std::optional<QRectF> flip(const QRectF& rect);
} // namespace ScreenCoordinates
