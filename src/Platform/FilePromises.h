#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QMimeData;

namespace Platform {

// Files that another program promises in a drag instead of handing them over: archive managers
// and browsers write the file only once the drop has named a place for it. On X11 this is the
// direct-save protocol of XDND: the source names the file on its window, the receiver writes
// back where it wants it and asks the source to save there through the drag's selection, and the
// source answers that it saved ("S"), that it failed ("F"), or that it cannot write there and
// sends the bytes instead ("E").
//
// Owned by the Platform registry; used by the dock's drop targets and the Kavo List editor's
// drop. Main thread only; the asking and waiting run on a connection and a thread of their own,
// so a source that never answers costs the main loop nothing.
class FilePromises : public QObject {
    Q_OBJECT
public:
    ~FilePromises() override = default;

    struct Received {
        enum class Outcome {
            saved,       // the source wrote into the folder (or sent the bytes, written there)
            failed,      // the source said it could not save the file
            noAnswer,    // the source did not answer in time
            tooLarge,    // the source sent the bytes itself, above the limit; nothing was kept
            unavailable, // there is no drop of another program's promise to ask
            quitting     // the app is quitting: the wait for the source was given up
        };
        Outcome outcome = Outcome::unavailable;
        // The file the receiver named: where the source was asked to save.
        QString path;
    };
    struct Limits {
        // The most kept of bytes a source sends instead of saving.
        qint64 maximumBytes = 0;
        // How long the source may take to save (an archive manager extracts first).
        std::chrono::milliseconds answerBound{20000};
    };

    // Starts noting which program's drag moves over our windows; a drop target calls it when it
    // is made, before any drag can reach it.
    virtual void watchDrops() {}
    // Asks the source of the drag being dropped on one of our windows to save its promised file
    // into `folder` (an existing folder of the caller's, empty, readable by the user alone), and
    // waits for its answer. `done` is called once on the main thread unless `context` is gone.
    virtual void receive(const QString& folder, const Limits& limits, QObject* context,
                         std::function<void(Received)> done) = 0;

    // `receive`, waited for in an event loop of its own (every timer and paint goes on) for at
    // most the answer bound and a little more: a drop handler asks before the drop is answered,
    // as the source lets go of its drag once told. A quit ends the wait (`quitting`), and the
    // handler gives the drop up. Main thread.
    Received receiveBeforeDropIsAnswered(const QString& folder, const Limits& limits);

    // The type under which a drag offers a promised file, and whether a drag offers one with
    // no file list beside it (a list, where there is one, is taken instead).
    static QString dragType();
    static bool offersOnlyPromise(const QMimeData& data);

    // Sending. While an offer lives, the drag of ours now running promises one file, `name`,
    // to receivers that speak the protocol: the drag's source window names it, and when a
    // receiver asks us to save, `save` is called on the main thread with the local path the
    // receiver named and a callback that answers whether the file was written there. Receivers
    // that do not speak it take the drag's other data. Made right before the drag starts.
    class Offer {
    public:
        virtual ~Offer() = default;
    };
    using Save = std::function<void(const QString& path, std::function<void(bool written)>)>;
    virtual std::unique_ptr<Offer> offerDrag(const QString& name, Save save)
    {
        (void)name;
        (void)save;
        return nullptr;
    }

    // A source of ours that promises `bytes` under `name` over the real protocol, for the
    // self-check modes: while it lives, `receive` asks it instead of a dropped drag's source.
    class SourceForTesting {
    public:
        virtual ~SourceForTesting() = default;
        // How many times it was asked to save, and whether the last save was written.
        virtual int saves() const = 0;
    };
    virtual std::unique_ptr<SourceForTesting> promiseForTesting(const QString& name,
                                                                const QByteArray& bytes) = 0;

    // A name another program gives for a file, made safe to create in a folder of ours: no
    // folder part, no control characters, at most 255 bytes; "Dropped file" when nothing is left.
    static QString safeFileName(const QByteArray& offered);
};

} // namespace Platform
