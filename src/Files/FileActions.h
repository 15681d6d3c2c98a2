#pragma once

#include "AppSupport/Installed.h"
#include "Files/FileEntry.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

// What opening and revealing a file does: the desktop's default app and file manager by default;
// the self-check and tests install a `ScriptedFileOpener` that only notes the files. Main thread
// only.
class FileOpener : public Installed<FileOpener> {
public:
    virtual ~FileOpener() = default;
    // When nothing opens it, beeps, logs why and returns false.
    virtual bool open(const QUrl& url);
    virtual void reveal(const QList<QUrl>& urls);
};

// An opener that hands each file to `opens` or `reveals` and reports it opened.
class ScriptedFileOpener final : public FileOpener {
public:
    ScriptedFileOpener(std::function<void(const QUrl&)> opens,
                       std::function<void(const QList<QUrl>&)> reveals)
        : opens_(std::move(opens)), reveals_(std::move(reveals))
    {}
    bool open(const QUrl& url) override
    {
        opens_(url);
        return true;
    }
    void reveal(const QList<QUrl>& urls) override { reveals_(urls); }

private:
    std::function<void(const QUrl&)> opens_;
    std::function<void(const QList<QUrl>&)> reveals_;
};

// Opening and revealing files through the installed opener, for every part of the app that does
// either (file cards, the Desktop tool's folder control, the launcher), and the saved search of a
// category. Main thread only.
namespace FileActions {

// Opens the file with its default app. When nothing opens it, beeps and logs why, and returns
// false; callers then keep their panel open.
bool open(const QUrl& url);
// Shows the files selected in the file manager.
void reveal(const QList<QUrl>& urls);

// The category's query in the saved-search format; none for `other`.
std::optional<QString> spotlightQuery(FileCategory category);
// The file name of a category's saved search for `folder`: the folder's last component, " – ",
// the category's title and ".savedSearch", with every "/" made "-".
QString smartFolderName(FileCategory category, const QUrl& folder);
// The folder saved searches are written to: "Tolvane" in the runtime folder, made private.
std::optional<QString> smartFolderDirectory();
// Writes the category's saved search for `folder` (replacing an older one) and returns it;
// none when the category has no query or the file could not be written.
std::optional<QUrl> smartFolder(FileCategory category, const QUrl& folder);
// How many files a category hands the file manager to select: about what one of its windows
// shows without scrolling. A category of hundreds would otherwise arrive as hundreds of
// selected items, which no one can look at and some file managers open one window each for.
inline constexpr int revealedFilesLimit = 20;
// The files of a category to select in its folder: the newest `limit` of `files` (by their
// sort date, newest first; equal dates keep their order).
QList<QUrl> revealedFiles(const QList<FileEntry>& files, int limit = revealedFilesLimit);
// Shows a category of a folder in the file manager. The saved search is written, but no Linux
// file manager opens one, so the folder opens with the category's newest files selected
// (`revealedFiles`); with none, the folder itself is revealed.
void showInFinder(FileCategory category, const QList<FileEntry>& files, const QUrl& folder);

} // namespace FileActions
