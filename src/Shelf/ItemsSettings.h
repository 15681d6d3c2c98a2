#pragma once

#include "ShelfKit/TierAssignments.h"

#include <QList>
#include <QWidget>

#include <optional>

class OrganizerModel;
class QCheckBox;
class QLabel;
class QVBoxLayout;
class TierGrid;

// The Shelf page of the settings: the Shelf switch, the first notice that applies (off, a
// missing permission, or that the desktop's own tray holds the icons), and the three tiers to
// arrange by drag and drop. Everything goes through the organizer, which saves and makes the
// bar follow; the page redraws whenever the organizer changes.
class ItemsSettings final : public QWidget {
    Q_OBJECT
public:
    explicit ItemsSettings(OrganizerModel& model, QWidget* parent = nullptr);

    enum class Notice { none, shelfOff, accessibility, fullDiskAccess, screenRecording };
    // Which notice the page shows now.
    Notice notice() const;
    QCheckBox* enableSwitch() const { return switch_; }
    QList<TierGrid*> grids() const { return grids_; }
    // The "No Tray Icons Found" notice is up.
    bool showsNothingFound() const { return nothingFound_; }
    // The drop rule: a tier that does not list the item takes it last; a position then
    // places it there.
    void handleDrop(const MenuBarItemID& id, Tier tier, std::optional<int> position);
    void rebuild();

private:
    OrganizerModel& model_;
    QCheckBox* switch_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    QList<TierGrid*> grids_;
    bool nothingFound_ = false;
    bool rebuildPending_ = false;
};
