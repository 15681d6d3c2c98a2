#include "Files/FileClassifier.h"

#include "Platform/FileMetadata.h"
#include "Platform/Platform.h"
#include "Platform/Screenshots.h"

#include "Files/FileEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

using Kind = FileClassifier::TypeKind;

// The document types of saved searches, each with the MIME types that stand for it here.
struct DocumentType {
    const char* identifier;
    std::initializer_list<const char*> mimeTypes;
};

const DocumentType documentTable[] = {
    {"public.rtf", {"text/rtf", "application/rtf"}},
    {"com.apple.rtfd", {}},
    {"com.apple.flat-rtfd", {}},
    {"public.plain-text", {"text/plain"}},
    {"public.presentation", {}},
    {"public.spreadsheet", {}},
    {"public.comma-separated-values-text", {"text/csv"}},
    {"public.tab-separated-values-text", {"text/tab-separated-values"}},
    {"org.idpf.epub-container", {"application/epub+zip"}},
    {"org.openxmlformats.wordprocessingml.document",
     {"application/vnd.openxmlformats-officedocument.wordprocessingml.document",
      "application/vnd.openxmlformats-officedocument.wordprocessingml.template"}},
    {"com.microsoft.word.doc", {"application/msword", "application/msword-template"}},
    {"com.microsoft.excel.xls", {"application/vnd.ms-excel"}},
    {"org.openxmlformats.spreadsheetml.sheet",
     {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
      "application/vnd.openxmlformats-officedocument.spreadsheetml.template"}},
    {"com.microsoft.powerpoint.ppt", {"application/vnd.ms-powerpoint"}},
    {"org.openxmlformats.presentationml.presentation",
     {"application/vnd.openxmlformats-officedocument.presentationml.presentation",
      "application/vnd.openxmlformats-officedocument.presentationml.slideshow",
      "application/vnd.openxmlformats-officedocument.presentationml.template"}},
    {"com.apple.iwork.pages.sffpages",
     {"application/vnd.apple.pages", "application/x-iwork-pages-sffpages"}},
    {"com.apple.iwork.pages.pages", {}},
    {"com.apple.iwork.numbers.sffnumbers",
     {"application/vnd.apple.numbers", "application/x-iwork-numbers-sffnumbers"}},
    {"com.apple.iwork.numbers.numbers", {}},
    {"com.apple.iwork.keynote.sffkey",
     {"application/vnd.apple.keynote", "application/x-iwork-keynote-sffkey"}},
    {"com.apple.iwork.keynote.key", {}},
    {"org.oasis-open.opendocument.text",
     {"application/vnd.oasis.opendocument.text", "application/vnd.oasis.opendocument.text-template",
      "application/vnd.oasis.opendocument.text-flat-xml"}},
    {"org.oasis-open.opendocument.spreadsheet",
     {"application/vnd.oasis.opendocument.spreadsheet",
      "application/vnd.oasis.opendocument.spreadsheet-template",
      "application/vnd.oasis.opendocument.spreadsheet-flat-xml"}},
    {"org.oasis-open.opendocument.presentation",
     {"application/vnd.oasis.opendocument.presentation",
      "application/vnd.oasis.opendocument.presentation-template",
      "application/vnd.oasis.opendocument.presentation-flat-xml"}},
    {"net.daringfireball.markdown", {"text/markdown", "text/x-markdown"}},
    {"com.microsoft.word.wordml", {"application/vnd.ms-word.document.macroenabled.12"}},
};

// Every MIME type that decides a kind by itself. A type not listed here is looked up by its
// media type ("image/", "video/", "text/"), then by its ancestors, nearest first.
const QHash<QString, Kind>& kindTable()
{
    static const QHash<QString, Kind> table = [] {
        QHash<QString, Kind> t;
        const auto put = [&t](std::initializer_list<const char*> names, Kind kind) {
            for (const char* name : names)
                t.insert(QString::fromLatin1(name), kind);
        };
        put({"application/pdf"}, Kind::pdf);
        put({"application/x-desktop", "application/vnd.appimage", "application/x-iso9660-appimage",
             "application/vnd.debian.binary-package", "application/x-deb", "application/x-rpm",
             "application/x-source-rpm", "application/x-cd-image", "application/x-iso9660-image",
             "application/x-apple-diskimage", "application/x-raw-disk-image",
             "application/vnd.flatpak", "application/vnd.snap"},
            Kind::appOrInstaller);
        put({"application/zip",
             "application/gzip",
             "application/x-gzip",
             "application/x-bzip2",
             "application/x-bzip",
             "application/x-tar",
             "application/x-compressed-tar",
             "application/x-bzip-compressed-tar",
             "application/x-bzip2-compressed-tar",
             "application/x-xz",
             "application/x-xz-compressed-tar",
             "application/x-lzma",
             "application/x-7z-compressed",
             "application/vnd.rar",
             "application/x-rar",
             "application/zstd",
             "application/x-zstd-compressed-tar",
             "application/x-archive",
             "application/x-cpio",
             "application/x-lha",
             "application/x-arj"},
            Kind::archive);
        // Source code, scripts, JSON, XML and HTML are text but never documents.
        put({"text/html",
             "application/xhtml+xml",
             "application/xml",
             "text/xml",
             "application/json",
             "application/x-shellscript",
             "application/x-perl",
             "application/x-ruby",
             "application/x-php",
             "text/x-python",
             "text/x-python3",
             "application/javascript",
             "text/javascript",
             "text/x-csrc",
             "text/x-chdr",
             "text/x-c++src",
             "text/x-c++hdr",
             "text/x-csharp",
             "text/x-java",
             "text/x-go",
             "text/rust",
             "text/x-rust",
             "text/x-makefile",
             "text/x-cmake",
             "text/css",
             "application/sql",
             "text/x-sql",
             "text/x-lua",
             "application/x-executable",
             "text/x-script",
             "text/x-kotlin",
             "text/x-swift",
             "text/x-objcsrc",
             "text/x-pascal",
             "text/x-fortran",
             "text/x-haskell",
             "text/x-scheme",
             "text/x-tcl",
             "application/toml",
             "application/x-yaml",
             "text/x-patch",
             "text/x-diff"},
            Kind::code);
        for (const auto& d : documentTable)
            put(d.mimeTypes, Kind::document);
        return t;
    }();
    return table;
}

Kind kindOfOne(const QString& name)
{
    const auto& table = kindTable();
    if (const auto it = table.constFind(name); it != table.constEnd())
        return *it;
    if (name.startsWith(QStringLiteral("image/")))
        return Kind::image;
    if (name.startsWith(QStringLiteral("video/")))
        return Kind::movie;
    // Every text type that no line above claims is plain text.
    if (name.startsWith(QStringLiteral("text/")))
        return Kind::document;
    return Kind::none;
}

} // namespace

FileClassifier::FileClassifier(QSet<FileCategory> categories, QStringList screenshotPrefixes,
                               std::shared_ptr<const Platform::FileMetadata> metadata)
    : categories_(std::move(categories)), screenshotPrefixes_(std::move(screenshotPrefixes)),
      metadata_(metadata ? std::move(metadata) : Platform::installed().fileMetadata)
{}

FileClassifier::TypeKind FileClassifier::kind(const QStringList& lineage)
{
    for (const auto& name : lineage) {
        if (const auto k = kindOfOne(name); k != Kind::none)
            return k;
    }
    return Kind::none;
}

std::optional<FileCategory> FileClassifier::category(const QUrl& url,
                                                     const std::optional<QString>& type,
                                                     std::optional<bool> screenCapture) const
{
    if (!type)
        return std::nullopt;
    auto resolved = metadata_ ? metadata_->typeNamed(*type) : std::nullopt;
    if (!resolved)
        resolved = Platform::ContentType{*type, {}, {*type}};
    return category(url, *resolved, screenCapture);
}

std::optional<FileCategory> FileClassifier::category(const QUrl& url,
                                                     const Platform::ContentType& type,
                                                     std::optional<bool> screenCapture) const
{
    FileCategory result = FileCategory::other;
    switch (kind(type.lineage)) {
    case Kind::pdf:
        result = FileCategory::pdfs;
        break;
    case Kind::image:
        if (categories_.contains(FileCategory::screenshots) && isScreenshot(url, screenCapture))
            return FileCategory::screenshots;
        result = FileCategory::images;
        break;
    case Kind::movie:
        result = FileCategory::movies;
        break;
    case Kind::appOrInstaller:
        result = FileCategory::appsInstallers;
        break;
    case Kind::archive:
        result = FileCategory::archives;
        break;
    case Kind::document:
        result = FileCategory::documents;
        break;
    case Kind::code:
    case Kind::none:
        break;
    }
    if (!categories_.contains(result))
        return std::nullopt;
    return result;
}

bool FileClassifier::isScreenshot(const QUrl& url, std::optional<bool> screenCapture) const
{
    if (screenCapture == true)
        return true;
    if (!screenCapture && metadata_) {
        if (const auto mark = metadata_->screenCapture(url.toLocalFile()))
            return *mark;
    }
    return matchesScreenshotName(url);
}

bool FileClassifier::matchesScreenshotName(const QUrl& url) const
{
    auto name = url.fileName();
    if (const auto dot = name.lastIndexOf(u'.'); dot > 0)
        name.truncate(dot);
    for (const auto& prefix : screenshotPrefixes_) {
        if (!prefix.isEmpty() && name.startsWith(prefix + u' '))
            return true;
    }
    return false;
}

QStringList FileClassifier::defaultScreenshotPrefixes()
{
    QStringList prefixes{QStringLiteral("Screenshot"), QStringLiteral("Screen Shot")};
    const auto name = ScreenshotPreferences::readName();
    if (name && !name->isEmpty() && !prefixes.contains(*name))
        prefixes << *name;
    return prefixes;
}

const QStringList& FileClassifier::documentTypes()
{
    static const QStringList identifiers = [] {
        QStringList list;
        for (const auto& d : documentTable)
            list << QString::fromLatin1(d.identifier);
        return list;
    }();
    return identifiers;
}

std::optional<QString> ScreenshotPreferences::readName()
{
    return std::nullopt;
}

ScreenshotPreferences ScreenshotPreferences::read()
{
    return read(Platform::installed().screenshots.get(), FileSource::userConfigFolder(),
                FileSource::userHome());
}

ScreenshotPreferences ScreenshotPreferences::read(const Platform::Screenshots* service,
                                                  const QString& configFolder, const QString& home)
{
    ScreenshotPreferences preferences;
    preferences.name = readName();
    if (service)
        preferences.location = service->saveFolder(configFolder, home);
    return preferences;
}

bool ScreenshotPreferences::savesTo(const QString& folder) const
{
    if (!location)
        return true;
    const auto canonical = [](const QString& path) {
        const auto resolved = QFileInfo(path).canonicalFilePath();
        return QDir::cleanPath(resolved.isEmpty() ? QDir(path).absolutePath() : resolved);
    };
    return canonical(*location) == canonical(folder);
}

namespace DesktopStacks {
std::optional<bool> isOn()
{
    return std::nullopt;
}
} // namespace DesktopStacks
