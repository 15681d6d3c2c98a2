#include "Files/FileActions.h"

#include "FileKit/AtomicFile.h"
#include "Files/FileClassifier.h"
#include "Platform/FileMetadata.h"
#include "Platform/Log.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Sound.h"
#include "Platform/Workspace.h"
#include "Platform/XdgBaseFolders.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <cstring>

namespace {
const auto logCategory = QStringLiteral("files");
} // namespace

bool FileOpener::open(const QUrl& url)
{
    if (Platform::workspace().open(url))
        return true;
    Platform::sound().alert();
    Platform::log().warning(logCategory, QStringLiteral("No app opened ") + url.toLocalFile());
    return false;
}

void FileOpener::reveal(const QList<QUrl>& urls)
{
    Platform::workspace().reveal(urls);
}

namespace FileActions {

namespace {

QString clauseList(const QStringList& identifiers)
{
    QStringList clauses;
    for (const auto& id : identifiers)
        clauses << QStringLiteral("kMDItemContentTypeTree == \"") + id + u'"';
    return u'(' + clauses.join(QStringLiteral(" || ")) + u')';
}

QByteArray savedSearchPlist(const QString& query, const QString& folderPath)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    const auto key = [&xml](const char* k) {
        xml.writeTextElement(QStringLiteral("key"), QString::fromLatin1(k));
    };
    const auto string = [&xml](const QString& s) {
        xml.writeTextElement(QStringLiteral("string"), s);
    };
    const auto truth = [&xml] { xml.writeEmptyElement(QStringLiteral("true")); };
    const auto pathArray = [&xml, &folderPath] {
        xml.writeStartElement(QStringLiteral("array"));
        xml.writeTextElement(QStringLiteral("string"), folderPath);
        xml.writeEndElement();
    };
    xml.writeStartElement(QStringLiteral("dict"));
    key("CompatibleVersion");
    xml.writeTextElement(QStringLiteral("integer"), QStringLiteral("1"));
    key("RawQuery");
    string(query);
    key("RawQueryDict");
    xml.writeStartElement(QStringLiteral("dict"));
    key("FinderFilesOnly");
    truth();
    key("RawQuery");
    string(query);
    key("SearchScopes");
    pathArray();
    key("UserFilesOnly");
    truth();
    xml.writeEndElement();
    key("SearchCriteria");
    xml.writeStartElement(QStringLiteral("dict"));
    key("CurrentFolderPath");
    pathArray();
    key("FXScopeArrayOfPaths");
    pathArray();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool open(const QUrl& url)
{
    return FileOpener::current().open(url);
}

void reveal(const QList<QUrl>& urls)
{
    if (!urls.isEmpty())
        FileOpener::current().reveal(urls);
}

std::optional<QString> spotlightQuery(FileCategory category)
{
    switch (category) {
    case FileCategory::pdfs:
        return clauseList({QStringLiteral("com.adobe.pdf")});
    case FileCategory::images:
        return clauseList({QStringLiteral("public.image")}) +
               QStringLiteral(" && (kMDItemIsScreenCapture != 1)");
    case FileCategory::movies:
        return clauseList({QStringLiteral("public.movie")});
    case FileCategory::screenshots:
        return QStringLiteral("(kMDItemIsScreenCapture == 1)");
    case FileCategory::documents: {
        const auto plain = QStringLiteral("public.plain-text");
        auto types = FileClassifier::documentTypes();
        types.removeAll(plain);
        types << plain;
        return clauseList(types) +
               QStringLiteral(" && (kMDItemContentTypeTree != \"public.source-code\")");
    }
    case FileCategory::appsInstallers:
        return clauseList({QStringLiteral("com.apple.application-bundle"),
                           QStringLiteral("public.disk-image"),
                           QStringLiteral("com.apple.installer-package-archive")});
    case FileCategory::archives:
        return clauseList({QStringLiteral("public.archive"), QStringLiteral("public.zip-archive")});
    case FileCategory::folders:
        return clauseList({QStringLiteral("public.folder")});
    case FileCategory::other:
        break;
    }
    return std::nullopt;
}

QString smartFolderName(FileCategory category, const QUrl& folder)
{
    auto last = folder.adjusted(QUrl::StripTrailingSlash).fileName();
    if (last.isEmpty())
        last = folder.path().isEmpty() ? QString() : QStringLiteral("/");
    const auto name = last + QStringLiteral(" \u2013 ") + FileCategories::title(category) +
                      QStringLiteral(".savedSearch");
    // The folder "/" would otherwise name a path, not a file.
    return QString(name).replace(u'/', u'-');
}

std::optional<QString> smartFolderDirectory()
{
    const auto& process = Platform::process();
    auto base = Platform::XdgBaseFolders(
                    [&process](const QString& name) { return process.environmentValue(name); },
                    Platform::paths().home())
                    .runtimeDir();
    if (!base)
        base = Platform::paths().tempDirectory();
    const auto folder = *base + QStringLiteral("/Tolvane");
    if (const auto error = Platform::fileMetadata().makePrivateFolder(folder)) {
        Platform::log().warning(logCategory, QStringLiteral("Saved searches cannot go to ") +
                                                 folder + QStringLiteral(": ") + errorText(*error));
        return std::nullopt;
    }
    return folder;
}

std::optional<QUrl> smartFolder(FileCategory category, const QUrl& folder)
{
    const auto query = spotlightQuery(category);
    if (!query)
        return std::nullopt;
    const auto directory = smartFolderDirectory();
    if (!directory)
        return std::nullopt;
    const auto path = *directory + u'/' + smartFolderName(category, folder);
    if (const auto error = Platform::fileMetadata().removeLink(path)) {
        Platform::log().warning(logCategory, QStringLiteral("Cannot replace ") + path +
                                                 QStringLiteral(": ") + errorText(*error));
        return std::nullopt;
    }
    const auto bytes =
        savedSearchPlist(*query, folder.adjusted(QUrl::StripTrailingSlash).toLocalFile().isEmpty()
                                     ? QStringLiteral("/")
                                     : folder.adjusted(QUrl::StripTrailingSlash).toLocalFile());
    const FileKit::WriteResult written = FileKit::replace(path, bytes);
    if (!written.isWritten()) {
        Platform::log().warning(logCategory, QStringLiteral("Cannot write ") + path +
                                                 QStringLiteral(": ") + written.reason());
        return std::nullopt;
    }
    return QUrl::fromLocalFile(path);
}

QList<QUrl> revealedFiles(const QList<FileEntry>& files, int limit)
{
    QList<const FileEntry*> newest;
    newest.reserve(files.size());
    for (const auto& f : files)
        newest << &f;
    std::stable_sort(newest.begin(), newest.end(),
                     [](const FileEntry* a, const FileEntry* b) { return a->date > b->date; });
    QList<QUrl> urls;
    for (const FileEntry* f : newest) {
        if (urls.size() >= std::max(0, limit))
            break;
        urls << f->url;
    }
    return urls;
}

void showInFinder(FileCategory category, const QList<FileEntry>& files, const QUrl& folder)
{
    smartFolder(category, folder);
    QList<QUrl> urls = revealedFiles(files);
    if (urls.isEmpty())
        urls << folder;
    reveal(urls);
}

} // namespace FileActions
