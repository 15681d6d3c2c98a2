#pragma once

// Watches the pasteboard the clipboard model works on: it compares one counter and reads content
// only when the counter moved, polling when the board tells of a change (or every 0.5 s on a
// board that cannot tell, so an idle app does not wake for nothing), hands the best payload of a
// new copy to the model (a copy from another device 1.5 s later), and performs the app's own writes
// so that they are never taken for copies. Content marked secret or transient by the app that
// copied it is never read into a payload; a copy offered larger than the pasteboard would read
// is told to the model instead. The static functions read and write any pasteboard; snippets use
// them too. Main thread only, except that a long rich-text document (or a picture to convert)
// is turned into a payload on a worker thread and handed back there.

#include "ClipboardHistoryKit/ClipValues.h"
#include "Platform/Pasteboard.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <limits>
#include <optional>

class ClipboardMonitor : public QObject {
    Q_OBJECT
public:
    static inline const QString gifType = Platform::PasteboardTypes::gif;
    static inline const QString remoteClipboardType = Platform::PasteboardTypes::remoteClipboard;
    static constexpr int pollIntervalMilliseconds = 500;
    static constexpr int remoteDelayMilliseconds = 1500;

    using CopyHandler = std::function<void(const ClipPayload&, bool remote)>;

    explicit ClipboardMonitor(Platform::PasteboardBoard& pasteboard, QObject* parent = nullptr);
    ~ClipboardMonitor() override;

    Platform::PasteboardBoard& pasteboard() const { return pasteboard_; }
    qint64 lastChangeCount = 0;
    bool isWritingSelf = false;
    std::function<void()> onChange;
    // The largest remote image file read from disk (the capture limit).
    std::function<qint64()> maximumFileBytes;
    // Told of a copy that was offered larger than the pasteboard's read limit and not read.
    std::function<void(qint64 bytes)> onTooLarge;
    // Told of what the pasteboard says the user should hear of (it could not take the desktop's
    // clipboard, a copy offered too many types), once each time.
    std::function<void(Platform::PasteboardBoard::Problem)> onProblem;
    // Rich text beyond this size is read into a payload on a worker thread: the cost of parsing
    // grows with the runs of a document, not only its length (92 KB of RTF in 10,000 coloured
    // runs takes a second), so only a short snippet is read at once.
    static constexpr qsizetype readAtOnceBytes = 4 * 1024;

    // Starts watching (one timer at most, none on a board that tells of its changes), handing
    // copies to `onCopy`.
    void start(CopyHandler onCopy);
    void stop();
    bool isPolling() const { return timer_.isActive() || listening_; }
    bool hasPollTimer() const { return timer_.isActive(); }
    // One poll on the next turn of the event loop (several requests make one poll).
    void pollSoon();

    // One poll, as the timer runs it.
    void poll();
    bool hasPendingRemoteCapture() const { return pendingRemote_.isActive(); }
    // Runs the pending remote capture now, as its 1.5 s timer would.
    void firePendingRemoteCapture();

    void copyText(const QString& text);
    void copyImage(const QByteArray& bytes);
    void copyGif(const QByteArray& bytes);
    // Runs `write` as the app's own write: the clear, the write, the new count, `onChange`.
    void writeAsSelf(const std::function<void(Platform::PasteboardBoard&)>& write);
    QList<Platform::PasteboardItem> snapshotItems() const { return pasteboard_.items(); }
    // True while a copy is being read into a payload on a worker thread.
    bool isCapturing() const { return capturing_ > 0; }

    // What is worth putting back after a paste: of each item, text, HTML, RTF, one picture,
    // file URLs and the secrecy marks, and none at all when that comes to more than
    // `maximumBytes` (a picture that large is not worth holding twice).
    static constexpr qint64 restoreLimitBytes = 32 * 1024 * 1024;
    static std::optional<QList<Platform::PasteboardItem>>
    restorableItems(const QList<Platform::PasteboardItem>& items,
                    qint64 maximumBytes = restoreLimitBytes);

    // The best payload of a pasteboard, or none (also none for content marked secret).
    static std::optional<ClipPayload>
    capture(const Platform::PasteboardBoard& pasteboard,
            qint64 maximumFileBytes = std::numeric_limits<qint64>::max());
    // The same payload, but a rich text's plain text is only the one the copying app offered,
    // never read out of the rich text: for telling whether an item holds what the clipboard
    // holds (a rich item matches by its bytes), which the clipboard window asks on the main
    // thread at each change, where reading a page of megabytes would hold the loop.
    static std::optional<ClipPayload> captureToCompare(const Platform::PasteboardBoard& pasteboard);
    // True when the app that copied asked for the content not to be remembered.
    static bool isConcealed(const Platform::PasteboardBoard& pasteboard);
    static void writeRichText(const QByteArray& rich, const QString& plainText,
                              Platform::PasteboardBoard& pasteboard);
    static QString imageType(const QByteArray& bytes);

private:
    void captureRemote(qint64 changeCount);
    // Reads the payload of the change `count` and hands it to `onCopy`, at once or from a
    // worker thread when reading it takes long.
    void captureChange(qint64 count, bool remote);

    Platform::PasteboardBoard& pasteboard_;
    QTimer timer_;
    QTimer pendingRemote_;
    qint64 pendingRemoteCount_ = 0;
    CopyHandler onCopy_;
    bool listening_ = false;
    bool pollScheduled_ = false;
    int capturing_ = 0;
};
