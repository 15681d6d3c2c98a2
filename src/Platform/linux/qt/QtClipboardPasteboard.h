#pragma once

// The pasteboards of a desktop session: the general one is the X11 CLIPBOARD selection, the
// named ones live in this process.
//
// Our own writes go through QClipboard, which also tells of other clients' copies. Another
// client's content is never read on the main thread: on X11 each change is read at once by an
// `X11SelectionReader` (its own connection and thread, with deadlines and the read limit), and
// the change counter moves when that read has finished, so whoever sees the counter move finds
// the content at hand. A read that the owner leaves unanswered counts as a change without
// content. Without X11 (offscreen) the toolkit's in-process clipboard is read directly. The
// counter moves once for each of our own writes; the notice that echoes our own write (we own
// the selection then) moves nothing. When the owner leaves the selection right after we read
// it, we become the owner of the same content (no change is counted), so a program that
// quits after copying, or serves one paste, does not take the user's paste with it.

#include "Platform/InProcessPasteboard.h"
#include "Platform/Pasteboard.h"
#include "Platform/linux/qt/SelectionReadQueue.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <utility>

class QMimeData;

namespace Platform::linux_backend {

class X11SelectionReader;
struct SelectionContents;

class QtClipboardBoard final : public QObject, public PasteboardBoard {
    Q_OBJECT
public:
    QtClipboardBoard();
    ~QtClipboardBoard() override;

    QString name() const override { return Pasteboard::generalName; }
    qint64 changeCount() const override;
    bool announcesChanges() const override;
    QStringList types() const override;
    std::optional<QByteArray> data(const QString& type) const override;
    QList<PasteboardItem> items() const override;
    qint64 clearContents() override;
    bool setData(const QByteArray& data, const QString& type) override;
    bool writeItems(const QList<PasteboardItem>& items) override;
    void setReadLimit(qint64 bytes) override { readLimit_ = bytes; }
    std::optional<qint64> refusedBytes() const override { return refused_; }
    void whenContentRead(int deadlineMilliseconds, QObject* context,
                         std::function<void(bool read)> done) override;
    void whenOfferTaken(int deadlineMilliseconds, QObject* context,
                        std::function<void(bool taken)> done) override;
    std::optional<Problem> takeProblem() override { return std::exchange(problem_, std::nullopt); }

    // How long an owner may take to answer one request (a toolkit encodes a large picture
    // before it answers, which on a busy machine takes seconds; a newer copy ends the wait
    // after `SelectionReadQueue::overtakeMilliseconds`), and a whole read.
    static constexpr int answerMilliseconds = 12000;
    static constexpr int readMilliseconds = 20000;

private:
    struct Waiter {
        quint64 id;
        std::function<void(bool)> done;
    };
    void startRead(bool announce);
    // Starts the read a change noticed during the last one waited for, when there is one.
    void readWaitingChange(SelectionReadQueue::Step step);
    void finishRead(quint64 serial, bool announce, SelectionContents contents);
    void settleWaiters(bool read);
    // Another program asked for the content of our offer with this serial.
    void noteOfferTaken(quint64 serial);
    static void settle(QList<Waiter>& waiters, bool value);
    void addWaiter(QList<Waiter>& waiters, int deadlineMilliseconds, QObject* context,
                   std::function<void(bool)> done);
    // The owner left the selection right after we read it (a one-shot owner, a program that
    // quit after copying): we offer what we read, so the user's paste still finds it. Another
    // client's copy takes the selection from us as usual. False when there is nothing to keep.
    bool takeOverFromLeftOwner();
    // Connects to the toolkit's clipboard once a GUI application exists.
    bool attach() const;
    void noticeChange();
    const QMimeData* mimeData() const;
    void publish();
    // Whether the X server names one of our windows as the clipboard's owner (the toolkit's own
    // answer stays true after a claim the server ignored).
    bool ownsSelection() const;
    // A claim of ours the server ignored (stamped out of date): the toolkit's clock is moved to
    // the server's time now and the offer is claimed again; when that fails too, the user is
    // told once.
    void claimAgain(quint64 serial);
    void noteProblem(Problem problem);

    mutable bool attached_ = false;
    mutable std::optional<bool> hasSelectionNotices_;
    bool writing_ = false;
    qint64 changeCount_ = 0;
    // What we offer since our last clear, by type identifier, in order.
    PasteboardItem offered_;
    // Another client's content as last read, or our own offer.
    std::unique_ptr<X11SelectionReader> reader_;
    PasteboardItem content_;
    std::optional<qint64> refused_;
    qint64 readLimit_ = 100'000'000;
    quint64 readSerial_ = 0;
    // The latest read that reached its owner, also one a newer read overtook.
    struct LastRead {
        quint64 serial = 0;
        bool untold = false; // its change was never announced
        PasteboardItem item;
        bool worthKeeping = false;
    };
    std::optional<LastRead> lastRead_;
    bool reading_ = false;
    // A change noticed while a read runs waits for it, for a while.
    SelectionReadQueue queue_;
    QTimer overtake_;
    QList<Waiter> waiters_;
    quint64 nextWaiter_ = 0;
    // Our offers, counted; the latest one another program asked for; who waits for that.
    quint64 offerSerial_ = 0;
    quint64 takenSerial_ = 0;
    QList<Waiter> takenWaiters_;
    bool claimingAgain_ = false;
    bool toldCannotOwn_ = false;
    std::optional<Problem> problem_;
};

class QtClipboardPasteboard final : public Pasteboard {
public:
    PasteboardBoard& general() override { return general_; }
    PasteboardBoard& named(const QString& name) override;

private:
    QtClipboardBoard general_;
    std::map<QString, std::unique_ptr<InProcessPasteboardBoard>> named_;
};

} // namespace Platform::linux_backend
