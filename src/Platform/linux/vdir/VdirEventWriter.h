#pragma once

#include "Platform/EventStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace Platform::linux_backend {

// Why a write of the vdir calendar store left an event or a calendar as it was. The kind goes up
// to the store, which acts on it (a full disk asks for room) and tells the feature `text()`, the
// sentence the user reads.
struct EventWriteError {
    enum class Kind {
        gone,             // the event or its file is no longer there
        unreadable,       // its file no longer parses as a calendar
        sharedFile,       // its file holds other events too
        linkToNothing,    // its file is a link whose target is gone
        notRegular,       // a folder, a FIFO, a device … stands at its file
        readOnly,         // its file may not be written
        ownerNotKept,     // the new file cannot be given the old one's owner
        systemRefused,    // the system refused the write (`systemError` says why)
        folderNotMade,    // the calendar's folder could not be made (`systemError` says why)
        noCalendarFolder, // a new event has nowhere to go
        nameTaken,        // the other calendar already has a file of that name
        copiedNotRemoved, // moved to another calendar, but the old file stayed
        notRemoved,       // the event's file could not be removed
    };
    Kind kind = Kind::systemRefused;
    // The system's error number where the kind has one, else 0.
    int systemError = 0;

    // The disk or the user's quota is full (ENOSPC, EDQUOT).
    bool isStorageFull() const;
    // What the user is told.
    QString text() const;
    bool operator==(const EventWriteError&) const = default;
};

// The writes of the vdir calendar store: a new event's own file, a changed event, occurrence
// or series, a removed one. Only the file of the event being changed is ever written, always
// atomically; a file shared by other events, a link to nothing, a read-only or irregular file
// is refused and left as it is. Main thread only, like the store's writes.
class VdirEventWriter final {
public:
    // `calendars` says which calendars exist and which takes new events; `zone` is where
    // floating and all-day times and new events are written.
    VdirEventWriter(const EventStore& calendars, QTimeZone zone);

    // `roots` are the store's folders: a new event with no calendar to go to makes "Personal"
    // in the first of them. Nothing, or why the event was left as it was.
    std::optional<EventWriteError> save(const EventStoreEvent& event, EventStoreSpan span,
                                        const QStringList& roots) const;
    std::optional<EventWriteError> remove(const EventStoreEvent& event, EventStoreSpan span) const;

    // Replaces the file `path` names with `bytes` in one step (FileKit's replace, which keeps
    // its mode and owner); a link's target is replaced, so the link stays a link. A file that
    // is not a regular file or that we may not write is refused and left as it is.
    static std::optional<EventWriteError> writeAtomically(const QString& path,
                                                          const QByteArray& bytes);
    // A fresh UID, which also names the file of a new event.
    static QString newUid();
    // Makes the calendar's folder, named by its title, when it is not there yet.
    static std::optional<EventWriteError> makeFolder(const EventStoreCalendar& calendar);

private:
    const EventStore& calendars_;
    QTimeZone zone_;
};

} // namespace Platform::linux_backend
