#pragma once

#include "Platform/EventStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace Platform::linux_backend {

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
    std::optional<EventStoreWriteError> save(const EventStoreEvent& event, EventStoreSpan span,
                                             const QStringList& roots) const;
    std::optional<EventStoreWriteError> remove(const EventStoreEvent& event,
                                               EventStoreSpan span) const;

    // Replaces the file `path` names with `bytes` in one step (FileKit's replace, which keeps
    // its mode and owner); a link's target is replaced, so the link stays a link. A file that
    // is not a regular file or that we may not write is refused and left as it is.
    static std::optional<EventStoreWriteError> writeAtomically(const QString& path,
                                                               const QByteArray& bytes);
    // A fresh UID, which also names the file of a new event.
    static QString newUid();
    // Makes the calendar's folder, named by its title, when it is not there yet.
    static std::optional<EventStoreWriteError> makeFolder(const EventStoreCalendar& calendar);

private:
    const EventStore& calendars_;
    QTimeZone zone_;
};

} // namespace Platform::linux_backend
