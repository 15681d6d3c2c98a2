#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

#include <optional>

// What the toolkit and the cursor library read on the app's behalf from folders any program of
// the user's can write: the icon themes' index and cache files, the cursor themes' index files
// and cursors. Both open what they find there by path and wait on a named pipe or a device for
// good, on the main thread, before the first window shows. The guards below look at each such
// file first, without opening it, and keep the libraries away from a folder of themes where one
// is not a regular file.
namespace Platform::linux_backend::ToolkitThemes {

// A folder of themes taken out of a library's search, and why.
struct Refusal {
    QString folder; // the folder of themes ("~/.icons")
    QString file;   // the first file in it that is not a regular file
    QString reason; // "it is a FIFO"
    // What a log line says of it: "<file> is not a regular file (it is a FIFO)", or of a bound
    // it passed, "<file> holds too many files to check".
    QString said() const;
};

// What the guards found in the folders they listed, kept between starts: a folder that is the
// same folder with the same modification time holds the same entries, since no entry comes,
// goes or is replaced without changing it, so it need not be listed again. What a link names can
// change without its folder changing: the links among the entries are looked at every time. A
// folder changed in the last seconds is not remembered (a change in the same tick of the clock
// would not show), nor one that held anything unsafe. Main thread only.
class FolderMemory {
public:
    // Kept in `file`; nothing is read before the first use.
    explicit FolderMemory(QString file);
    // The one of the app's guards, in "$XDG_CACHE_HOME/Tolvane/checked-folders".
    static FolderMemory& shared();

    struct Listed {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 modified = 0; // nanoseconds
        int entries = 0;
        QStringList folders; // the names of the entries that are folders
        QStringList looked;  // the names of the links and of entries of no stated kind
    };
    // What was found in `folder` when it was as `info` says it is now, or null.
    const Listed* find(const QString& folder, const struct stat& info);
    void remember(const QString& folder, Listed listed);
    // Writes what this run found, dropping the folders it did not look at, when that changed.
    void save();

private:
    void load();
    QString file_;
    bool loaded_ = false;
    bool changed_ = false;
    QHash<QString, Listed> known_;
    QSet<QString> used_;
};

// The folders of `folders` that hold a theme (a folder in it) with a file the library reads
// that is not a regular file: each theme's `indexFiles` ("index.theme") and, when
// `cursorFiles`, every file in its "cursors" folder. A link is followed (themes are full of
// them); one to nothing, or a file missing, is no harm. Looks, never opens.
QList<Refusal> unsafeFolders(const QStringList& folders, const QStringList& indexFiles,
                             bool cursorFiles, FolderMemory* memory = nullptr);

// Why the thing at `path` is no file a library may open ("it is a FIFO"), or empty when it is a
// regular file, a folder or nothing at all. Follows links, opens nothing.
QString refusalAt(const QString& path);

// The first thing below `folder`, at every depth and through links, that is neither a regular
// file nor a folder: a library that reads every file of a folder (a font folder, a theme's
// icons) blocks on it. Reads the directories only. A folder holding more than `maximumEntries`
// entries in all counts as unsafe too, so a check can never cost without bound. With a memory,
// the folders it has as they are now are not listed again.
std::optional<Refusal> firstUnsafeBelow(const QString& folder, int maximumEntries,
                                        FolderMemory* memory = nullptr);

// Whether another program of the user's can put a file in `folder`: it is the user's own or
// writable by them. A folder only the system can write is not looked into. Root may write
// anywhere, so for root the user's folders are those in `userFolders` (the home, the data,
// configuration and cache homes) and those another account may write; the system's own stay
// the system's, as they are for everyone else.
bool userCanWrite(const QString& folder, const QStringList& userFolders);

// The folders the cursor library searches: XCURSOR_PATH's ("~" for the home), else its
// built-in list.
QStringList cursorFolders();

// Call before the application object exists, on the main thread: when a folder the cursor
// library searches is unsafe, XCURSOR_PATH is set to the others, and it is said once in the
// log. The cursor then comes from the system's theme.
void guardCursorThemes();

// The names an icon theme's index file (`bytes`) gives as the themes it inherits: those of every
// "Inherits" line of its "Icon Theme" group (and of the lines before any group), as written.
// The toolkit takes the last such line; a walk that must not miss a theme the toolkit reads
// takes them all.
QStringList inheritedNames(const QByteArray& bytes);

// What the toolkit's icon loader reads for the theme `theme` in the search `folders` when an
// icon is in none of its themes, as it is for a name no theme has: the index.theme of the theme
// and of every theme it inherits, at every depth, then "hicolor"; a theme of no index is read
// as `fallback`, again for each such name. The walk reads the same files within the bounds of
// our own lookup (AppIcons.h): `over` says the bound the chain passes, and the walk stops there.
struct IconChain {
    QStringList themes; // the themes read, in the toolkit's order
    qint64 bytes = 0;   // of the index files read
    QString over;       // "its index files come to more than 2048 KB"; empty within bounds
};
IconChain toolkitIconChain(const QStringList& folders, const QString& theme,
                           const QString& fallback);

// Whether the guard below turned the desktop's icon theme down for this run and gave the toolkit
// "hicolor" in its place: then "hicolor" is what the app's own lookups walk too.
bool iconThemeTurnedDown();

// Call once the application object exists, before any window: the toolkit's icon theme search
// keeps only the safe folders (said once in the log), and the theme is Adwaita where the
// desktop names none. A folder the user can write is looked into whole, since the toolkit
// opens any icon file of it, the style's symbols too. A theme whose chain of inherited themes
// passes the bounds of toolkitIconChain gives way, for this run, to Adwaita or else "hicolor"
// (without the user's folders, if even its chain passes them), said once. The last of the
// guards: what they found is kept for the next start.
void guardIconThemes();

} // namespace Platform::linux_backend::ToolkitThemes
