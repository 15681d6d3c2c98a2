#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QDrag;
class QMimeData;

namespace Platform {

// The pasteboard a drag and drop carries between apps ("XdndSelection" on X11). Its change
// count moves once each time a drag takes the pasteboard over, so a watcher learns of every
// drag that starts anywhere on the desktop without polling: `changed` tells it. The plain
// string is read only when asked, never more than `maxBytes` of it.
//
// Owned by the Platform registry; used through `DragMonitor` by the floating dock and the per-tool
// menu-bar icons to pop KavoDock up during drags. Main thread only.
class DragPasteboard : public QObject {
    Q_OBJECT
public:
    ~DragPasteboard() override = default;

    virtual int changeCount() const = 0;
    // The drag's plain text, cut at `maxBytes` UTF-8 bytes (then `truncated` is set); none
    // while the drag carries no text or cannot be read.
    struct Text {
        QString string;
        bool truncated = false;
    };
    virtual std::optional<Text> plainString(qsizetype maxBytes) const = 0;
    // The types the drag offers, by the names its source announces (MIME types and X11 target
    // names such as "text/uri-list" or "UTF8_STRING"), at most `maxTypes` of them; none when
    // they cannot be read (no drag owner answers).
    static constexpr int maxTypes = 256;
    virtual std::optional<QStringList> types() const = 0;
    // Whether the drag's source answers at all, asked off the main thread (for the list of its
    // types) and waited for at most `bound`: a drop from a source that never answers would
    // hold the main loop while its content is read. `done` is called once on the main thread
    // (false: no answer within the bound), unless `context` is gone first.
    virtual void askSource(std::chrono::milliseconds bound, QObject* context,
                           std::function<void(bool answered)> done) = 0;

    // What a drop carries, read from another program's drag source off the main thread.
    struct DropContents {
        enum class Outcome {
            read,        // `data` holds what the source handed over
            noAnswer,    // the source did not answer in time
            tooLarge,    // what it offers is above the limits; nothing of it was kept
            unavailable, // this board reads no drops: the toolkit's own drop data stands
            quitting     // the app is quitting: the wait for the source was given up
        };
        Outcome outcome = Outcome::unavailable;
        // By MIME type ("text/plain" for every text target), in the order they were read.
        QList<std::pair<QString, QByteArray>> data;
        // Something the source offered was above the limits and left unread.
        bool refusedSome = false;
    };
    struct DropLimits {
        // The largest picture or file list read, and the largest text.
        qint64 maximumBytes = 0;
        qint64 maximumTextBytes = 0;
        // How long the source may take to answer one request, and to hand over everything.
        std::chrono::milliseconds answerBound{2000};
        std::chrono::milliseconds totalBound{10000};
    };
    // Reads the content of the drag being dropped from its source on a connection and a thread
    // of its own: a source that never answers, or one that hands over megabytes, costs the
    // main loop nothing. `done` is called once on the main thread unless `context` is gone.
    virtual void readDrop(const DropLimits& limits, QObject* context,
                          std::function<void(DropContents)> done)
    {
        (void)limits;
        (void)context;
        done(DropContents{});
    }

    // A drag of ours is about to start with `data` (which lives as long as the drag): some
    // requesters are answered from it by this board rather than by the toolkit (the X11 board
    // answers those whose time the toolkit must not take in).
    virtual void ownDragStarting(const QMimeData* data) { (void)data; }

signals:
    // The change count moved.
    void changed();
};

// Runs a drag of ours (`QDrag::exec` with these actions), telling the installed drag pasteboard
// its data first. Every drag the app starts goes through here.
Qt::DropAction execDrag(QDrag& drag, Qt::DropActions actions,
                        Qt::DropAction defaultAction = Qt::IgnoreAction);

} // namespace Platform
