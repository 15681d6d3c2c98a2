#pragma once

#include <QMutex>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;

// The receiving side of a drop whose file comes late. An X11 drag carries no promise of a
// file to come: the Kavo Share drag offers a `QMimeData` whose URL list answers only once its
// copy is done (the event loop keeps turning meanwhile). `deliver` asks that data for its file
// as a receiving program would and writes it to a destination of the checks' choosing, within
// a time limit. Self-check runs only; `deliver` on the main thread.
namespace PromiseDrop {

// One result from several parties that may answer in any order on any thread: the first
// `resume` hands its value to the continuation, every later one does nothing. The lock is held
// only to take the continuation out, never while calling it.
class Once final {
public:
    using Continuation = std::function<void(std::optional<bool>)>;
    explicit Once(Continuation continuation) : continuation_(std::move(continuation)) {}
    void resume(std::optional<bool> value);
    bool isDone() const;

private:
    mutable QMutex lock_;
    Continuation continuation_;
};

// True once the data's file was written to `destination` (an existing one replaced), false
// when that failed (no data, a destination folder that cannot be written, no local file in the
// data, a failed copy), none when `timeoutMilliseconds` passed first; a later answer is
// ignored. An unwritable destination fails before the data is asked.
std::optional<bool> deliver(const QMimeData* provider, const QString& destination,
                            int timeoutMilliseconds);

} // namespace PromiseDrop
