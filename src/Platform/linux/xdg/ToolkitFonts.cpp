#include "Platform/linux/xdg/ToolkitFonts.h"

#include "FileKit/RegularFile.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/XdgBaseFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Platform::linux_backend::ToolkitFonts {

using ToolkitThemes::Refusal;

namespace {

const QString logCategory = QStringLiteral("themes");
// A configuration file is a few kilobytes; the library's own is under 10, and all of them
// together under 200. The library reads 1 MB of rules in some 20 ms.
constexpr qint64 maximumConfigSize = 2 * 1024 * 1024;
constexpr qint64 maximumConfigTotal = 4 * 1024 * 1024;
// Includes nest four or five deep (the library's file, its folder, the user's file, the
// user's folder); a chain far deeper is no configuration anyone wrote.
constexpr int maximumDepth = 16;
constexpr int maximumConfigFiles = 1'000;
// A user's font folders hold hundreds of files, a large collection some thousands.
constexpr int maximumFontEntries = 100'000;

// Whether a configuration file names anything the guard follows: another file or folder of
// configuration, a font folder or a cache folder. Most files only match and alias fonts; a
// look at their bytes spares parsing them.
bool namesPlaces(const QByteArray& bytes)
{
    return bytes.contains("<include") || bytes.contains("<dir") || bytes.contains("<cachedir");
}

// A file or folder of the configuration, each read once, as the library reads it: a second
// include of the same one (by device and inode, so through links too) is passed over, which is
// also what ends a circle of includes.
struct Node {
    // Where in the text of a file a written configuration puts something else instead.
    struct Edit {
        qsizetype begin = 0;
        qsizetype end = 0;
        int node = -1;       // the include read here, or -1
        QString replacement; // a font or cache folder, its name resolved
    };
    QString path;
    bool folder = false;
    QList<int> files; // a folder's files, in the order the library reads them
    QByteArray bytes; // a file's bytes
    QString text;     // its text, once parsed
    bool parsed = false;
    bool wellFormed = true;
    qsizetype innerBegin = 0; // the children of its <fontconfig> element
    qsizetype innerEnd = 0;
    std::vector<Edit> edits;
};

// Reads the library's configuration as the library does, every file once, within bounds in
// depth, in files and in bytes. What it would wait on or spend without bound is left out; a
// configuration written from what was read then stands in for the library's own, each include
// replaced by what it names and every other element as the file has it, byte for byte.
class Reading {
public:
    Reading(const Places& places, ToolkitThemes::FolderMemory* memory)
        : places_(places), memory_(memory)
    {}

    void run(const QString& rootFile) { root_ = readPath(rootFile, 0); }

    QByteArray written()
    {
        QString out;
        qsizetype size = 0;
        for (const Node& node : nodes_)
            size += node.bytes.size();
        out.reserve(size + 256);
        out += QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n");
        if (root_ >= 0)
            write(root_, out);
        // The library reloads its whole configuration at a rescan, the user's files with it.
        out += QStringLiteral("\n<config><rescan><int>0</int></rescan></config>\n</fontconfig>\n");
        return out.toUtf8();
    }

    QList<Refusal> refused;

private:
    void refuse(const QString& folder, const QString& file, const QString& reason)
    {
        refused << Refusal{folder, file, reason};
    }

    // A name as the library resolves it: "~" is the home, a prefix names the base folder, a
    // relative name is taken from `relativeBase`.
    QString resolve(const QString& name, const QString& prefix, const QString& xdgBase,
                    const QString& relativeBase) const
    {
        QString text = name.trimmed();
        if (prefix == QLatin1String("xdg"))
            return QDir::cleanPath(xdgBase + u'/' + text);
        if (text == QLatin1String("~"))
            return places_.home;
        if (text.startsWith(QLatin1String("~/")))
            return QDir::cleanPath(places_.home + text.mid(1));
        if (QDir::isAbsolutePath(text))
            return QDir::cleanPath(text);
        return QDir::cleanPath(relativeBase + u'/' + text);
    }

    // The node read for `path`: -1 when there is nothing to read there, it was read before, or
    // it is left out.
    int readPath(const QString& path, int depth)
    {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return -1;
        if (!seen_.insert({quint64(info.st_dev), quint64(info.st_ino)}).second)
            return -1;
        const QString folder = QFileInfo(path).absolutePath();
        if (depth > maximumDepth) {
            refuse(folder, path, QStringLiteral("it is nested too deep in the font configuration"));
            return -1;
        }
        if (S_ISDIR(info.st_mode))
            return readFolder(path, depth);
        if (++filesRead_ > maximumConfigFiles) {
            refuse(folder, path,
                   QStringLiteral("it is one file too many in the font configuration"));
            return -1;
        }
        const auto read = FileKit::read(
            path, {.maximumSize = maximumConfigSize, .links = FileKit::Links::follow});
        switch (read.status) {
        case FileKit::ReadStatus::loaded:
            break;
        case FileKit::ReadStatus::fifo:
        case FileKit::ReadStatus::socket:
        case FileKit::ReadStatus::device:
            refuse(folder, path, read.reason());
            return -1;
        case FileKit::ReadStatus::tooLarge:
            refuse(folder, path, QStringLiteral("it is larger than 2 MiB"));
            return -1;
        default: // what the library cannot open either costs it nothing
            return -1;
        }
        totalBytes_ += read.bytes.size();
        if (totalBytes_ > maximumConfigTotal) {
            refuse(folder, path, QStringLiteral("it would take the font configuration past 4 MiB"));
            return -1;
        }
        const int index = int(nodes_.size());
        nodes_.push_back({});
        nodes_[index].path = path;
        nodes_[index].bytes = read.bytes;
        if (namesPlaces(read.bytes))
            parse(index, depth);
        return index;
    }

    // A folder of configuration files: those named "<digit>…conf", in the order of their names.
    int readFolder(const QString& folder, int depth)
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden |
                                                   QDir::Dirs | QDir::NoDotAndDotDot);
        names.sort();
        const int index = int(nodes_.size());
        nodes_.push_back({});
        nodes_[index].path = folder;
        nodes_[index].folder = true;
        QList<int> files;
        for (const QString& name : names) {
            if (name.isEmpty() || !name.front().isDigit() || !name.endsWith(QLatin1String(".conf")))
                continue;
            const int file = readPath(folder + u'/' + name, depth + 1);
            if (file >= 0)
                files << file;
        }
        nodes_[index].files = files;
        return index;
    }

    // Finds the children of the file's <fontconfig> element and, among them, the includes and
    // the font and cache folders; an include is read where it stands, as the library reads it.
    void parse(int index, int depth)
    {
        nodes_[index].text = QString::fromUtf8(nodes_[index].bytes);
        nodes_[index].parsed = true;
        const QString file = nodes_[index].path;
        const QString fileFolder = QFileInfo(file).absolutePath();
        QXmlStreamReader reader(nodes_[index].text);
        std::vector<Node::Edit> edits;
        qsizetype innerBegin = -1;
        qsizetype innerEnd = -1;
        // The reader reports where a token ends, having looked one character past some; a tag
        // starts at the last '<' before its end, since none may stand inside it.
        const QString source = nodes_[index].text; // shared; the list of nodes grows below
        const auto tagStart = [&] {
            return source.lastIndexOf(u'<', reader.characterOffset() - 1);
        };
        while (!reader.atEnd()) {
            const auto token = reader.readNext();
            if (innerBegin < 0) {
                if (token != QXmlStreamReader::StartElement)
                    continue;
                if (reader.name() != QLatin1String("fontconfig"))
                    break;
                innerBegin = reader.characterOffset();
                continue;
            }
            if (token == QXmlStreamReader::EndElement) {
                // "<fontconfig/>" ends where it starts.
                innerEnd = std::max(innerBegin, tagStart());
                break;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            const qsizetype before = tagStart();
            const auto name = reader.name();
            const QString prefix = reader.attributes().value(QStringLiteral("prefix")).toString();
            Node::Edit edit;
            edit.begin = before;
            if (name == QLatin1String("include")) {
                const QString text = reader.readElementText();
                edit.end = reader.characterOffset();
                // A relative include is looked for in the library's folder, "relative" beside
                // the file that names it.
                const QString base =
                    prefix == QLatin1String("relative") ? fileFolder : places_.configFolder;
                edit.node = readPath(resolve(text, prefix, places_.configHome, base), depth + 1);
                edits.push_back(std::move(edit));
            } else if (name == QLatin1String("dir") || name == QLatin1String("cachedir")) {
                const bool cache = name == QLatin1String("cachedir");
                const QString salt = reader.attributes().value(QStringLiteral("salt")).toString();
                const QString text = reader.readElementText();
                edit.end = reader.characterOffset();
                const QString path =
                    resolve(text, prefix, cache ? places_.cacheHome : places_.dataHome,
                            prefix == QLatin1String("relative") ? fileFolder : QDir::currentPath());
                if (const auto found = unsafeFolder(path, cache, places_, memory_)) {
                    refused << *found;
                } else {
                    // Written out whole: a name relative to the file means nothing in a
                    // configuration that has no file.
                    const QString element = name.toString();
                    edit.replacement = u'<' + element;
                    if (!salt.isEmpty())
                        edit.replacement +=
                            QStringLiteral(" salt=\"%1\"").arg(salt.toHtmlEscaped());
                    edit.replacement +=
                        u'>' + path.toHtmlEscaped() + QStringLiteral("</") + element + u'>';
                }
                edits.push_back(std::move(edit));
            } else {
                reader.skipCurrentElement();
            }
        }
        Node& node = nodes_[index];
        node.edits = std::move(edits);
        node.innerBegin = innerBegin;
        node.innerEnd = innerEnd;
        node.wellFormed = !reader.hasError() && innerBegin >= 0 && innerEnd >= innerBegin;
    }

    // A font folder is read whole; a cache folder's files are opened by name.
    static std::optional<Refusal> unsafeFolder(const QString& path, bool cache,
                                               const Places& places,
                                               ToolkitThemes::FolderMemory* memory)
    {
        const QString reason = ToolkitThemes::refusalAt(path);
        if (!reason.isEmpty() && reason != QLatin1String("it is a folder"))
            return Refusal{path, path, reason};
        const QStringList own{places.home, places.dataHome, places.configHome, places.cacheHome};
        if (!QFileInfo(path).isDir() || !ToolkitThemes::userCanWrite(path, own))
            return std::nullopt;
        if (!cache)
            return ToolkitThemes::firstUnsafeBelow(path, maximumFontEntries, memory);
        for (const QString& entry : QDir(path).entryList(QDir::AllEntries | QDir::System |
                                                         QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString inner = ToolkitThemes::refusalAt(path + u'/' + entry);
            if (!inner.isEmpty() && inner != QLatin1String("it is a folder"))
                return Refusal{path, path + u'/' + entry, inner};
        }
        return std::nullopt;
    }

    // What a node stands for in the written configuration.
    void write(int index, QString& out)
    {
        Node& node = nodes_[index];
        if (node.folder) {
            for (const int file : node.files)
                write(file, out);
            return;
        }
        // A file that names no place was not parsed while reading: only now is its element
        // looked for, and it is taken whole.
        if (!node.parsed)
            parse(index, 0);
        if (!node.wellFormed) {
            // The library takes nothing after a file's first error, and one broken file must not
            // break the written configuration: it is left out.
            refuse(QFileInfo(node.path).absolutePath(), node.path,
                   QStringLiteral("it is not well-formed"));
            return;
        }
        const QStringView text(node.text);
        qsizetype at = node.innerBegin;
        for (const Node::Edit& edit : node.edits) {
            out += text.sliced(at, edit.begin - at);
            if (edit.node >= 0)
                write(edit.node, out);
            else
                out += edit.replacement;
            at = edit.end;
        }
        out += text.sliced(at, node.innerEnd - at);
    }

    const Places& places_;
    ToolkitThemes::FolderMemory* memory_;
    std::vector<Node> nodes_;
    std::set<std::pair<quint64, quint64>> seen_;
    int root_ = -1;
    int filesRead_ = 0;
    qint64 totalBytes_ = 0;
};

} // namespace

Guarded guardedConfig(const QString& rootFile, const Places& places,
                      ToolkitThemes::FolderMemory* memory)
{
    Guarded guarded;
    Reading reading(places, memory);
    reading.run(rootFile);
    if (reading.refused.isEmpty())
        return guarded;
    // Something is in the way: the configuration is written from what was read. A file only
    // parsed now can still be left out, so the refusals are taken after.
    guarded.config = reading.written();
    guarded.refused = reading.refused;
    return guarded;
}
void guardFonts()
{
    const QString home = QDir::homePath();
    const XdgBaseFolders xdg = XdgBaseFolders::ofProcess();
    Places places{
        .home = home,
        .dataHome = xdg.dataHome(),
        .configHome = xdg.configHome(),
        .cacheHome = xdg.cacheHome(),
        .configFolder = QStringLiteral("/etc/fonts"),
    };
    QString root = qEnvironmentVariable("FONTCONFIG_FILE");
    if (root.isEmpty())
        root = QStringLiteral("fonts.conf");
    if (!QDir::isAbsolutePath(root))
        root = places.configFolder + u'/' + root;

    const Guarded guarded = guardedConfig(root, places, &ToolkitThemes::FolderMemory::shared());
    if (guarded.refused.isEmpty())
        return;
    for (const Refusal& refusal : guarded.refused)
        Platform::log().warning(
            logCategory,
            QStringLiteral("Fonts from %1 are not used: %2.").arg(refusal.folder, refusal.said()));
    // Given as the library's current configuration before the toolkit starts it, it is the one
    // the toolkit takes: the library's own start would also read the user's files, through the
    // templates of its configuration files.
    FcConfig* config = FcConfigCreate();
    const bool taken =
        config &&
        FcConfigParseAndLoadFromMemory(
            config, reinterpret_cast<const FcChar8*>(guarded.config.constData()), FcTrue) &&
        FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
    if (config)
        FcConfigDestroy(config); // the library holds its own reference once it is current
    if (!taken)
        Platform::log().error(logCategory, QStringLiteral("The font configuration without those "
                                                          "files could not be loaded; the fonts "
                                                          "may not show."));
}

} // namespace Platform::linux_backend::ToolkitFonts
