#pragma once

// Moves everything in one sync folder into another when the user chooses a new sync folder,
// losing nothing: a rename where the system allows it, else a copy of every file that is then
// read back and compared before the old folder is emptied. A new folder that already holds
// some of the same files (the folder a sync program brought from another computer) is merged
// with: identical files are taken as there, a file that differs stops the move. Whatever
// fails before the old folder is emptied undoes what the move made, so both folders stay as
// they were. A link to a folder counts as that folder. Blocking file work: call it off the
// main thread. Any thread.

#include <QString>
#include <QStringList>

#include <optional>

namespace Platform {

// Why a sync folder move moved nothing, for the settings to word.
struct SyncFolderMoveError {
    enum class Kind {
        notFullPath,        // a folder was not named by its full path
        targetNotFolder,    // something other than a folder stands at the new path (`path`)
        targetNotMade,      // there was nothing to move, and the new folder could not be made
        sourceNotFolder,    // the current sync folder (`path`) is not a plain folder
        targetInsideSource, // the new folder (`path`) lies inside the current one
        sourceInsideTarget, // the current folder lies inside the new one (`path`)
        specialEntry,       // an entry of the current folder (`path`) is a link or special file
        contentsDiffer,     // both folders hold the entry `path`, with different contents
        folderNotMade,      // a folder above the new one (`path`) could not be made
        notCopied,          // the entry `path` could not be copied and checked
    };
    Kind kind = Kind::notFullPath;
    // The folder or the entry (relative to the sync folder) the kind is about.
    QString path = {};
    // The system's error number where the kind has one, else 0.
    int systemError = 0;

    friend bool operator==(const SyncFolderMoveError&, const SyncFolderMoveError&) = default;
};

struct SyncFolderMoveResult {
    // Set when nothing moved: why.
    std::optional<SyncFolderMoveError> error;
    // Entries of the old folder that were copied and checked but could not be removed.
    QStringList leftBehind;
    bool renamed = false;
};

SyncFolderMoveResult moveSyncFolder(const QString& from, const QString& to);

// Whether `folder` holds anything but empty folders (a link counts as something): a folder
// that holds nothing else holds nothing to lose.
bool folderHoldsFiles(const QString& folder);
// Removes `folder` and the empty folders below it; rmdir alone, so it never takes a folder
// that holds anything.
void removeEmptyFolders(const QString& folder);

} // namespace Platform
