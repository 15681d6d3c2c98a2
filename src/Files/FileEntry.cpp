#include "Files/FileEntry.h"

#include "Files/FileClassifier.h"

#include "AppSupport/AppStoreOverride.h"
#include "Platform/FileMetadata.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

#include <QLocale>

QString FileEntry::detail() const
{
    QStringList parts;
    const auto dot = name.lastIndexOf(u'.');
    if (dot > 0 && dot < name.size() - 1)
        parts << name.mid(dot + 1).toUpper();
    else if (typeDescription && !typeDescription->isEmpty())
        parts << *typeDescription;
    if (size)
        parts << fileSizeText(*size);
    return parts.join(QStringLiteral(" · "));
}

QDateTime FileEntry::sortDate(const std::optional<QDateTime>& added,
                              const std::optional<QDateTime>& birth,
                              const std::optional<QDateTime>& modified)
{
    for (const auto* date : {&added, &birth, &modified}) {
        if (*date && date->value().isValid())
            return date->value();
    }
    return distantPast();
}

QDateTime FileEntry::distantPast()
{
    static const QDateTime past(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return past;
}

FileEntry FileEntry::forDockFile(const QUrl& url, const QDateTime& now)
{
    FileEntry entry;
    entry.url = url;
    entry.name = url.fileName();
    const auto& metadata = Platform::fileMetadata();
    const auto path = url.toLocalFile();
    const auto status = metadata.status(path);
    if (const auto* s = std::get_if<Platform::FileStatus>(&status)) {
        if (const auto type = metadata.contentType(path, s->kind)) {
            entry.typeIdentifier = type->identifier;
            entry.typeDescription = type->description;
            if (FileClassifier::isMovie(type->lineage))
                entry.category = FileCategory::movies;
        }
        entry.size = s->size;
        entry.modified = s->modified;
    }
    entry.date = entry.modified.value_or(now);
    return entry;
}

size_t qHash(const FileEntry& entry, size_t seed)
{
    return qHashMulti(seed, entry.url.path(), entry.size.value_or(-1),
                      entry.modified ? entry.modified->toMSecsSinceEpoch() : 0,
                      static_cast<int>(entry.category));
}

QString fileSizeText(qint64 bytes)
{
    const auto c = QLocale::c();
    if (bytes < 1000)
        return bytes == 1 ? QStringLiteral("1 byte") : c.toString(bytes) + QStringLiteral(" bytes");
    const char* units[] = {"KB", "MB", "GB", "TB", "PB"};
    double value = double(bytes);
    int unit = -1;
    while (value >= 999.5 && unit < 4) {
        value /= 1000;
        ++unit;
    }
    // Kilobytes whole, megabytes to one decimal, larger units to two, trailing zeros dropped.
    const int decimals = unit == 0 ? 0 : unit == 1 ? 1 : 2;
    auto text = c.toString(value, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text + u' ' + QString::fromLatin1(units[unit]);
}

QString FileSource::userHome()
{
    return Platform::process().userHomeDirectory();
}

QString FileSource::userConfigFolder()
{
    if (AppStoreOverride::isOverridden())
        return userHome() + QStringLiteral("/.config");
    return Platform::paths().configHome();
}

const QList<FileCategory>& FileSource::everything()
{
    return FileCategories::allCases();
}

const QList<FileCategory>& FileSource::desktopCategories()
{
    static const QList<FileCategory> list{FileCategory::pdfs, FileCategory::images,
                                          FileCategory::movies, FileCategory::screenshots,
                                          FileCategory::documents};
    return list;
}

const QList<FileCategory>& FileSource::downloadsCategories()
{
    static const QList<FileCategory> list{FileCategory::pdfs,      FileCategory::images,
                                          FileCategory::movies,    FileCategory::screenshots,
                                          FileCategory::documents, FileCategory::appsInstallers,
                                          FileCategory::archives};
    return list;
}
