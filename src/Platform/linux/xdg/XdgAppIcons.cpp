#include "Platform/AppIcons.h"

#include "FileKit/RegularFile.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/linux/xdg/ToolkitThemes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace Platform::AppIcons {

namespace {

// An icon is a small file; anything larger is not one.
constexpr qint64 maximumIconBytes = 8 * 1024 * 1024;
// Nor is a picture larger than this on a side worth decoding for a card.
constexpr int maximumIconSide = 4096;
// A name can stand in several folders of a theme; the best few are tried.
constexpr int candidatesTried = 3;

FileKit::ReadOptions iconReadOptions()
{
    FileKit::ReadOptions options;
    options.maximumSize = maximumIconBytes;
    // Themes are full of links between sizes and names.
    options.links = FileKit::Links::follow;
    options.refuseEmpty = true;
    return options;
}

// The inheritance walk runs on the main thread, where the toolkit keeps its theme settings: it is
// bounded (AppIcons.h) so that a chain of hostile themes costs no more than a frame. A real
// index.theme is tens of kilobytes and a real chain a handful of themes.

// Said once a run for each thing the walk passed over: the lookups are taken again and again.
void sayOnce(const QString& what)
{
    static QMutex mutex;
    static QSet<QString> said;
    {
        QMutexLocker locker(&mutex);
        if (said.contains(what) || said.size() > 64)
            return;
        said.insert(what);
    }
    if (installed().log)
        log().warning(QStringLiteral("icons"), what);
}

// The themes `bytes` (an index.theme) says it inherits, as the toolkit would read them, but only
// those that are one folder name: nothing that walks elsewhere.
QStringList inheritsLine(const QByteArray& bytes)
{
    QStringList names = linux_backend::ToolkitThemes::inheritedNames(bytes);
    names.removeIf([](const QString& n) {
        return n.contains(u'/') || n == QLatin1String("..") || n == QLatin1String(".");
    });
    return names;
}

// The themes `theme` inherits, from the first of `folders` whose index.theme reads; `budget` is
// what the walk may still read, lessened by what this read took.
QStringList inheritedThemes(const QStringList& folders, const QString& theme, qint64& budget)
{
    for (const QString& folder : folders) {
        const QString path = folder + u'/' + theme + QStringLiteral("/index.theme");
        FileKit::ReadOptions options = iconReadOptions();
        options.maximumSize = std::min(maximumIndexBytes, budget);
        const auto read = FileKit::read(path, options);
        if (read.status == FileKit::ReadStatus::tooLarge) {
            sayOnce(read.stamp.size > maximumIndexBytes
                        ? QStringLiteral("the icon theme file %1 is over %2 KB, no icon theme's; "
                                         "the themes it inherits are not looked in")
                              .arg(path)
                              .arg(maximumIndexBytes / 1024)
                        : QStringLiteral("the icon themes' files read before %1 came to %2 KB; "
                                         "it and the themes it inherits are not looked in")
                              .arg(path)
                              .arg(maximumWalkBytes / 1024));
            return {};
        }
        if (!read.isLoaded())
            continue;
        budget -= read.bytes.size();
        return inheritsLine(read.bytes);
    }
    return {};
}

// The pixel size a theme folder's name stands for: "48x48", "48", "48x48@2" or "scalable".
int folderSize(const QString& name)
{
    static const QRegularExpression sized(QStringLiteral("^(\\d+)(x\\d+)?(@(\\d+)x?)?$"));
    if (name == QLatin1String("scalable"))
        return 100000;
    const auto match = sized.match(name);
    if (!match.hasMatch())
        return -1;
    const int scale = match.captured(4).isEmpty() ? 1 : std::max(1, match.captured(4).toInt());
    return match.captured(1).toInt() * scale;
}

struct Candidate {
    quint32 file; // as the index keeps it
    int rank;     // the theme's place in the lookup; pixmaps last
    int size;     // -1: unknown
};

const QLatin1String extensions[] = {QLatin1String(".png"), QLatin1String(".svg"),
                                    QLatin1String(".xpm")};

// The extension's place in `extensions`; -1 when the name is no icon file's.
int iconExtension(const QString& name)
{
    for (int i = 0; i < int(std::size(extensions)); ++i) {
        if (name.endsWith(extensions[i]))
            return i;
    }
    return -1;
}

bool isIconFile(const QString& name)
{
    return iconExtension(name) >= 0;
}

// The names of the folders, or of everything else, in a folder, in order, from the directory
// alone: a theme holds thousands of files, and QDir's listing makes a stat of each. Whether a
// name is a regular file is left to the read, which refuses anything else.
QStringList listFolder(const QString& folder, bool folders)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* item = ::readdir(dir)) {
        const char* name = item->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        bool isFolder = item->d_type == DT_DIR;
        if (item->d_type == DT_UNKNOWN || item->d_type == DT_LNK) {
            struct stat info {};
            isFolder = ::fstatat(::dirfd(dir), name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder == folders)
            names << QFile::decodeName(name);
    }
    ::closedir(dir);
    names.sort();
    return names;
}

void addFolder(QHash<QString, QList<Candidate>>& found, QStringList& folders, const QString& folder,
               int rank, int size)
{
    const auto place = quint32(folders.size());
    bool any = false;
    for (const QString& file : listFolder(folder, false)) {
        const int extension = iconExtension(file);
        if (extension < 0)
            continue;
        const QString name = file.left(file.lastIndexOf(u'.'));
        found[name].append({place * 4 + quint32(extension), rank, size});
        any = true;
    }
    if (any)
        folders << folder;
}

} // namespace

QImage decode(const QByteArray& bytes, int pixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize natural = reader.size();
    if (natural.isValid() &&
        (natural.width() > maximumIconSide || natural.height() > maximumIconSide))
        return {};
    const QSize wanted(pixels, pixels);
    if (natural.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(natural.scaled(wanted, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.width() > pixels || image.height() > pixels)
        image = image.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

namespace {

// The paths tried for an icon a desktop entry or a symbol names, best first.
QStringList candidatePaths(const Index& index, const QString& icon)
{
    QStringList paths;
    if (QDir::isAbsolutePath(icon)) {
        paths << icon;
        return paths;
    }
    QString name = icon;
    // Entries sometimes name the file ("app.png") where a theme name belongs.
    if (isIconFile(name))
        name = name.left(name.lastIndexOf(u'.'));
    const QList<quint32> files = index.files.value(name);
    for (qsizetype i = 0; i < files.size() && i < candidatesTried; ++i)
        paths << index.folders.value(qsizetype(files[i] / 4)) + u'/' + name +
                     extensions[files[i] % 4];
    return paths;
}

} // namespace

Lookup currentLookup()
{
    Lookup lookup;
    QStringList folders;
    for (const QString& folder : QIcon::themeSearchPaths()) {
        if (QDir::isAbsolutePath(folder))
            folders << QDir::cleanPath(folder);
    }
    folders << QDir::homePath() + QStringLiteral("/.icons");
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
        folders << QDir::cleanPath(folder);
    folders.removeDuplicates();
    lookup.themeFolders = folders;

    QString theme = QIcon::themeName();
    // Without a desktop theme the toolkit knows only "hicolor"; the symbols use Adwaita then,
    // unless the start's guard gave the toolkit "hicolor" in place of a chain it turned down.
    if (theme.isEmpty() ||
        (theme == QLatin1String("hicolor") && !linux_backend::ToolkitThemes::iconThemeTurnedDown()))
        theme = QStringLiteral("Adwaita");
    QStringList themes{theme};
    qint64 budget = maximumWalkBytes;
    for (int i = 0; i < themes.size(); ++i) {
        for (const QString& parent : inheritedThemes(folders, themes[i], budget)) {
            if (themes.contains(parent))
                continue;
            if (themes.size() == maximumThemes) {
                sayOnce(QStringLiteral("the icon theme %1 inherits more than %2 themes in all; "
                                       "%3 and the themes after it are not looked in")
                            .arg(theme)
                            .arg(maximumThemes)
                            .arg(parent));
                break;
            }
            themes << parent;
        }
    }
    const QString fallback = QIcon::fallbackThemeName();
    if (!fallback.isEmpty() && !themes.contains(fallback))
        themes << fallback;
    themes.removeAll(QStringLiteral("hicolor"));
    themes << QStringLiteral("hicolor");
    lookup.themes = themes;

    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("pixmaps"),
                                   QStandardPaths::LocateDirectory))
        lookup.pixmapFolders << QDir::cleanPath(folder);
    lookup.pixmapFolders.removeDuplicates();
    return lookup;
}

std::shared_ptr<const Index> index(const Lookup& lookup)
{
    auto result = std::make_shared<Index>();
    QHash<QString, QList<Candidate>> found;
    for (int rank = 0; rank < lookup.themes.size(); ++rank) {
        for (const QString& root : lookup.themeFolders) {
            const QString themeFolder = root + u'/' + lookup.themes[rank];
            // "48x48/apps" or "apps/48": the size is whichever of the two names is one.
            for (const QString& first : listFolder(themeFolder, true)) {
                if (!lookup.symbolicFolders && first.contains(QLatin1String("symbolic")))
                    continue;
                const QString inner = themeFolder + u'/' + first;
                for (const QString& second : listFolder(inner, true)) {
                    if (!lookup.symbolicFolders && second.contains(QLatin1String("symbolic")))
                        continue;
                    const int size = std::max(folderSize(first), folderSize(second));
                    addFolder(found, result->folders, inner + u'/' + second, rank, size);
                }
            }
        }
    }
    for (const QString& folder : lookup.pixmapFolders)
        addFolder(found, result->folders, folder, int(lookup.themes.size()), -1);

    result->files.reserve(found.size());
    for (auto it = found.begin(); it != found.end(); ++it) {
        QList<Candidate>& list = it.value();
        // The earliest theme first; within it a scalable file, then the largest.
        std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
            if (a.rank != b.rank)
                return a.rank < b.rank;
            return a.size > b.size;
        });
        QList<quint32> files;
        files.reserve(list.size());
        for (const Candidate& c : list)
            files << c.file;
        result->files.insert(it.key(), files);
    }
    return result;
}

Loaded load(const Index& index, const QString& icon, int pixels)
{
    Loaded loaded;
    if (icon.isEmpty() || pixels <= 0)
        return loaded;
    for (const QString& path : candidatePaths(index, icon)) {
        const auto read = FileKit::read(path, iconReadOptions());
        if (!read.isLoaded()) {
            if (read.isRefused() && loaded.refusal.isEmpty())
                loaded.refusal = path + QStringLiteral(": ") + read.reason();
            continue;
        }
        loaded.image = decode(read.bytes, pixels);
        if (!loaded.image.isNull())
            return loaded;
    }
    return loaded;
}

File read(const Index& index, const QString& icon)
{
    File file;
    if (icon.isEmpty())
        return file;
    for (const QString& path : candidatePaths(index, icon)) {
        const auto read = FileKit::read(path, iconReadOptions());
        if (!read.isLoaded()) {
            if (read.isRefused() && file.refusal.isEmpty())
                file.refusal = path + QStringLiteral(": ") + read.reason();
            continue;
        }
        QBuffer buffer;
        buffer.setData(read.bytes);
        buffer.open(QIODevice::ReadOnly);
        if (QImageReader(&buffer).canRead()) {
            file.bytes = read.bytes;
            return file;
        }
    }
    return file;
}

} // namespace Platform::AppIcons
