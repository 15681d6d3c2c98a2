#pragma once

#include "ShelfKit/MenuBarItemID.h"
#include "ShelfKit/Tier.h"

#include <QByteArray>
#include <QList>

#include <optional>

// One remembered item: where it belongs and its place there (smaller first; indexes need not
// be contiguous or unique).
struct TrackedItem {
    MenuBarItemID itemID;
    Tier tier = Tier::visible;
    qint64 sortIndex = 0;

    const MenuBarItemID& id() const { return itemID; }
    friend bool operator==(const TrackedItem&, const TrackedItem&) = default;
};

// The whole arrangement of every item the Shelf has seen, in the order entries were added.
// Nothing here removes an entry: an item of an app that is not running keeps its tier and
// place. The operations act on the first entry with an id; untracked ids change nothing.
struct TierAssignments {
    QList<TrackedItem> items;

    friend bool operator==(const TierAssignments&, const TierAssignments&) = default;

    // The entries of one tier, by sort index; equal indexes keep their stored order.
    QList<TrackedItem> itemsIn(Tier tier) const;
    // Adds the ids not yet tracked, in order, at the end of `visible`; true when it added any.
    bool reconcile(const QList<MenuBarItemID>& discovered);
    // Moves a tracked item to the end of `tier` (also when it is there already).
    void setTier(Tier tier, const MenuBarItemID& id);
    // Moves a tracked item to `index` within its own tier (clamped) and numbers that tier
    // 0 … n−1 in the new order.
    void move(const MenuBarItemID& id, qsizetype index);
    // Gives the listed items of `tier` the positions of the list; others keep theirs.
    void reorder(Tier tier, const QList<MenuBarItemID>& ids);
    bool contains(const MenuBarItemID& id) const;

    // The compact JSON of "Organizer.json": {"items":[{"itemID":{…},"tier":…,"sortIndex":…}]}.
    QByteArray encoded() const;
    // None when any required key is missing or of the wrong type, or a tier is not one of the
    // three raw values: such a file is rejected whole.
    static std::optional<TierAssignments> decoded(const QByteArray& bytes);

private:
    qint64 nextSortIndex(Tier tier) const;
};

// A retry record for reorder attempts; the organizer throttles its moves by time instead.
struct ReorderAttempt {
    static constexpr int maxAttempts = 5;

    ReorderAttempt(MenuBarItemID itemID, Tier destinationTier, int destinationIndex)
        : itemID(std::move(itemID)), destinationTier(destinationTier),
          destinationIndex(destinationIndex)
    {}

    MenuBarItemID itemID;
    Tier destinationTier;
    int destinationIndex;
    int failures = 0;

    bool shouldRetry() const { return failures < maxAttempts; }
    void recordFailure() { ++failures; }
    friend bool operator==(const ReorderAttempt&, const ReorderAttempt&) = default;
};
