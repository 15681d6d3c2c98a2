#pragma once

#include "Files/FileClassifier.h"
#include "Files/FileEntry.h"

#include <QCollatorSortKey>
#include <QObject>
#include <QSet>

#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace Platform {
class FolderWatch;
struct FolderEventBatch;
} // namespace Platform

// A live, classified listing of one folder's direct children, for the Desktop tool (and the
// launcher's folder views). It lists in the background, follows the folder's change events
// and merges a few changed files without listing again; lost events or a changed folder mean
// a full listing. Main thread only; `changed` tells of every applied listing or merge.
//
// Results apply in the order their work was started: merges run one after another, a newer
// full listing drops every older result, and names that change while a listing runs are
// read again once it has applied, so a stale read never brings back a deleted file or loses a
// new one. The folder's event handle belongs to the index: destroying it stops the events.
class FolderIndex : public QObject {
    Q_OBJECT
public:
    enum class Status {
        idle,    // nothing listed yet
        loading, // the first listing runs and there are no entries
        ready,   // the last applied listing succeeded
        denied,  // the last applied listing failed for another reason than a missing folder
        missing, // the folder does not exist (ENOENT, ENOTDIR)
    };
    // What a gallery over the folder shows: a message while it is read, may not be read or is
    // gone; once read, its cards, or a message when there is nothing to show.
    enum class Content { reading, denied, missing, empty, cards };

    explicit FolderIndex(FileSource source, QObject* parent = nullptr);
    ~FolderIndex() override;

    const FileSource& source() const { return source_; }
    const FileClassifier& classifier() const { return classifier_; }
    // Newest first; equal dates in the file browser's name order (case-insensitive, numbers
    // compared as numbers).
    const QList<FileEntry>& entries() const { return entries_; }
    Status status() const { return status_; }
    // `hasEntries`: whether the gallery has something to show once the folder is read.
    Content content(bool hasEntries) const;
    // Only grow: full listings applied, incremental merges applied, and the wall-clock
    // seconds of the last applied listing.
    int fullScans() const { return fullScans_; }
    int incrementalUpdates() const { return incrementalUpdates_; }
    double lastScanSeconds() const { return lastScanSeconds_; }
    // Children of the folder that the last applied listing left out because their names are
    // not text: no entry can name them.
    int unnamable() const { return unnamable_; }
    bool isMonitoring() const { return watch_ != nullptr; }
    // Event batches received from the folder so far, taken in or not (tests wait on it).
    int eventBatches() const { return eventBatches_; }

    // One category's entries in index order, and their ids; kept by category, so asking
    // copies nothing.
    int count(FileCategory category) const;
    QList<FileEntry> entries(FileCategory category) const;
    QStringList ids(FileCategory category) const;

    // A full listing and then monitoring, unless the folder is already monitored.
    void start();
    // A full listing in the background; its result replaces the entries and sets the status.
    void rescan();
    // Stops following the folder; the entries stay, listings under way still apply.
    void stop();

    // One file's entry, or none: dot names, symbolic links, unreadable files and files the
    // classifier does not place. A folder is a `folders` entry when that category is kept.
    static std::optional<FileEntry> entry(const QUrl& url, const FileClassifier& classifier);
    // One shallow listing in listing order, with the count of children whose names are not
    // text (never listed), or the error number of the failed read.
    struct Listing {
        QList<FileEntry> entries;
        int unnamable = 0;
    };
    static std::variant<Listing, int> list(const QUrl& folder, const FileClassifier& classifier);
    // Lets the listings and merges under way (of every index) end, at most 10 s; their
    // results are then posted to the main thread, not yet applied.
    static bool waitForBackgroundWorkForTesting();
    // How many results of listings and merges came back after their index was gone and were
    // dropped (of every index, only growing).
    static int resultsDroppedForTesting();

signals:
    void changed();

private:
    // Entries in index order with the keys their names sort by, and the same grouped by
    // category, made off the main thread; handed over whole, so applying a listing or a merge
    // copies nothing.
    struct Grouped {
        QList<FileEntry> entries;
        QStringList ids;
    };
    struct Sorted {
        QList<FileEntry> entries;
        QList<QCollatorSortKey> keys;
        std::map<FileCategory, Grouped> byCategory;
        int unnamable = 0;
        int error = 0;
        double seconds = 0;
    };
    static void group(Sorted& sorted);
    // `entries` and `keys` without every entry named in `names`, and with those of `read`
    // (still there) at their places.
    static void merge(Sorted& into, const QStringList& names, const Sorted& read);

    void startMonitoring();
    void handle(const Platform::FolderEventBatch& batch);
    void startMerge();
    void applyScan(quint64 generation, Sorted& result);
    void applyMerge(quint64 generation, Sorted& merged);

    FileSource source_;
    FileClassifier classifier_;
    QList<FileEntry> entries_;
    QList<QCollatorSortKey> keys_; // the name sort keys of `entries_`, in the same order
    std::map<FileCategory, Grouped> byCategory_;
    Status status_ = Status::idle;
    int fullScans_ = 0;
    int incrementalUpdates_ = 0;
    double lastScanSeconds_ = 0;
    int unnamable_ = 0;
    int eventBatches_ = 0;
    std::unique_ptr<Platform::FolderWatch> watch_;
    quint64 scanGeneration_ = 0;
    bool scanRunning_ = false;
    bool mergeRunning_ = false;
    QStringList pendingNames_;    // waiting for the running merge to apply
    QStringList namesDuringScan_; // changed while a listing ran: read again after it
};
