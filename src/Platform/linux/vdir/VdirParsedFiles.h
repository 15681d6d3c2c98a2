#pragma once

#include "Platform/EventStore.h"
#include "Platform/linux/vdir/VdirIcal.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <mutex>

namespace Platform::linux_backend {

// One calendar file as libical read it, with the occurrences already worked out of it.
struct VdirParsedFile {
    qint64 size = 0;
    QDateTime modified;
    vdir::Component root; // null when the file does not parse
    // Held while `root` is read: libical moves a component's cursors even to read it.
    mutable std::mutex use;
    // Whether it holds a repeating event: only then is its expansion worth keeping.
    bool hasSeries = false;
    // What the user is told of this file ("its time zone … is read in UTC"); empty when
    // nothing.
    QString notice;
    // Set, under `use`, once a query spent the file's budget: it is skipped until it changes.
    mutable bool overBudget = false;
    // The file's occurrences of each window asked for, by the window's bounds in ms.
    mutable QHash<QPair<qint64, qint64>, QList<EventStoreEvent>> windows;
};

// The vdir store's parsed files, kept while a file's size and time stay as they were, so a
// panel asking for month after month parses each file once. A file that does not parse is
// kept as such (and said once in the log), never rewritten. Any thread may ask.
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
    // with too many zones comes without a root, its `notice` saying why.
    std::shared_ptr<const VdirParsedFile> parsed(const QString& path) const;
    // Read afresh next time, even if the size and time would not tell.
    void forget(const QString& path);
    void clear();

private:
    mutable std::mutex lock_;
    mutable QHash<QString, std::shared_ptr<const VdirParsedFile>> cache_;
};

} // namespace Platform::linux_backend
