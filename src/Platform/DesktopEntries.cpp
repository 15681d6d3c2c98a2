#include "Platform/DesktopEntries.h"

#include "FileKit/FolderNames.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <mutex>

namespace Platform {

QString DesktopEntry::windowClass() const
{
    if (!startupWMClass.isEmpty())
        return startupWMClass;
    QString name = id;
    if (name.endsWith(QLatin1String(".desktop")))
        name.chop(8);
    return name;
}

namespace DesktopEntries {

namespace {

// The general escapes of a string value; unknown ones stay for the Exec quoting to read.
QString unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[i + 1];
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            out += c;
            out += next;
            break;
        }
        ++i;
    }
    return out;
}

QStringList listValue(const QString& value)
{
    QStringList items;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size() &&
            value[i + 1] == QLatin1Char(';')) {
            current += QLatin1Char(';');
            ++i;
        } else if (value[i] == QLatin1Char(';')) {
            items.append(unescape(current));
            current.clear();
        } else {
            current += value[i];
        }
    }
    if (!current.isEmpty())
        items.append(unescape(current));
    items.removeAll(QString());
    return items;
}

bool isTrue(const QString& value)
{
    return value == QLatin1String("true") || value == QLatin1String("1");
}

// The keys of one group, "Name[de]" apart from "Name".
using Group = QHash<QString, QString>;

std::optional<Group> desktopEntryGroup(const QByteArray& bytes)
{
    Group group;
    bool inside = false;
    bool found = false;
    for (const QByteArray& rawLine : bytes.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (found && inside)
                break;
            inside = line == QLatin1String("[Desktop Entry]");
            found = found || inside;
            continue;
        }
        if (!inside)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!group.contains(key))
            group.insert(key, line.mid(equals + 1).trimmed());
    }
    if (!found)
        return std::nullopt;
    return group;
}

QString localized(const Group& group, const QString& key, const QStringList& locales)
{
    for (const QString& locale : locales) {
        const auto it = group.constFind(key + QLatin1Char('[') + locale + QLatin1Char(']'));
        // An empty translation is no translation: the next locale or the plain key speaks.
        if (it != group.constEnd() && !it->isEmpty())
            return unescape(*it);
    }
    return unescape(group.value(key));
}

bool intersects(const QStringList& a, const QStringList& b)
{
    for (const QString& item : a) {
        if (b.contains(item))
            return true;
    }
    return false;
}

// What a compositor or a window manager calls itself in its generic name or keywords.
bool namesASessionPart(const Group& group)
{
    static const QStringList words{QStringLiteral("compositor"),
                                   QStringLiteral("composite manager"),
                                   QStringLiteral("window manager")};
    QStringList said = listValue(group.value(QStringLiteral("Keywords")));
    said << unescape(group.value(QStringLiteral("GenericName")));
    for (const QString& text : std::as_const(said)) {
        for (const QString& word : words) {
            if (text.contains(word, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

enum class ReadStatus { entry, hidden, invalid };

struct ReadResult {
    ReadStatus status = ReadStatus::invalid;
    DesktopEntry entry;
};

ReadResult parseEntry(const QByteArray& bytes, const QString& id, const QString& path,
                      const Environment& environment)
{
    const auto group = desktopEntryGroup(bytes);
    if (!group)
        return {};
    if (isTrue(group->value(QStringLiteral("Hidden"))))
        return {ReadStatus::hidden, {}};
    if (group->value(QStringLiteral("Type")) != QLatin1String("Application"))
        return {};
    DesktopEntry entry;
    entry.id = id;
    entry.path = path;
    entry.name = localized(*group, QStringLiteral("Name"), environment.locales);
    entry.icon = localized(*group, QStringLiteral("Icon"), environment.locales);
    entry.exec = unescape(group->value(QStringLiteral("Exec")));
    entry.tryExec = unescape(group->value(QStringLiteral("TryExec")));
    entry.workingDirectory = unescape(group->value(QStringLiteral("Path")));
    entry.startupWMClass = unescape(group->value(QStringLiteral("StartupWMClass")));
    entry.mimeTypes = listValue(group->value(QStringLiteral("MimeType")));
    entry.dbusActivatable = isTrue(group->value(QStringLiteral("DBusActivatable")));
    entry.terminal = isTrue(group->value(QStringLiteral("Terminal")));
    if (entry.name.isEmpty() || (entry.exec.isEmpty() && !entry.dbusActivatable))
        return {};
    const QStringList onlyShowIn = listValue(group->value(QStringLiteral("OnlyShowIn")));
    const QStringList notShowIn = listValue(group->value(QStringLiteral("NotShowIn")));
    entry.shownInChooser =
        !isTrue(group->value(QStringLiteral("NoDisplay"))) &&
        (onlyShowIn.isEmpty() || intersects(environment.currentDesktop, onlyShowIn)) &&
        !intersects(environment.currentDesktop, notShowIn);
    entry.sessionPart = namesASessionPart(*group);
    entry.missing =
        !entry.tryExec.isEmpty() && !findProgram(entry.tryExec, environment.searchPath).has_value();
    if (!entry.exec.isEmpty())
        entry.startError = startError(entry).value_or(QString());
    return {ReadStatus::entry, entry};
}

ReadResult readEntry(const QString& path, const QString& id, const Environment& environment)
{
    const auto file = RegularFile::read(path, maximumFileSize);
    if (file.status != RegularFile::Status::loaded)
        return {};
    return parseEntry(file.bytes, id, path, environment);
}

QString idBelow(const QString& path, const QString& folder)
{
    QString relative = QDir(folder).relativeFilePath(path);
    return relative.replace(QLatin1Char('/'), QLatin1Char('-'));
}

bool isBelow(const QString& path, const QString& folder)
{
    const QString cleanFolder = QDir::cleanPath(folder) + QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(cleanFolder);
}

// Appends the mimeapps.list defaults and additions for `mimeType` of one file.
void appendDefaults(const QString& file, const QString& mimeType, QStringList& ids,
                    QStringList& added)
{
    const auto read = RegularFile::read(file, maximumFileSize);
    if (read.status != RegularFile::Status::loaded)
        return;
    QString group;
    for (const QByteArray& rawLine : read.bytes.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            group = line;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || line.left(equals).trimmed() != mimeType)
            continue;
        const QStringList values = listValue(line.mid(equals + 1).trimmed());
        if (group == QLatin1String("[Default Applications]"))
            ids += values;
        else if (group == QLatin1String("[Added Associations]"))
            added += values;
    }
}

} // namespace

QStringList localeKeys(const QString& localeName)
{
    QString name = localeName;
    QString modifier;
    if (const qsizetype at = name.indexOf(QLatin1Char('@')); at >= 0) {
        modifier = name.mid(at + 1);
        name = name.left(at);
    }
    if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0)
        name = name.left(dot);
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return {};
    QString lang = name;
    QString country;
    if (const qsizetype underscore = name.indexOf(QLatin1Char('_')); underscore >= 0) {
        lang = name.left(underscore);
        country = name.mid(underscore + 1);
    }
    QStringList keys;
    if (!country.isEmpty() && !modifier.isEmpty())
        keys << lang + QLatin1Char('_') + country + QLatin1Char('@') + modifier;
    if (!country.isEmpty())
        keys << lang + QLatin1Char('_') + country;
    if (!modifier.isEmpty())
        keys << lang + QLatin1Char('@') + modifier;
    keys << lang;
    return keys;
}

QStringList applicationFolders(const Environment& environment)
{
    QStringList folders;
    if (!environment.dataHome.isEmpty())
        folders << QDir::cleanPath(environment.dataHome + QStringLiteral("/applications"));
    for (const QString& dir : environment.dataDirs) {
        if (QDir::isAbsolutePath(dir))
            folders << QDir::cleanPath(dir + QStringLiteral("/applications"));
    }
    folders.removeDuplicates();
    return folders;
}

std::optional<DesktopEntry> parse(const QByteArray& bytes, const QString& id, const QString& path,
                                  const Environment& environment)
{
    if (bytes.size() > maximumFileSize)
        return std::nullopt;
    auto result = parseEntry(bytes, id, path, environment);
    if (result.status != ReadStatus::entry)
        return std::nullopt;
    return result.entry;
}

std::optional<DesktopEntry> read(const QString& path, const QString& folder,
                                 const Environment& environment)
{
    auto result = readEntry(path, idBelow(path, folder), environment);
    if (result.status != ReadStatus::entry)
        return std::nullopt;
    return result.entry;
}

namespace {

// Entries whose file names are not UTF-8 are left out of every listing: said in the log once
// for each folder and count.
void sayMisnamed(const QString& folder)
{
    const int count = FileKit::misnamedFiles(folder, ".desktop");
    static std::mutex mutex;
    static QHash<QString, int> said;
    {
        const std::lock_guard guard(mutex);
        if (said.value(folder, 0) == count)
            return;
        said.insert(folder, count);
    }
    if (count == 0 || !installed().log)
        return;
    log().warning(QStringLiteral("launch"),
                  count == 1 ? QStringLiteral("%1 holds a desktop entry file whose name is not "
                                              "UTF-8; it is not listed")
                                   .arg(folder)
                             : QStringLiteral("%1 holds %2 desktop entry files whose names are "
                                              "not UTF-8; they are not listed")
                                   .arg(folder)
                                   .arg(count));
}

} // namespace

QList<DesktopEntry> list(const Environment& environment)
{
    QList<DesktopEntry> entries;
    QSet<QString> seen;
    for (const QString& folder : applicationFolders(environment)) {
        sayMisnamed(folder);
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        QStringList paths;
        while (it.hasNext())
            paths << it.next();
        paths.sort();
        for (const QString& path : paths) {
            const QString id = idBelow(path, folder);
            if (seen.contains(id))
                continue;
            auto result = readEntry(path, id, environment);
            // A hidden entry deletes the id for every folder after it; a broken one does not.
            if (result.status == ReadStatus::invalid)
                continue;
            seen.insert(id);
            if (result.status == ReadStatus::entry)
                entries.append(std::move(result.entry));
        }
    }
    return entries;
}

int misnamedEntryFiles(const QStringList& folders)
{
    int count = 0;
    for (const QString& folder : folders)
        count += FileKit::misnamedFiles(folder, ".desktop");
    return count;
}

std::optional<DesktopEntry> find(const QString& id, const Environment& environment)
{
    if (!id.endsWith(QLatin1String(".desktop")) || id.contains(QLatin1Char('/')))
        return std::nullopt;
    for (const QString& folder : applicationFolders(environment)) {
        // "a-b-c.desktop" may be a-b-c.desktop, a/b-c.desktop or a/b/c.desktop.
        QStringList candidates{id};
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            const QString candidate = candidates[i];
            for (qsizetype dash = candidate.indexOf(QLatin1Char('-')); dash >= 0;
                 dash = candidate.indexOf(QLatin1Char('-'), dash + 1)) {
                QString withSlash = candidate;
                withSlash[dash] = QLatin1Char('/');
                if (!candidates.contains(withSlash) && candidates.size() < 64)
                    candidates << withSlash;
            }
        }
        for (const QString& candidate : candidates) {
            const QString path = folder + QLatin1Char('/') + candidate;
            if (!QFileInfo::exists(path))
                continue;
            auto result = readEntry(path, id, environment);
            if (result.status == ReadStatus::hidden)
                return std::nullopt;
            if (result.status == ReadStatus::entry)
                return result.entry;
        }
    }
    return std::nullopt;
}

std::optional<DesktopEntry> entryAt(const QString& path, const Environment& environment)
{
    if (!path.endsWith(QLatin1String(".desktop")))
        return std::nullopt;
    for (const QString& folder : applicationFolders(environment)) {
        if (isBelow(path, folder))
            return read(path, folder, environment);
    }
    return std::nullopt;
}

QStringList defaultIDs(const QString& mimeType, const Environment& environment)
{
    QStringList files;
    if (!environment.configHome.isEmpty())
        files << environment.configHome + QStringLiteral("/mimeapps.list");
    for (const QString& dir : environment.configDirs)
        files << dir + QStringLiteral("/mimeapps.list");
    for (const QString& folder : applicationFolders(environment))
        files << folder + QStringLiteral("/mimeapps.list");
    QStringList ids;
    QStringList added;
    for (const QString& file : files)
        appendDefaults(file, mimeType, ids, added);
    ids += added;
    ids.removeDuplicates();
    return ids;
}

std::optional<QString> findProgram(const QString& program, const QStringList& searchPath)
{
    if (program.isEmpty())
        return std::nullopt;
    auto isExecutable = [](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    };
    if (program.contains(QLatin1Char('/'))) {
        if (QDir::isAbsolutePath(program) && isExecutable(program))
            return program;
        return std::nullopt;
    }
    for (const QString& dir : searchPath) {
        if (dir.isEmpty())
            continue;
        const QString path = dir + QLatin1Char('/') + program;
        if (isExecutable(path))
            return path;
    }
    return std::nullopt;
}

} // namespace DesktopEntries

} // namespace Platform
