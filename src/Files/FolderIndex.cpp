#include "Files/FolderIndex.h"

#include "Platform/FileMetadata.h"
#include "Platform/FolderEvents.h"
#include "Platform/Platform.h"

#include <QCollator>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>

// An entry with the key its name sorts by, made where the entry is read (off the main thread).
struct FolderIndex::Keyed {
    FileEntry entry;
    QCollatorSortKey nameKey;
};

namespace {

QCollator nameCollator()
{
    // The C locale's collation compares code points and ignores numbers; names then sort as
    // in the neutral English order instead.
    auto locale = QLocale();
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

bool indexOrder(const FileEntry& a, const QCollatorSortKey& aKey, const FileEntry& b,
                const QCollatorSortKey& bKey)
{
    if (a.date != b.date)
        return a.date > b.date;
    const int byName = aKey.compare(bKey);
    if (byName != 0)
        return byName < 0;
    return a.name < b.name; // names the collator calls equal still get one fixed order
}

template <typename T, typename F>
void runInBackground(QObject* owner, F work, std::function<void(T)> done)
{
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, owner, [watcher, done] {
        done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace

FolderIndex::FolderIndex(FileSource source, QObject* parent)
    : QObject(parent), source_(std::move(source)),
      classifier_(QSet<FileCategory>(source_.categories.begin(), source_.categories.end()),
                  FileClassifier::defaultScreenshotPrefixes())
{}

// The watch and every background result's watcher go with the index, so nothing is delivered
// to it afterwards.
FolderIndex::~FolderIndex() = default;

int FolderIndex::count(FileCategory category) const
{
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [category](const FileEntry& e) { return e.category == category; }));
}

QList<FileEntry> FolderIndex::entries(FileCategory category) const
{
    QList<FileEntry> result;
    for (const auto& e : entries_) {
        if (e.category == category)
            result << e;
    }
    return result;
}

void FolderIndex::start()
{
    if (watch_)
        return;
    rescan();
    startMonitoring();
}

void FolderIndex::stop()
{
    watch_.reset();
}

std::optional<FileEntry> FolderIndex::entry(const QUrl& url, const FileClassifier& classifier)
{
    const auto name = url.fileName();
    if (name.isEmpty() || name.startsWith(u'.'))
        return std::nullopt;
    const auto* metadata = classifier.metadata();
    if (!metadata)
        return std::nullopt;
    const auto path = url.toLocalFile();
    const auto read = metadata->status(path);
    const auto* status = std::get_if<Platform::FileStatus>(&read);
    // A symbolic link is the alias of a file elsewhere; the toolkit lists files themselves.
    if (!status || status->kind == Platform::FileStatus::Kind::symbolicLink)
        return std::nullopt;
    const auto type = metadata->contentType(path, status->kind);
    std::optional<FileCategory> category;
    if (status->kind == Platform::FileStatus::Kind::directory) {
        if (classifier.categories().contains(FileCategory::folders))
            category = FileCategory::folders;
    } else if (type) {
        category = classifier.category(url, *type);
    }
    if (!category)
        return std::nullopt;
    FileEntry entry;
    entry.url = url;
    entry.name = name;
    if (type) {
        entry.typeIdentifier = type->identifier;
        entry.typeDescription = type->description;
    }
    entry.size = status->size;
    entry.date = FileEntry::sortDate(std::nullopt, status->birth, status->modified);
    entry.modified = status->modified;
    entry.category = *category;
    return entry;
}

std::variant<QList<FileEntry>, int> FolderIndex::list(const QUrl& folder,
                                                      const FileClassifier& classifier)
{
    const auto* metadata = classifier.metadata();
    if (!metadata)
        return EIO;
    const auto names = metadata->list(folder.toLocalFile());
    if (const auto* error = std::get_if<int>(&names))
        return *error;
    QList<FileEntry> result;
    const auto base = folder.toLocalFile();
    for (const auto& name : std::get<QStringList>(names)) {
        if (auto e = entry(QUrl::fromLocalFile(base + u'/' + name), classifier))
            result << std::move(*e);
    }
    return result;
}

void FolderIndex::rescan()
{
    const auto generation = ++scanGeneration_;
    scanRunning_ = true;
    // What a running merge or its waiting names would tell, the new listing reads anyway.
    pendingNames_.clear();
    if (entries_.isEmpty() && status_ != Status::loading) {
        status_ = Status::loading;
        emit changed();
    }
    const auto folder = source_.folder;
    const auto classifier = classifier_;
    using Result = std::pair<std::variant<KeyedList, int>, double>;
    runInBackground<Result>(
        this,
        [folder, classifier]() -> Result {
            QElapsedTimer clock;
            clock.start();
            auto listed = list(folder, classifier);
            if (const auto* error = std::get_if<int>(&listed))
                return {*error, clock.nsecsElapsed() / 1e9};
            const auto collator = nameCollator();
            KeyedList keyed;
            auto& entries = std::get<QList<FileEntry>>(listed);
            keyed.reserve(size_t(entries.size()));
            for (auto& e : entries) {
                auto key = collator.sortKey(e.name);
                keyed.push_back({std::move(e), std::move(key)});
            }
            std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
                return indexOrder(a.entry, a.nameKey, b.entry, b.nameKey);
            });
            return {std::move(keyed), clock.nsecsElapsed() / 1e9};
        },
        std::function<void(Result)>(
            [this, generation](Result r) { applyScan(generation, r.first, r.second); }));
}

void FolderIndex::applyScan(quint64 generation, const std::variant<KeyedList, int>& result,
                            double seconds)
{
    if (generation != scanGeneration_)
        return;
    scanRunning_ = false;
    ++fullScans_;
    lastScanSeconds_ = seconds;
    if (const auto* keyed = std::get_if<KeyedList>(&result)) {
        keyed_ = *keyed;
        status_ = Status::ready;
    } else {
        keyed_.clear();
        const int error = std::get<int>(result);
        status_ = (error == ENOENT || error == ENOTDIR) ? Status::missing : Status::denied;
    }
    entries_.clear();
    entries_.reserve(qsizetype(keyed_.size()));
    for (const auto& k : keyed_)
        entries_ << k.entry;
    emit changed();
    // Files that changed while the folder was being read may have been read before the
    // change: read them once more.
    if (!namesDuringScan_.isEmpty()) {
        pendingNames_ = std::exchange(namesDuringScan_, {});
        if (status_ == Status::ready)
            startMerge();
        else
            pendingNames_.clear();
    }
}

void FolderIndex::startMonitoring()
{
    if (watch_)
        return;
    QPointer<FolderIndex> self(this);
    watch_ = Platform::folderEvents().watch(source_.folder.toLocalFile(),
                                            [self](const Platform::FolderEventBatch& batch) {
                                                if (self)
                                                    self->handle(batch);
                                            });
}

void FolderIndex::handle(const Platform::FolderEventBatch& batch)
{
    ++eventBatches_;
    if (batch.eventsLost || batch.rootChanged || status_ != Status::ready) {
        namesDuringScan_.clear();
        rescan();
        return;
    }
    QStringList names;
    for (const auto& name : batch.names) {
        // Only direct children: a name with a separator is nothing of this folder's.
        if (!name.isEmpty() && !name.contains(u'/') && name != QStringLiteral(".") &&
            name != QStringLiteral("..") && !names.contains(name))
            names << name;
    }
    if (names.isEmpty())
        return;
    if (scanRunning_) {
        for (const auto& n : names) {
            if (!namesDuringScan_.contains(n))
                namesDuringScan_ << n;
        }
        return;
    }
    for (const auto& n : names) {
        if (!pendingNames_.contains(n))
            pendingNames_ << n;
    }
    if (!mergeRunning_)
        startMerge();
}

void FolderIndex::startMerge()
{
    if (pendingNames_.isEmpty())
        return;
    mergeRunning_ = true;
    const auto names = std::exchange(pendingNames_, {});
    const auto generation = scanGeneration_;
    const auto base = source_.folder.toLocalFile();
    QStringList paths;
    for (const auto& n : names)
        paths << base + u'/' + n;
    const auto classifier = classifier_;
    using Result = std::vector<std::optional<Keyed>>;
    runInBackground<Result>(
        this,
        [paths, classifier]() -> Result {
            const auto collator = nameCollator();
            Result read;
            for (const auto& path : paths) {
                auto e = entry(QUrl::fromLocalFile(path), classifier);
                if (e) {
                    auto key = collator.sortKey(e->name);
                    read.push_back(Keyed{std::move(*e), std::move(key)});
                } else {
                    read.push_back(std::nullopt);
                }
            }
            return read;
        },
        std::function<void(Result)>(
            [this, generation, paths](Result read) { applyMerge(generation, paths, read); }));
}

void FolderIndex::applyMerge(quint64 generation, const QStringList& paths,
                             const std::vector<std::optional<Keyed>>& read)
{
    mergeRunning_ = false;
    if (generation != scanGeneration_)
        return; // a listing started since reads everything again
    QSet<QString> changedPaths;
    for (const auto& p : paths)
        changedPaths.insert(QUrl::fromLocalFile(p).path());
    // Every changed path leaves the list, then those that still exist go back in at their
    // place: the same as sorting the merged table, without sorting the unchanged entries.
    keyed_.erase(std::remove_if(keyed_.begin(), keyed_.end(),
                                [&changedPaths](const Keyed& k) {
                                    return changedPaths.contains(k.entry.id());
                                }),
                 keyed_.end());
    for (const auto& r : read) {
        if (!r)
            continue;
        const auto at =
            std::lower_bound(keyed_.begin(), keyed_.end(), *r, [](const Keyed& a, const Keyed& b) {
                return indexOrder(a.entry, a.nameKey, b.entry, b.nameKey);
            });
        keyed_.insert(at, *r);
    }
    entries_.clear();
    entries_.reserve(qsizetype(keyed_.size()));
    for (const auto& k : keyed_)
        entries_ << k.entry;
    ++incrementalUpdates_;
    emit changed();
    if (!pendingNames_.isEmpty())
        startMerge();
}
