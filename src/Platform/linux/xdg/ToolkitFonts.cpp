#include "Platform/linux/xdg/ToolkitFonts.h"

#include "FileKit/RegularFile.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <fontconfig/fontconfig.h>
#include <optional>
#include <unistd.h>

namespace Platform::linux_backend::ToolkitFonts {

using ToolkitThemes::Refusal;

namespace {

const QString logCategory = QStringLiteral("themes");
// A configuration file is a few kilobytes; the library's own is under 10.
constexpr qint64 maximumConfigSize = 1024 * 1024;
// Includes nest two or three deep; a circle of them must end.
constexpr int maximumDepth = 8;
constexpr int maximumConfigFiles = 1'000;
// A user's font folders hold hundreds of files, a large collection some thousands.
constexpr int maximumFontEntries = 100'000;

// Whether a configuration file names anything the guard follows: another file or folder of
// configuration, a font folder or a cache folder. Most files only match and alias fonts; a
// look at their bytes spares parsing them when nothing is written out.
bool namesPlaces(const QByteArray& bytes)
{
    return bytes.contains("<include") || bytes.contains("<dir") || bytes.contains("<cachedir");
}

// Reads the library's configuration as the library does. Given somewhere to write, it writes
// the configuration out as one document; without, it only looks at what the library would
// read, which is all a start with nothing in the way needs (writing costs more than reading).
class Flattener {
public:
    Flattener(const Places& places, QByteArray* out)
        : places_(places), writing_(out != nullptr), writer_(out ? out : &unused_)
    {
        writer_.setAutoFormatting(true);
    }

    void run(const QString& rootFile)
    {
        if (!writing_) {
            readFile(rootFile, 0);
            return;
        }
        writer_.writeStartDocument();
        writer_.writeStartElement(QStringLiteral("fontconfig"));
        readFile(rootFile, 0);
        // The library reloads its whole configuration at a rescan, the user's files with it.
        writer_.writeStartElement(QStringLiteral("config"));
        writer_.writeStartElement(QStringLiteral("rescan"));
        writer_.writeTextElement(QStringLiteral("int"), QStringLiteral("0"));
        writer_.writeEndElement();
        writer_.writeEndElement();
        writer_.writeEndElement();
        writer_.writeEndDocument();
    }

    QList<Refusal> refused;

private:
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

    void readFile(const QString& path, int depth)
    {
        if (depth > maximumDepth || ++filesRead_ > maximumConfigFiles)
            return;
        if (QFileInfo(path).isDir()) {
            readFolder(path, depth);
            return;
        }
        const auto read = FileKit::read(
            path, {.maximumSize = maximumConfigSize, .links = FileKit::Links::follow});
        if (read.isMissing())
            return;
        if (!read.isLoaded()) {
            refused << Refusal{QFileInfo(path).absolutePath(), path, read.reason()};
            return;
        }
        if (!writing_ && !namesPlaces(read.bytes))
            return;
        QXmlStreamReader reader(read.bytes);
        // The children of the file's <fontconfig> element stand in place of its include.
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement) {
                if (reader.name() != QLatin1String("fontconfig"))
                    return;
                readChildren(reader, QFileInfo(path).absolutePath(), depth);
                return;
            }
        }
    }

    // A folder of configuration files: those named "<digit>…conf", in the order of their names.
    void readFolder(const QString& folder, int depth)
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden |
                                                   QDir::Dirs | QDir::NoDotAndDotDot);
        names.sort();
        for (const QString& name : names) {
            if (name.isEmpty() || !name.front().isDigit() || !name.endsWith(QLatin1String(".conf")))
                continue;
            readFile(folder + u'/' + name, depth + 1);
        }
    }

    void readChildren(QXmlStreamReader& reader, const QString& folder, int depth)
    {
        while (reader.readNextStartElement()) {
            const auto name = reader.name();
            const QString prefix = reader.attributes().value(QStringLiteral("prefix")).toString();
            if (name == QLatin1String("include")) {
                const QString text = reader.readElementText();
                // A relative include is looked for in the library's folder, "relative" beside
                // the file that names it.
                const QString base =
                    prefix == QLatin1String("relative") ? folder : places_.configFolder;
                readFile(resolve(text, prefix, places_.configHome, base), depth + 1);
            } else if (name == QLatin1String("dir") || name == QLatin1String("cachedir")) {
                const bool cache = name == QLatin1String("cachedir");
                const QString salt = reader.attributes().value(QStringLiteral("salt")).toString();
                const QString text = reader.readElementText();
                const QString path =
                    resolve(text, prefix, cache ? places_.cacheHome : places_.dataHome,
                            prefix == QLatin1String("relative") ? folder : QDir::currentPath());
                if (const auto found = unsafeFolder(path, cache, places_)) {
                    refused << *found;
                    continue;
                }
                writer_.writeStartElement(name.toString());
                if (!salt.isEmpty())
                    writer_.writeAttribute(QStringLiteral("salt"), salt);
                writer_.writeCharacters(path);
                writer_.writeEndElement();
            } else if (writing_) {
                copyElement(reader);
            } else {
                reader.skipCurrentElement();
            }
        }
    }

    // A font folder is read whole; a cache folder's files are opened by name.
    static std::optional<Refusal> unsafeFolder(const QString& path, bool cache,
                                               const Places& places)
    {
        const QString reason = ToolkitThemes::refusalAt(path);
        if (!reason.isEmpty() && reason != QLatin1String("it is a folder"))
            return Refusal{path, path, reason};
        const QStringList own{places.home, places.dataHome, places.configHome, places.cacheHome};
        if (!QFileInfo(path).isDir() || !ToolkitThemes::userCanWrite(path, own))
            return std::nullopt;
        if (!cache)
            return ToolkitThemes::firstUnsafeBelow(path, maximumFontEntries);
        for (const QString& entry : QDir(path).entryList(QDir::AllEntries | QDir::System |
                                                         QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString inner = ToolkitThemes::refusalAt(path + u'/' + entry);
            if (!inner.isEmpty() && inner != QLatin1String("it is a folder"))
                return Refusal{path, path + u'/' + entry, inner};
        }
        return std::nullopt;
    }

    // The current element, whole, as it stands.
    void copyElement(QXmlStreamReader& reader)
    {
        int open = 0;
        do {
            switch (reader.tokenType()) {
            case QXmlStreamReader::StartElement:
                ++open;
                writer_.writeCurrentToken(reader);
                break;
            case QXmlStreamReader::EndElement:
                --open;
                writer_.writeCurrentToken(reader);
                break;
            case QXmlStreamReader::Characters:
                writer_.writeCurrentToken(reader);
                break;
            default:
                break;
            }
            if (open == 0)
                return;
            reader.readNext();
        } while (!reader.atEnd());
    }

    const Places& places_;
    const bool writing_;
    QByteArray unused_;
    QXmlStreamWriter writer_;
    int filesRead_ = 0;
};

QString environmentFolder(const char* name, const QString& fallback)
{
    const QString set = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(set) ? set : fallback;
}

} // namespace

Guarded guardedConfig(const QString& rootFile, const Places& places)
{
    Guarded guarded;
    Flattener look(places, nullptr);
    look.run(rootFile);
    if (look.refused.isEmpty())
        return guarded;
    // Something is in the way: the configuration is read again, written out this time. What
    // this reading finds is what the written configuration leaves out.
    QByteArray config;
    Flattener flattener(places, &config);
    flattener.run(rootFile);
    guarded.refused = flattener.refused;
    if (!guarded.refused.isEmpty())
        guarded.config = config;
    return guarded;
}

void guardFonts()
{
    const QString home = QDir::homePath();
    Places places{
        .home = home,
        .dataHome = environmentFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share")),
        .configHome = environmentFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config")),
        .cacheHome = environmentFolder("XDG_CACHE_HOME", home + QStringLiteral("/.cache")),
        .configFolder = QStringLiteral("/etc/fonts"),
    };
    QString root = qEnvironmentVariable("FONTCONFIG_FILE");
    if (root.isEmpty())
        root = QStringLiteral("fonts.conf");
    if (!QDir::isAbsolutePath(root))
        root = places.configFolder + u'/' + root;

    const Guarded guarded = guardedConfig(root, places);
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
