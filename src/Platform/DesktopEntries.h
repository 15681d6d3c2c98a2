#pragma once

// The desktop's record of installed programs: the desktop entry files in the "applications"
// folders of the XDG data directories, read as the Desktop Entry format says, and the command
// line an entry gives, split by that format's quoting and field codes into a program and its
// arguments (never a text for a shell). Pure functions over explicit folders and settings, so
// the backend, the simulation and the tests share them. Any thread.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Platform {

struct DesktopEntry {
    QString id;   // the path below "applications/" with "/" as "-" ("org.example.Editor.desktop")
    QString path; // the entry file
    QString name; // the Name for the locale
    QString icon; // a theme icon name or an absolute path; empty when none
    QString exec;
    QString tryExec;
    QString workingDirectory; // the entry's "Path"
    QString startupWMClass;
    QStringList mimeTypes;
    bool dbusActivatable = false;
    bool terminal = false;
    // NoDisplay, OnlyShowIn or NotShowIn keep it out of the chooser; it still launches.
    bool shownInChooser = true;
    // A part of the desktop session rather than a program a user starts: it names itself a
    // compositor or a window manager. Kept out of the chooser too; it still launches. (Keys
    // asking to start at login say nothing: tray utilities a user starts carry them too.)
    bool sessionPart = false;
    // Its TryExec program is not installed.
    bool missing = false;
    // Why its command line cannot start (an unbalanced quote, the opened file as the program,
    // an unknown field code); empty when it can. Shown as a missing program is.
    QString startError;
    bool operator==(const DesktopEntry&) const = default;

    // The name a running instance's windows carry in WM_CLASS: StartupWMClass, else the id
    // without ".desktop".
    QString windowClass() const;
};

namespace DesktopEntries {

// An entry file above this size is no entry: nothing real comes near it.
inline constexpr qint64 maximumFileSize = 64 * 1024;

struct Environment {
    QString dataHome;     // $XDG_DATA_HOME
    QStringList dataDirs; // $XDG_DATA_DIRS, "/usr/local/share", "/usr/share" when unset
    QString configHome;   // $XDG_CONFIG_HOME
    QStringList configDirs;
    QStringList locales;        // most specific first: "de_AT@euro", "de_AT", "de@euro", "de"
    QStringList currentDesktop; // $XDG_CURRENT_DESKTOP, split at ":"
    QStringList searchPath;     // $PATH, split at ":"
    bool operator==(const Environment&) const = default;
};

// The locale keys tried for a locale name such as "de_AT.UTF-8@euro", most specific first.
QStringList localeKeys(const QString& localeName);

// "applications" below the data home, then below each data dir; in lookup order.
QStringList applicationFolders(const Environment& environment);

// The entry of the file's bytes with the given id and path; none when it is no application
// entry (another Type, no [Desktop Entry] group, Hidden=true, no Exec unless D-Bus activated).
std::optional<DesktopEntry> parse(const QByteArray& bytes, const QString& id, const QString& path,
                                  const Environment& environment);

// The entry file at `path`, read from disk; none for a file that is missing, unreadable, over
// `maximumFileSize` or no application entry. The id is what its place below `folder` gives.
std::optional<DesktopEntry> read(const QString& path, const QString& folder,
                                 const Environment& environment);

// Every entry of the folders, the first of each id winning (so a hidden entry in the data
// home hides the system's one), in lookup order.
QList<DesktopEntry> list(const Environment& environment);
// How many entry files in `folders` no listing gives because their names are not UTF-8. Any
// thread.
int misnamedEntryFiles(const QStringList& folders);
// The entry with `id`, looked up as `list` would find it.
std::optional<DesktopEntry> find(const QString& id, const Environment& environment);
// The entry of an entry file that lies in one of the applications folders; none elsewhere.
std::optional<DesktopEntry> entryAt(const QString& path, const Environment& environment);

// The ids that the mimeapps.list files name as the default for `mimeType`, in order.
QStringList defaultIDs(const QString& mimeType, const Environment& environment);

// Whether `program` names an executable file, directly or through the search path.
std::optional<QString> findProgram(const QString& program, const QStringList& searchPath);

struct Command {
    QString program;
    QStringList arguments;
    bool operator==(const Command&) const = default;
};
struct Commands {
    QList<Command> commands; // one per file when the entry takes one file (%f, %u)
    QString error;           // why the command line was refused; empty on success
};

// The command lines that start `entry` with `files` (paths; a relative one is made absolute,
// so a name beginning with "-" never reads as an option): the Exec value split into arguments
// by the format's quoting, field codes expanded (%f %F %u %U %i %c %k %%, the deprecated ones
// dropped). A code alone in its word becomes that whole argument. A value that lands in text a
// shell reads (the word after a shell's -c, wherever the shell stands in the line) or inside a
// quoted word is written as one single-quoted shell word, following the shell's own quoting up
// to it; where no form is safe (inside "$(...)", backquotes, "${...}", after a backslash, in a
// shell with other quoting rules) the line is refused. Refused too: an unknown code, an
// unbalanced quote, a file code in the program's place.
Commands commandsFor(const DesktopEntry& entry, const QStringList& files);

// Why `entry`'s command line can never start, whatever it is given; none when it can.
std::optional<QString> startError(const DesktopEntry& entry);

// Exec split into its words, quotes and escapes removed, field codes left in; none when the
// quoting is unbalanced. Exposed for the tests.
std::optional<QStringList> splitExec(const QString& exec);

} // namespace DesktopEntries

} // namespace Platform
