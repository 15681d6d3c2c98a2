#include "Files/FolderIndex.h"

#include "Platform/FileMetadata.h"
#include "Platform/FolderEvents.h"
#include "Platform/Platform.h"
#include "Platform/WorkerPool.h"

#include <QCollator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <cerrno>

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

// Listings and merges have threads of their own: a listing never waits behind a thumbnail
// (nor a thumbnail behind a listing), and painting, which waits on Qt's global pool, never
// waits behind either. Never destroyed, so quit does not wait for a listing of a stalled disk.
Platform::WorkerPool& indexPool()
{
    static auto* pool = new Platform::WorkerPool({2, 4, std::chrono::milliseconds(3000)});
    return *pool;
}

// Main thread, as the results' hand-back.
int droppedResults = 0;

// Runs `work` on the index's threads and `done` with its result on the owner's thread;
// nothing runs when the owner is gone by then.
template <typename T, typename F>
void runInBackground(QObject* owner, F work, std::function<void(T&)> done)
{
    QPointer<QObject> guard(owner);
    indexPool().start([guard, work = std::move(work), done = std::move(done)]() mutable {
        std::shared_ptr<T> result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, result = std::move(result), done = std::move(done)] {
                if (!guard)
                    ++droppedResults;
                else if (result)
                    done(*result);
            },
            Qt::QueuedConnection);
    });
}

// Index order over parallel lists of entries and keys, by position.
void sortByIndexOrder(QList<FileEntry>& entries, QList<QCollatorSortKey>& keys)
{
    std::vector<qsizetype> order(size_t(entries.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return indexOrder(entries[a], keys[a], entries[b], keys[b]);
    });
    QList<FileEntry> sortedEntries;
    QList<QCollatorSortKey> sortedKeys;
    sortedEntries.reserve(entries.size());
    sortedKeys.reserve(keys.size());
    for (const auto i : order) {
        sortedEntries << std::move(entries[i]);
        sortedKeys << std::move(keys[i]);
    }
    entries = std::move(sortedEntries);
    keys = std::move(sortedKeys);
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

FolderIndex::Content FolderIndex::content(bool hasEntries) const
{
    switch (status_) {
    case Status::idle:
    case Status::loading:
        return Content::reading;
    case Status::denied:
        return Content::denied;
    case Status::missing:
        return Content::missing;
    case Status::ready:
        break;
    }
    return hasEntries ? Content::cards : Content::empty;
}

int FolderIndex::count(FileCategory category) const
{
    const auto it = byCategory_.find(category);
    return it == byCategory_.end() ? 0 : int(it->second.entries.size());
}

QList<FileEntry> FolderIndex::entries(FileCategory category) const
{
    const auto it = byCategory_.find(category);
    return it == byCategory_.end() ? QList<FileEntry>() : it->second.entries;
}

QStringList FolderIndex::ids(FileCategory category) const
{
    const auto it = byCategory_.find(category);
    return it == byCategory_.end() ? QStringList() : it->second.ids;
}

void FolderIndex::group(Sorted& sorted)
{
    sorted.byCategory.clear();
    for (const auto& e : std::as_const(sorted.entries)) {
        auto& g = sorted.byCategory[e.category];
        g.entries << e;
        g.ids << e.id();
    }
}

void FolderIndex::merge(Sorted& into, const QStringList& names, const Sorted& read)
{
    // Every changed name leaves the list, then those that still exist go back in at their
    // place: the same as sorting the merged table, without sorting the unchanged entries.
    // Direct children of one folder: the name stands for the path.
    const QSet<QString> changedNames(names.begin(), names.end());
    QList<FileEntry> entries;
    QList<QCollatorSortKey> keys;
    entries.reserve(into.entries.size() + read.entries.size());
    keys.reserve(into.entries.size() + read.entries.size());
    for (qsizetype i = 0; i < into.entries.size(); ++i) {
        if (!changedNames.contains(into.entries[i].name)) {
            entries << into.entries[i];
            keys << into.keys[i];
        }
    }
    for (qsizetype r = 0; r < read.entries.size(); ++r) {
        const auto& e = read.entries[r];
        const auto& key = read.keys[r];
        qsizetype low = 0;
        qsizetype high = entries.size();
        while (low < high) {
            const auto mid = (low + high) / 2;
            if (indexOrder(entries[mid], keys[mid], e, key))
                low = mid + 1;
            else
                high = mid;
        }
        entries.insert(low, e);
        keys.insert(low, key);
    }
    into.entries = std::move(entries);
    into.keys = std::move(keys);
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
    // And only files and folders: a FIFO, a socket or a device named like a file ("photo.png")
    // would become a card whose preview or drag blocks on opening it.
    if (!status || (status->kind != Platform::FileStatus::Kind::regular &&
                    status->kind != Platform::FileStatus::Kind::directory))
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

std::variant<FolderIndex::Listing, int> FolderIndex::list(const QUrl& folder,
                                                          const FileClassifier& classifier)
{
    const auto* metadata = classifier.metadata();
    if (!metadata)
        return EIO;
    const auto listed = metadata->list(folder.toLocalFile());
    if (const auto* error = std::get_if<int>(&listed))
        return *error;
    const auto& children = std::get<Platform::FolderListing>(listed);
    Listing result;
    result.unnamable = children.unnamable;
    const auto base = folder.toLocalFile();
    for (const auto& name : children.names) {
        if (auto e = entry(QUrl::fromLocalFile(base + u'/' + name), classifier))
            result.entries << std::move(*e);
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
    runInBackground<Sorted>(
        this,
        [folder, classifier] {
            QElapsedTimer clock;
            clock.start();
            auto result = std::make_shared<Sorted>();
            auto listed = list(folder, classifier);
            if (const auto* error = std::get_if<int>(&listed)) {
                result->error = *error;
            } else {
                const auto collator = nameCollator();
                auto& read = std::get<Listing>(listed);
                result->entries = std::move(read.entries);
                result->unnamable = read.unnamable;
                result->keys.reserve(result->entries.size());
                for (const auto& e : std::as_const(result->entries))
                    result->keys << collator.sortKey(e.name);
                sortByIndexOrder(result->entries, result->keys);
                group(*result);
            }
            result->seconds = clock.nsecsElapsed() / 1e9;
            return result;
        },
        std::function<void(Sorted&)>(
            [this, generation](Sorted& result) { applyScan(generation, result); }));
}

bool FolderIndex::waitForBackgroundWorkForTesting()
{
    return indexPool().waitForIdle(std::chrono::seconds(10));
}

int FolderIndex::resultsDroppedForTesting()
{
    return droppedResults;
}

void FolderIndex::applyScan(quint64 generation, Sorted& result)
{
    if (generation != scanGeneration_)
        return;
    scanRunning_ = false;
    ++fullScans_;
    lastScanSeconds_ = result.seconds;
    if (result.error == 0) {
        entries_ = std::move(result.entries);
        keys_ = std::move(result.keys);
        byCategory_ = std::move(result.byCategory);
        unnamable_ = result.unnamable;
        status_ = Status::ready;
    } else {
        entries_.clear();
        keys_.clear();
        byCategory_.clear();
        unnamable_ = 0;
        status_ =
            (result.error == ENOENT || result.error == ENOTDIR) ? Status::missing : Status::denied;
    }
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
    const auto classifier = classifier_;
    // What is applied now, shared, not copied: merges run one at a time and a listing that
    // applies meanwhile drops this one, so the merge works on the table it will replace.
    auto current = std::make_shared<Sorted>();
    current->entries = entries_;
    current->keys = keys_;
    runInBackground<Sorted>(
        this,
        [names, base, classifier, current] {
            const auto collator = nameCollator();
            Sorted read;
            for (const auto& name : names) {
                if (auto e = entry(QUrl::fromLocalFile(base + u'/' + name), classifier)) {
                    read.keys << collator.sortKey(e->name);
                    read.entries << std::move(*e);
                }
            }
            merge(*current, names, read);
            group(*current);
            return current;
        },
        std::function<void(Sorted&)>(
            [this, generation](Sorted& merged) { applyMerge(generation, merged); }));
}

void FolderIndex::applyMerge(quint64 generation, Sorted& merged)
{
    mergeRunning_ = false;
    if (generation != scanGeneration_)
        return; // a listing started since reads everything again
    entries_ = std::move(merged.entries);
    keys_ = std::move(merged.keys);
    byCategory_ = std::move(merged.byCategory);
    ++incrementalUpdates_;
    emit changed();
    if (!pendingNames_.isEmpty())
        startMerge();
}
