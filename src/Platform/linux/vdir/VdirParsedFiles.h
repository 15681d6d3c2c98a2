#pragma once

#include "Platform/EventStore.h"
#include "Platform/linux/vdir/VdirIcal.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Platform::linux_backend {

// What tells one state of a file from another: a file changed in place or replaced by another
// differs in at least one of these.
struct VdirFileStamp {
    bool isFile = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 inode = 0;

    // The file at `path` as it is now (`isFile` false when it is gone or no file).
    static VdirFileStamp of(const QString& path);
    // The file `name` in the folder open as `folder`: a folder of many thousand files is then
    // not walked down to from the root for each of them.
    static VdirFileStamp of(int folder, const QString& name);
    friend bool operator==(const VdirFileStamp&, const VdirFileStamp&) = default;
};

// One occurrence of a series worked out once: its times, and which of the file's events
// (`VdirParsedFile::singles`) it is, at those times.
struct VdirOccurrence {
    QDateTime start;
    QDateTime end;
    QDateTime occurrenceDate;
    qsizetype like = 0;
};

// One calendar file as libical read it, with the occurrences already worked out of it.
struct VdirParsedFile {
    qint64 size = 0;
    VdirFileStamp stamp;
    // Null when the file does not parse, and once its events are in `singles`: the parsed tree
    // takes ten times the memory of its events, and a folder of many thousand such files would
    // hold them all.
    vdir::Component root;
    // Held while `root` is read: libical moves a component's cursors even to read it.
    mutable std::mutex use;
    // Whether it holds a repeating event.
    bool hasSeries = false;
    // A file without a repeating event, or whose series all end within what one window may
    // list: its occurrences, the same whatever the window, worked out once when it is read,
    // and the instants they span (ms), so a window far from them passes the file over at a
    // glance. Absent for a file whose series are stepped through window by window (`windows`).
    // Mutable only while `packed` holds them (see `unpack`).
    mutable std::optional<QList<EventStoreEvent>> singles;
    // For a file with series: its occurrences in order, each one of `singles` at its own
    // times. The occurrences of a series differ in nothing else, and hundreds of copies of the
    // whole event would hold its texts, rules and alerts hundreds of times. Empty for a file
    // without a series, whose `singles` are its occurrences as they are.
    mutable QList<VdirOccurrence> occurrences;
    qint64 earliestStartMs = 0;
    qint64 latestEndMs = 0;
    // What the user is told of this file (a time zone read in UTC); none when nothing.
    std::optional<EventStoreReadNotice> notice;
    // Set, under `use`, once a query spent the file's budget: it is skipped until it changes.
    mutable bool overBudget = false;
    // Read from the index of an earlier run (VdirFileIndex), `singles` and `occurrences` are
    // still packed there until a window first needs them: a start reads only the files in its
    // windows' time, not every event of a calendar of ten thousand.
    struct Packed;
    mutable std::shared_ptr<const Packed> packed;
    // Makes `singles` and `occurrences` whole, once; call before reading them. Any thread.
    void unpack() const;
    // The file's occurrences of each window asked for, by the window's bounds in ms.
    mutable QHash<QPair<qint64, qint64>, QList<EventStoreEvent>> windows;
};

// The vdir store's parsed files, kept while a file's size and time stay as they were, so a
// panel asking for month after month parses each file once. A file that does not parse is
// kept as such (and said once in the log), never rewritten. With an index file, what the files
// came to is also kept between runs (VdirFileIndex), so a start parses only the files that
// changed since. Any thread may ask.
class VdirParsedFiles final {
public:
    // Files larger than this are never parsed, and said so: a whole calendar's export of
    // several busy years fits (a year of a full working calendar is one or two MB).
    static constexpr qint64 maximumFileSize = 16 * 1024 * 1024;
    // Time zone definitions one file may hold: a calendar names a handful.
    static constexpr int maximumZones = 1000;
    // Processor time one file may take to parse, and again each query to step through its
    // series (`budgetNanoseconds`): a few milliseconds is what a large real one takes.
    static constexpr qint64 defaultBudgetNanoseconds = 2'000'000'000;
    static qint64 budgetNanoseconds();
    static void setBudgetNanosecondsForTesting(qint64 nanoseconds);

    // The file at `path` as it is now; null when it is gone or not a file. One too large or
    // with too many zones comes without a root, its `notice` saying why. `stamp` is the file's
    // as the caller just looked. With `withRoot` the parsed tree is kept for a file without a
    // repeating event too (it is read again for that when it was let go).
    std::shared_ptr<const VdirParsedFile> parsed(const QString& path, const VdirFileStamp& stamp,
                                                 const QTimeZone& zone,
                                                 bool withRoot = false) const;
    std::shared_ptr<const VdirParsedFile> parsed(const QString& path, const QTimeZone& zone,
                                                 bool withRoot = false) const
    {
        return parsed(path, VdirFileStamp::of(path), zone, withRoot);
    }
    // Read afresh next time, even if the size and time would not tell.
    void forget(const QString& path);
    // How many files were parsed so far (read afresh, not found as they were).
    qint64 parses() const { return parses_.load(); }
    // Keeps the files apart from the index: an index of another folder's files is left as
    // it is.
    void clear();

    // Takes what the index at `path` (asked for at the first look at a file: an isolated run
    // moves the folders after the store is made) holds of files parsed in `zone`, and keeps it
    // there. Set before the first read.
    void useIndex(std::function<QString()> path, const QTimeZone& zone);
    // Writes the index again, when what it would hold of the files `listed` (every file the
    // folders name now; the others are gone) differs from what it holds.
    void keepIndex(const QStringList& listed) const;

private:
    using Files = QHash<QString, std::shared_ptr<const VdirParsedFile>>;
    // The file as kept (from this run or the index) when it is still in the state `stamp`
    // tells, with its tree where `withRoot` asks for one; else null, and `indexHoldsIt` says
    // whether the index holds that state already.
    std::shared_ptr<const VdirParsedFile> known(const QString& path, const VdirFileStamp& stamp,
                                                bool withRoot, bool& indexHoldsIt) const;
    // What `forget` does, for a file found gone.
    void drop(const QString& path) const;
    // Under `lock_`: reads the index once.
    void loadIndex() const;

    mutable std::mutex lock_;
    mutable Files cache_;
    mutable std::atomic<qint64> parses_{0};

    std::function<QString()> indexPath_;
    QTimeZone indexZone_;
    // Under `lock_`: the index's files not looked at yet this run, the paths it holds, and
    // whether a file it holds (or should hold) changed since.
    mutable bool indexLoaded_ = false;
    mutable Files indexed_;
    mutable QSet<QString> indexedPaths_;
    mutable bool indexStale_ = false;
    // What the folders named when the index last held all it should (`qHashRange`).
    mutable std::optional<size_t> keptListing_;
    // One write of the index at a time.
    mutable std::mutex indexWrite_;
};

} // namespace Platform::linux_backend
