#include "Platform/linux/xdg/ToolkitThemes.h"

#include "FileKit/AtomicFile.h"
#include "FileKit/RegularFile.h"
#include "Platform/AppIcons.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/XdgBaseFolders.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPair>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Platform::linux_backend::ToolkitThemes {

namespace {

const QString logCategory = QStringLiteral("themes");
// Far more than the user's own themes hold (a whole large theme has some 20,000 files); the
// look costs a few milliseconds per 10,000.
constexpr int maximumIconEntries = 200'000;
constexpr QLatin1StringView tooManyFiles("it holds too many files to check");

// The names in `folder`, without "." and "..", from the directory alone.
QStringList namesIn(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* item = ::readdir(dir)) {
        const char* name = item->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        names << QFile::decodeName(name);
    }
    ::closedir(dir);
    names.sort();
    return names;
}

QString expandedHome(const QString& folder)
{
    if (folder == QLatin1String("~"))
        return QDir::homePath();
    if (folder.startsWith(QLatin1String("~/")))
        return QDir::homePath() + folder.mid(1);
    return folder;
}

} // namespace

QString Refusal::said() const
{
    // A file of the wrong kind is said as such ("it is a FIFO"); a bound it passed, by itself
    // ("it holds too many files to check").
    const bool kind = reason.startsWith(QLatin1String("it is a ")) ||
                      reason.startsWith(QLatin1String("its ")) ||
                      reason == QLatin1String("it is not a regular file");
    if (!kind && reason.startsWith(QLatin1String("it ")))
        return file + reason.mid(2);
    return QStringLiteral("%1 is not a regular file (%2)").arg(file, reason);
}

// stat() follows links and opens nothing, so it cannot block.
QString refusalAt(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ELOOP ? QStringLiteral("its links lead round in a circle") : QString();
    if (S_ISREG(info.st_mode))
        return {};
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("it is a FIFO");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("it is a socket");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("it is a device");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("it is a folder");
    return QStringLiteral("it is not a regular file");
}

namespace {

constexpr quint32 memoryMagic = 0x746f6c76; // "tolv"
constexpr quint32 memoryVersion = 1;
// A folder changed this recently may change again within the same tick of the file system's
// clock, which its modification time would not show.
constexpr qint64 settledNanoseconds = 2'000'000'000;
constexpr qint64 maximumMemorySize = 8 * 1024 * 1024;

qint64 modifiedOf(const struct stat& info)
{
    return qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

} // namespace

FolderMemory::FolderMemory(QString file) : file_(std::move(file)) {}

FolderMemory& FolderMemory::shared()
{
    static FolderMemory memory(XdgBaseFolders::ofProcess().cacheHome() +
                               QStringLiteral("/Tolvane/checked-folders"));
    return memory;
}

void FolderMemory::load()
{
    loaded_ = true;
    const auto read = FileKit::read(file_, {.maximumSize = maximumMemorySize});
    if (!read.isLoaded())
        return;
    // Each list of names is one text, the names joined by '/', which no name holds: read as a
    // list, a damaged length would be allocated before anything of the list was read.
    QDataStream in(read.bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    if (magic != memoryMagic || version != memoryVersion)
        return;
    quint32 count = 0;
    in >> count;
    QHash<QString, Listed> known;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString folder;
        Listed listed;
        qint32 entries = 0;
        QString folders;
        QString looked;
        in >> folder >> listed.device >> listed.inode >> listed.modified >> entries >> folders >>
            looked;
        listed.entries = std::max(entries, 0);
        listed.folders = folders.split(u'/', Qt::SkipEmptyParts);
        listed.looked = looked.split(u'/', Qt::SkipEmptyParts);
        known.insert(folder, std::move(listed));
    }
    // A damaged memory is no memory: every folder is listed again.
    if (in.status() == QDataStream::Ok)
        known_ = std::move(known);
}

const FolderMemory::Listed* FolderMemory::find(const QString& folder, const struct stat& info)
{
    if (!loaded_)
        load();
    const auto it = known_.constFind(folder);
    if (it == known_.constEnd() || it->device != quint64(info.st_dev) ||
        it->inode != quint64(info.st_ino) || it->modified != modifiedOf(info))
        return nullptr;
    used_.insert(folder);
    return &*it;
}

void FolderMemory::remember(const QString& folder, Listed listed)
{
    if (!loaded_)
        load();
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nanoseconds = qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    if (nanoseconds - listed.modified < settledNanoseconds) {
        changed_ = known_.remove(folder) || changed_;
        return;
    }
    known_.insert(folder, std::move(listed));
    used_.insert(folder);
    changed_ = true;
}

void FolderMemory::save()
{
    if (!loaded_)
        return;
    for (auto it = known_.begin(); it != known_.end();) {
        if (used_.contains(it.key())) {
            ++it;
        } else {
            it = known_.erase(it);
            changed_ = true;
        }
    }
    if (!changed_)
        return;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << memoryMagic << memoryVersion << quint32(known_.size());
        for (auto it = known_.cbegin(); it != known_.cend(); ++it)
            out << it.key() << it->device << it->inode << it->modified << qint32(it->entries)
                << it->folders.join(u'/') << it->looked.join(u'/');
    }
    // The app's cache folder is the owner's alone, as everything the app keeps is.
    const QString folder = FileKit::folderOf(file_);
    if (!QFileInfo(folder).isDir() && QDir().mkpath(FileKit::folderOf(folder)))
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    // Only a cache: a write that fails costs the next start a full look, nothing else.
    if (FileKit::replace(file_, bytes, {.newFileMode = 0600}).isWritten())
        changed_ = false;
}

namespace {

// Looks at the entries of `folder` (as `info` has it), one level down: regular files pass, the
// folders among them (links to folders too) go to `folders`, and anything else is `found`. Where
// the memory has the folder as it is now, its listing is taken from there and only its links are
// looked at. False once something unsafe is found or the budget is spent.
bool lookAt(const QString& folder, const struct stat& info, int& budget, QStringList& folders,
            std::optional<Refusal>& found, const QString& top, FolderMemory* memory)
{
    const auto lookAtEntry = [&](const QString& path) {
        const QString reason = refusalAt(path);
        if (reason == QLatin1String("it is a folder"))
            folders << path;
        else if (!reason.isEmpty())
            found = Refusal{top, path, reason};
        return !found;
    };
    if (const FolderMemory::Listed* listed = memory ? memory->find(folder, info) : nullptr) {
        budget -= listed->entries;
        if (budget < 0) {
            found = Refusal{top, folder, QString(tooManyFiles)};
            return false;
        }
        for (const QString& name : listed->folders)
            folders << folder + u'/' + name;
        for (const QString& name : listed->looked) {
            if (!lookAtEntry(folder + u'/' + name))
                return false;
        }
        return true;
    }
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return true;
    FolderMemory::Listed listed{.device = quint64(info.st_dev),
                                .inode = quint64(info.st_ino),
                                .modified = modifiedOf(info),
                                .entries = 0,
                                .folders = {},
                                .looked = {}};
    while (const dirent* item = ::readdir(dir)) {
        const char* name = item->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (--budget < 0) {
            found = Refusal{top, folder, QString(tooManyFiles)};
            break;
        }
        ++listed.entries;
        // The directory says what most entries are; only links and the unknown need a look.
        if (item->d_type == DT_REG)
            continue;
        const QString entry = QFile::decodeName(name);
        if (item->d_type == DT_DIR) {
            listed.folders << entry;
            folders << folder + u'/' + entry;
            continue;
        }
        listed.looked << entry;
        if (!lookAtEntry(folder + u'/' + entry))
            break;
    }
    ::closedir(dir);
    if (found)
        return false;
    if (memory)
        memory->remember(folder, std::move(listed));
    return true;
}

// Walks `folder` for firstUnsafeBelow; false once something unsafe is found or the budget is
// spent. Folders already seen (by device and inode) are passed over: links may lead in circles.
bool walk(const QString& folder, int& budget, QSet<QPair<dev_t, ino_t>>& seen,
          std::optional<Refusal>& found, const QString& top, FolderMemory* memory)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return true;
    if (seen.contains({info.st_dev, info.st_ino}))
        return true;
    seen.insert({info.st_dev, info.st_ino});
    QStringList folders;
    if (!lookAt(folder, info, budget, folders, found, top, memory))
        return false;
    for (const QString& inner : folders) {
        if (!walk(inner, budget, seen, found, top, memory))
            return false;
    }
    return true;
}

} // namespace

std::optional<Refusal> firstUnsafeBelow(const QString& folder, int maximumEntries,
                                        FolderMemory* memory)
{
    int budget = maximumEntries;
    QSet<QPair<dev_t, ino_t>> seen;
    std::optional<Refusal> found;
    walk(folder, budget, seen, found, folder, memory);
    return found;
}

bool userCanWrite(const QString& folder, const QStringList& userFolders)
{
    struct stat info {};
    const QByteArray path = QFile::encodeName(folder);
    if (::stat(path.constData(), &info) != 0)
        return false;
    const uid_t user = ::geteuid();
    if (user != 0)
        return info.st_uid == user || ::access(path.constData(), W_OK) == 0;
    // Walking the system's folders whole cost root a look at every installed icon at each
    // start, for files only the system's packages put there.
    const QString clean = QDir::cleanPath(folder);
    for (const QString& own : userFolders) {
        const QString base = QDir::cleanPath(own);
        if (!own.isEmpty() && (clean == base || clean.startsWith(base + u'/')))
            return true;
    }
    return info.st_uid != 0 || (info.st_mode & S_IWOTH) != 0 ||
           ((info.st_mode & S_IWGRP) != 0 && info.st_gid != 0);
}

QList<Refusal> unsafeFolders(const QStringList& folders, const QStringList& indexFiles,
                             bool cursorFiles, FolderMemory* memory)
{
    QList<Refusal> refused;
    for (const QString& folder : folders) {
        std::optional<Refusal> found;
        for (const QString& theme : namesIn(folder)) {
            const QString themeFolder = folder + u'/' + theme;
            for (const QString& index : indexFiles) {
                const QString file = themeFolder + u'/' + index;
                if (const QString reason = refusalAt(file); !reason.isEmpty()) {
                    found = Refusal{folder, file, reason};
                    break;
                }
                // The toolkit parses the index of every theme along an inheritance chain,
                // whole, on the main thread: one of megabytes is no theme's, and a chain of them
                // held the loop for seconds.
                struct stat indexInfo {};
                if (index == QLatin1String("index.theme") &&
                    ::stat(QFile::encodeName(file).constData(), &indexInfo) == 0 &&
                    indexInfo.st_size > AppIcons::maximumIndexBytes) {
                    found =
                        Refusal{folder, file,
                                QStringLiteral("it is over %1 KB, larger than any theme's index")
                                    .arg(AppIcons::maximumIndexBytes / 1024)};
                    break;
                }
            }
            // The cursor library opens each cursor by name: whatever is no regular file there
            // is in the way, a folder too.
            struct stat info {};
            const QString cursors = themeFolder + QStringLiteral("/cursors");
            if (!found && cursorFiles &&
                ::stat(QFile::encodeName(cursors).constData(), &info) == 0 &&
                S_ISDIR(info.st_mode)) {
                int budget = std::numeric_limits<int>::max();
                QStringList inner;
                if (lookAt(cursors, info, budget, inner, found, folder, memory) && !inner.isEmpty())
                    found = Refusal{folder, inner.front(), QStringLiteral("it is a folder")};
            }
            if (found)
                break;
        }
        if (found)
            refused << *found;
    }
    return refused;
}

QStringList cursorFolders()
{
    QStringList folders;
    const QByteArray set = qgetenv("XCURSOR_PATH");
    if (!set.isEmpty()) {
        for (const QString& folder : QString::fromLocal8Bit(set).split(u':', Qt::SkipEmptyParts))
            folders << expandedHome(folder);
        return folders;
    }
    // The cursor library's own list when none is set.
    // A relative XDG_DATA_HOME names no folder of the user's: passed over here as everywhere.
    folders << XdgBaseFolders::ofProcess().dataHome() + QStringLiteral("/icons")
            << QDir::homePath() + QStringLiteral("/.icons") << QStringLiteral("/usr/share/icons")
            << QStringLiteral("/usr/share/pixmaps") << QStringLiteral("/usr/X11R6/lib/X11/icons");
    folders.removeDuplicates();
    return folders;
}

void guardCursorThemes()
{
    const QStringList folders = cursorFolders();
    const QList<Refusal> refused = unsafeFolders(folders, {QStringLiteral("index.theme")},
                                                 /*cursorFiles=*/true, &FolderMemory::shared());
    if (refused.isEmpty())
        return;
    QStringList kept = folders;
    for (const Refusal& refusal : refused) {
        kept.removeAll(refusal.folder);
        log().warning(logCategory,
                      QStringLiteral("Cursor themes in %1 are not used: %2; the cursor comes "
                                     "from the system's themes.")
                          .arg(refusal.folder, refusal.said()));
    }
    // An empty value would bring the library's own list back.
    if (kept.isEmpty())
        kept << QStringLiteral("/nonexistent");
    qputenv("XCURSOR_PATH", kept.join(u':').toLocal8Bit());
}

QStringList inheritedNames(const QByteArray& bytes)
{
    QStringList names;
    // A line may list a hundred thousand names: each is looked up once.
    QSet<QString> seen;
    // Lines before any group header count as the theme's own.
    bool inGroup = true;
    for (qsizetype from = 0; from < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line = QByteArrayView(bytes).sliced(from, end - from).trimmed();
        from = end + 1;
        if (line.startsWith('[')) {
            inGroup = line == "[Icon Theme]";
            continue;
        }
        if (!inGroup || !line.startsWith("Inherits="))
            continue;
        for (const QByteArray& name : line.sliced(9).toByteArray().split(',')) {
            const QString n = QString::fromUtf8(name.trimmed());
            if (!n.isEmpty() && !seen.contains(n)) {
                seen.insert(n);
                names << n;
            }
        }
    }
    return names;
}

namespace {

const QString hicolor = QStringLiteral("hicolor");
bool turnedDown = false;

// The toolkit's walk for an icon it finds nowhere, depth first over each theme's parents, each
// theme once (QIconLoader's own order), counting what it would parse.
class ChainWalk {
public:
    ChainWalk(const QStringList& folders, QString fallback)
        : folders_(folders), fallback_(std::move(fallback))
    {}

    IconChain walk(const QString& theme)
    {
        visit(theme);
        return chain_;
    }

private:
    // The index the toolkit takes for `theme`: the first folder's that has one, of any kind.
    // The app's resources hold no theme.
    QString indexOf(const QString& theme) const
    {
        for (const QString& folder : folders_) {
            const QString file = folder + u'/' + theme + QStringLiteral("/index.theme");
            if (!folder.startsWith(u':') &&
                ::access(QFile::encodeName(file).constData(), F_OK) == 0)
                return file;
        }
        return {};
    }

    // The parents one index gives, with the toolkit's additions; false once a bound is passed.
    bool read(const QString& file, QStringList& parents)
    {
        FileKit::ReadOptions options;
        options.maximumSize = std::min(AppIcons::maximumIndexBytes, budget_);
        options.links = FileKit::Links::follow;
        const auto read = FileKit::read(file, options);
        if (read.status == FileKit::ReadStatus::tooLarge) {
            chain_.over = QStringLiteral("its index files come to more than %1 KB")
                              .arg(AppIcons::maximumWalkBytes / 1024);
            return false;
        }
        const QByteArray& bytes = read.bytes;
        budget_ -= bytes.size();
        chain_.bytes += bytes.size();
        parents = inheritedNames(bytes);
        if (parents.isEmpty() && !fallback_.isEmpty())
            parents << fallback_;
        if (!parents.contains(hicolor))
            parents << hicolor;
        return true;
    }

    bool visit(const QString& theme)
    {
        visited_ << theme;
        if (theme != hicolor && ++themes_ > AppIcons::maximumThemes) {
            chain_.over =
                QStringLiteral("it inherits more than %1 themes").arg(AppIcons::maximumThemes);
            return false;
        }
        // A theme without an index is read as the fallback theme, under its own name.
        QString file = indexOf(theme);
        if (file.isEmpty() && !fallback_.isEmpty())
            file = indexOf(fallback_);
        if (file.isEmpty())
            return true;
        chain_.themes << theme;
        QStringList parents;
        if (!read(file, parents))
            return false;
        for (const QString& parent : parents) {
            if (!visited_.contains(parent) && !visit(parent))
                return false;
        }
        return true;
    }

    const QStringList& folders_;
    const QString fallback_;
    IconChain chain_;
    QSet<QString> visited_;
    qint64 budget_ = AppIcons::maximumWalkBytes;
    int themes_ = 0;
};

} // namespace

IconChain toolkitIconChain(const QStringList& folders, const QString& theme,
                           const QString& fallback)
{
    return ChainWalk(folders, fallback).walk(theme);
}

bool iconThemeTurnedDown()
{
    return turnedDown;
}

namespace {

// The toolkit parses the index of every theme along the desktop's chain, whole, on the main
// thread, at the first icon a control asks of it (a dialog's buttons): a chain of hostile themes
// held the loop for tens of milliseconds, each index under the bound on one file. Past the
// chain's bounds the toolkit gets a theme whose chain it reads cheaply.
void boundIconChain(QStringList& folders, const QStringList& own)
{
    const QString theme = QIcon::themeName();
    const QString fallback = QIcon::fallbackThemeName();
    const IconChain chain = toolkitIconChain(folders, theme, fallback);
    turnedDown = false;
    if (chain.over.isEmpty())
        return;
    QString instead;
    for (const QString& candidate : {QStringLiteral("Adwaita"), hicolor}) {
        if (candidate != theme && toolkitIconChain(folders, candidate, fallback).over.isEmpty()) {
            instead = candidate;
            break;
        }
    }
    QString without;
    if (instead.isEmpty()) {
        // Even hicolor leads into the chain: only the system's folders are searched.
        QStringList kept;
        QStringList left;
        for (const QString& folder : folders) {
            if (folder.startsWith(u':') || !userCanWrite(folder, own))
                kept << folder;
            else
                left << folder;
        }
        folders = kept;
        QIcon::setThemeSearchPaths(folders);
        instead = hicolor;
        if (!left.isEmpty())
            without =
                QStringLiteral(", without the icons in %1").arg(left.join(QStringLiteral(", ")));
    }
    turnedDown = instead == hicolor;
    QIcon::setThemeName(instead);
    log().warning(logCategory,
                  QStringLiteral("The icon theme %1 is not used: %2; icons come from %3%4 "
                                 "for this run.")
                      .arg(theme, chain.over, instead, without));
}

} // namespace

void guardIconThemes()
{
    // Without a desktop theme of its own the toolkit only knows "hicolor", which has no
    // symbol icons; the installed Adwaita theme stands in then. Its search path also lacks the
    // user's and the system's data folders then.
    QStringList folders;
    for (const QString& folder : QIcon::themeSearchPaths()) {
        if (QDir::isAbsolutePath(folder))
            folders << QDir::cleanPath(folder);
        else if (folder.startsWith(u':')) // the toolkit's own resources
            folders << folder;
    }
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
        folders << QDir::cleanPath(folder);
    folders.removeDuplicates();
    QStringList onDisk;
    for (const QString& folder : folders) {
        if (!folder.startsWith(u':'))
            onDisk << folder;
    }
    const QStringList own{QDir::homePath(), XdgBaseFolders::ofProcess().dataHome()};
    QList<Refusal> refused = unsafeFolders(
        onDisk, {QStringLiteral("index.theme"), QStringLiteral("icon-theme.cache")}, false);
    // The toolkit opens whichever icon file a lookup lands on, the style's own symbols too:
    // a folder the user can write is looked into whole.
    for (const QString& folder : onDisk) {
        const bool already = std::any_of(refused.cbegin(), refused.cend(),
                                         [&](const Refusal& r) { return r.folder == folder; });
        if (already || !userCanWrite(folder, own))
            continue;
        if (const auto found =
                firstUnsafeBelow(folder, maximumIconEntries, &FolderMemory::shared()))
            refused << *found;
    }
    for (const Refusal& refusal : refused) {
        folders.removeAll(refusal.folder);
        log().warning(logCategory, QStringLiteral("Icon themes in %1 are not used: %2.")
                                       .arg(refusal.folder, refusal.said()));
    }
    FolderMemory::shared().save();
    QIcon::setThemeSearchPaths(folders);
    const QString theme = QIcon::themeName();
    // A theme the desktop names that was only in a folder left out is gone as well.
    const bool found = std::any_of(folders.cbegin(), folders.cend(), [&](const QString& folder) {
        return QFileInfo(folder + u'/' + theme + QStringLiteral("/index.theme")).isFile();
    });
    if (theme.isEmpty() || theme == QLatin1String("hicolor") || (!refused.isEmpty() && !found))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    boundIconChain(folders, own);
}

} // namespace Platform::linux_backend::ToolkitThemes
