#include "KavoLaunch/RecentDocuments.h"

#include "Files/FileClassifier.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/RecentFiles.h"
#include "Platform/UserDefaults.h"

#include <QMimeDatabase>

namespace RecentRanges {

const QList<RecentRange>& all()
{
    static const QList<RecentRange> ranges{RecentRange::day, RecentRange::week, RecentRange::month,
                                           RecentRange::quarter, RecentRange::all};
    return ranges;
}

QString rawValue(RecentRange range)
{
    switch (range) {
    case RecentRange::day:
        return QStringLiteral("day");
    case RecentRange::week:
        return QStringLiteral("week");
    case RecentRange::month:
        return QStringLiteral("month");
    case RecentRange::quarter:
        return QStringLiteral("quarter");
    case RecentRange::all:
        return QStringLiteral("all");
    }
    return {};
}

std::optional<RecentRange> fromRawValue(const QString& raw)
{
    for (RecentRange range : all()) {
        if (rawValue(range) == raw)
            return range;
    }
    return std::nullopt;
}

QString title(RecentRange range)
{
    switch (range) {
    case RecentRange::day:
        return QStringLiteral("Last 24 hours");
    case RecentRange::week:
        return QStringLiteral("Last 7 days");
    case RecentRange::month:
        return QStringLiteral("Last 30 days");
    case RecentRange::quarter:
        return QStringLiteral("Last 90 days");
    case RecentRange::all:
        return QStringLiteral("All available");
    }
    return {};
}

std::optional<qint64> seconds(RecentRange range)
{
    switch (range) {
    case RecentRange::day:
        return 86'400;
    case RecentRange::week:
        return 604'800;
    case RecentRange::month:
        return 2'592'000;
    case RecentRange::quarter:
        return 7'776'000;
    case RecentRange::all:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace RecentRanges

namespace {

std::optional<QDateTime> sinceNow(RecentRange range)
{
    const auto seconds = RecentRanges::seconds(range);
    if (!seconds)
        return std::nullopt;
    return Platform::clock().now().addSecs(-*seconds);
}

const FileClassifier& classifier()
{
    static const FileClassifier made(
        QSet<FileCategory>(RecentDocuments::kinds().begin(), RecentDocuments::kinds().end()),
        FileClassifier::defaultScreenshotPrefixes());
    return made;
}

} // namespace

RecentDocuments::RecentDocuments(QObject* parent) : QObject(parent)
{
    if (const auto stored = Platform::userDefaults().string(rangeKey))
        range_ = RecentRanges::fromRawValue(*stored).value_or(RecentRange::month);
}

const QList<FileCategory>& RecentDocuments::kinds()
{
    static const QList<FileCategory> seven{FileCategory::pdfs,      FileCategory::images,
                                           FileCategory::movies,    FileCategory::screenshots,
                                           FileCategory::documents, FileCategory::appsInstallers,
                                           FileCategory::archives};
    return seven;
}

QList<FileEntry> RecentDocuments::entries(std::optional<FileCategory> category) const
{
    if (!category)
        return entries_;
    QList<FileEntry> kept;
    for (const FileEntry& entry : entries_) {
        if (entry.category == *category)
            kept.append(entry);
    }
    return kept;
}

int RecentDocuments::count(FileCategory category) const
{
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [&](const FileEntry& e) { return e.category == category; }));
}

QList<FileCategory> RecentDocuments::presentKinds() const
{
    QList<FileCategory> present;
    for (FileCategory kind : kinds()) {
        if (count(kind) > 0)
            present.append(kind);
    }
    return present;
}

void RecentDocuments::setRange(RecentRange range)
{
    if (range == range_)
        return;
    range_ = range;
    Platform::userDefaults().setString(rangeKey, RecentRanges::rawValue(range));
    emit changed();
    restart();
}

void RecentDocuments::setTestEntries(const std::optional<QList<FileEntry>>& entries)
{
    const bool differs = entries != testEntries_;
    testEntries_ = entries;
    if (differs)
        emit changed();
    restart();
}

void RecentDocuments::setEntries(const QList<FileEntry>& entries, Status status)
{
    if (entries == entries_ && status == status_)
        return;
    entries_ = entries;
    status_ = status;
    emit changed();
}

void RecentDocuments::start()
{
    if (testEntries_) {
        const auto since = sinceNow(range_);
        QList<FileEntry> kept;
        for (const FileEntry& entry : *testEntries_) {
            if (!since || entry.date >= *since)
                kept.append(entry);
        }
        setEntries(newestFirst(kept), Status::ready);
        return;
    }
    if (live_)
        return;
    if (!Platform::installed().recentFiles) {
        setEntries({}, Status::unavailable);
        return;
    }
    auto& recents = Platform::recentFiles();
    live_ = true;
    connection_ =
        connect(&recents, &Platform::RecentFiles::updated, this, &RecentDocuments::rebuild);
    setEntries(entries_, Status::searching);
    recents.start();
    if (recents.status() == Platform::RecentFiles::Status::ready ||
        recents.status() == Platform::RecentFiles::Status::unavailable)
        rebuild();
}

void RecentDocuments::stop()
{
    disconnect(connection_);
    live_ = false;
}

void RecentDocuments::restart()
{
    if (live_) {
        stop();
        start();
        return;
    }
    const Status noted = status_;
    stop();
    if (noted != Status::idle || testEntries_)
        start();
}

void RecentDocuments::rebuild()
{
    if (!live_)
        return;
    auto& recents = Platform::recentFiles();
    switch (recents.status()) {
    case Platform::RecentFiles::Status::idle:
    case Platform::RecentFiles::Status::loading:
        return;
    case Platform::RecentFiles::Status::unavailable:
        setEntries({}, Status::unavailable);
        return;
    case Platform::RecentFiles::Status::ready:
        break;
    }
    setEntries(entries(recents.files(), FileSource::userHome(), sinceNow(range_)), Status::ready);
}

QList<FileEntry> RecentDocuments::entries(const QList<Platform::RecentFile>& files,
                                          const QString& home,
                                          const std::optional<QDateTime>& since)
{
    const QString homePrefix = home.endsWith(QLatin1Char('/')) ? home : home + QLatin1Char('/');
    static const QMimeDatabase mimeDatabase;
    QList<FileEntry> collected;
    const qsizetype looked = std::min<qsizetype>(files.size(), maximumLooked);
    for (qsizetype i = 0; i < looked && collected.size() < maximumEntries; ++i) {
        const Platform::RecentFile& file = files[i];
        if (since && file.lastUsed < *since)
            continue;
        if (!file.path.startsWith(homePrefix) ||
            file.path.startsWith(homePrefix + QStringLiteral("Applications/")))
            continue;
        const QStringList components = file.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (std::any_of(components.begin(), components.end(),
                        [](const QString& c) { return c.startsWith(QLatin1Char('.')); }))
            continue;
        if (!file.exists || !file.isRegular)
            continue;
        const QUrl url = QUrl::fromLocalFile(file.path);
        std::optional<QString> type;
        if (!file.mimeType.isEmpty())
            type = file.mimeType;
        else
            type = mimeDatabase.mimeTypeForFile(file.path, QMimeDatabase::MatchExtension).name();
        const auto category = classifier().category(url, type, false);
        if (!category)
            continue;
        FileEntry entry;
        entry.url = url;
        entry.name = components.value(components.size() - 1);
        entry.typeIdentifier = type;
        if (const QMimeType mime = mimeDatabase.mimeTypeForName(*type); mime.isValid())
            entry.typeDescription = mime.comment();
        entry.size = file.size;
        entry.date = file.lastUsed;
        entry.modified = file.modified;
        entry.category = *category;
        collected.append(entry);
    }
    return newestFirst(collected);
}

QList<FileEntry> RecentDocuments::newestFirst(QList<FileEntry> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FileEntry& a, const FileEntry& b) { return a.date > b.date; });
    if (entries.size() > maximumEntries)
        entries.resize(maximumEntries);
    return entries;
}
