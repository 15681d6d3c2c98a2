#pragma once

#include "AppSupport/ToolSwitch.h"
#include "Files/FileCategory.h"
#include "Files/FolderIndex.h"

#include <QKeyEvent>
#include <QObject>

#include <memory>
#include <optional>

class LaunchFavorites;
class RecentDocuments;

enum class LaunchSection { apps, files, recents };

namespace LaunchSections {
const QList<LaunchSection>& all();
QString rawValue(LaunchSection section);
std::optional<LaunchSection> fromRawValue(const QString& raw);
QString title(LaunchSection section);
QString symbol(LaunchSection section);
} // namespace LaunchSections

// KavoLaunch's one state: its switch ("kavoLaunch.enabled"), the open section, the folders
// browsed inside My Files & Folders (innermost last, each with its own live index), the kind
// chosen in a folder shown by kind, the kind filter of Recent Documents and the counter that
// sends the card strips back to their first card. It owns the Recent Documents model and
// points to the shared favourites. The views, the settings pane and the navigation share it.
// Main thread only.
class FloatingLaunchState : public QObject, public ToolSwitch {
    Q_OBJECT
public:
    struct Browse {
        QString url; // the folder's path
        bool byKind = false;
        std::shared_ptr<FolderIndex> index;
        bool operator==(const Browse& other) const
        {
            return url == other.url && byKind == other.byKind && index == other.index;
        }
    };

    static FloatingLaunchState& shared();
    // A state over other models (tests).
    FloatingLaunchState(LaunchFavorites& favorites, std::unique_ptr<RecentDocuments> recents);
    ~FloatingLaunchState() override;

    // Writes "kavoLaunch.enabled" on a change; turning it off closes the launcher.
    void setEnabled(bool enabled);

    std::optional<LaunchSection> section() const { return section_; }
    // Sets the section directly (the navigation, after `closeFolders`).
    void setSection(std::optional<LaunchSection> section);
    // Opens a section, or closes it when it is the open one.
    void select(LaunchSection section);

    const QList<Browse>& stack() const { return stack_; }
    std::optional<Browse> browsing() const;
    void browse(const QString& folder, bool byKind);
    void back();
    // Stops the indexes of every browsed folder, empties the stack and clears the kind.
    void closeFolders();
    int folderClosings() const { return folderClosings_; }

    std::optional<FileCategory> kind() const { return kind_; }
    void setKind(std::optional<FileCategory> kind);
    QList<FileCategory> kinds(const Browse& browse) const;
    std::optional<FileCategory> shownKind(const Browse& browse) const;

    std::optional<FileCategory> recentKind() const { return recentKind_; }
    void setRecentKind(std::optional<FileCategory> kind);
    std::optional<FileCategory> shownRecentKind() const;

    int scrollRequest() const { return scrollRequest_; }
    LaunchFavorites& favorites() const { return favorites_; }
    RecentDocuments& recents() const { return *recents_; }

    // Run each time the launcher comes on screen.
    void opened();
    // Left and Right move between sections (cyclically), Backspace goes back one folder.
    bool handleKey(const QKeyEvent& event);
    bool handleKey(int key);

signals:
    void changed();

private:
    void setStack(QList<Browse> stack);
    void bumpScroll();
    static void stopIndex(const Browse& browse);

    LaunchFavorites& favorites_;
    std::unique_ptr<RecentDocuments> recents_;
    std::optional<LaunchSection> section_;
    QList<Browse> stack_;
    std::optional<FileCategory> kind_;
    std::optional<FileCategory> recentKind_;
    int scrollRequest_ = 0;
    int folderClosings_ = 0;
};
