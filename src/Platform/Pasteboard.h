#pragma once

// Pasteboards: the user's clipboard and private, named ones that live only inside this process.
// Content is addressed by type identifiers (the names the stores and sync files keep, such as
// "public.png"); each backend maps them to what it talks (MIME types on X11) through
// `PasteboardTypes`. A pasteboard has a change counter that moves once per change of its
// content, so a watcher can poll one integer and read content only after it moved.
//
// Owned by the Platform registry; used by the clipboard history, calculator, currency and
// snippets. Main thread only; no call waits for another program.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

class QObject;

namespace Platform {

// The type identifiers Tolvane reads and writes.
namespace PasteboardTypes {
inline const QString plainText = QStringLiteral("public.utf8-plain-text");
inline const QString png = QStringLiteral("public.png");
inline const QString tiff = QStringLiteral("public.tiff");
inline const QString jpeg = QStringLiteral("public.jpeg");
inline const QString heic = QStringLiteral("public.heic");
inline const QString gif = QStringLiteral("com.compuserve.gif");
inline const QString rtf = QStringLiteral("public.rtf");
inline const QString flatRtfd = QStringLiteral("com.apple.flat-rtfd");
inline const QString html = QStringLiteral("public.html");
inline const QString fileUrl = QStringLiteral("public.file-url");
// Put beside a copy that came from another device over a shared clipboard.
inline const QString remoteClipboard = QStringLiteral("com.apple.is-remote-clipboard");

// The marks password managers and other apps put on content that must not be remembered. A
// Linux password manager says "secret" under the first one; the others count by their presence.
inline const QString passwordManagerHint = QStringLiteral("x-kde-passwordManagerHint");
inline const QStringList concealedMarkers{
    QStringLiteral("application/x-nspasteboard-concealed-type"),
    QStringLiteral("application/x-nspasteboard-transient-type"),
    QStringLiteral("org.nspasteboard.ConcealedType"),
    QStringLiteral("org.nspasteboard.TransientType"),
};

// The MIME type that stands for a type identifier on X11 and in Qt's mime data. A type without
// an entry in the table is its own MIME type (so markers and foreign types pass through).
QString mimeType(const QString& type);
// The type identifier of a MIME type; the inverse of `mimeType`.
QString typeIdentifier(const QString& mimeType);
} // namespace PasteboardTypes

// One item of a pasteboard: data under each of its types, in the order they were added.
class PasteboardItem {
public:
    PasteboardItem() = default;
    // Replaces the data of a type that is there already, keeping its place.
    void setData(const QByteArray& data, const QString& type);
    void setString(const QString& text, const QString& type = PasteboardTypes::plainText)
    {
        setData(text.toUtf8(), type);
    }
    std::optional<QByteArray> data(const QString& type) const;
    QStringList types() const;
    bool isEmpty() const { return entries_.isEmpty(); }
    bool operator==(const PasteboardItem&) const = default;

private:
    QList<std::pair<QString, QByteArray>> entries_;
};

// One pasteboard. Writes follow the clear-then-write pattern: `clearContents` starts new
// content (and moves the change counter); the `set` and `write` calls that follow add to it
// without moving the counter again.
class PasteboardBoard {
public:
    virtual ~PasteboardBoard() = default;

    virtual QString name() const = 0;
    virtual qint64 changeCount() const = 0;
    // The types of every item, first item first, each type once.
    virtual QStringList types() const = 0;
    // The data of a type on the first item that has it.
    virtual std::optional<QByteArray> data(const QString& type) const = 0;
    // Copies of every item with every type whose data could be read.
    virtual QList<PasteboardItem> items() const = 0;

    // Empties the pasteboard; the answer is the new change count.
    virtual qint64 clearContents() = 0;
    // Adds data under a type to the first item (making one when there is none).
    virtual bool setData(const QByteArray& data, const QString& type) = 0;
    // Adds the items after the ones there already.
    virtual bool writeItems(const QList<PasteboardItem>& items) = 0;

    bool setString(const QString& text, const QString& type = PasteboardTypes::plainText)
    {
        return setData(text.toUtf8(), type);
    }
    // The text under the plain-text type; none when absent.
    std::optional<QString> string() const;
    // The file URLs on the pasteboard (one per item or per line of a URI list).
    QList<QUrl> fileUrls() const;
    bool hasType(const QString& type) const { return types().contains(type); }

    // A board that reads another program's content off the main thread (the desktop's
    // clipboard) takes at most this many bytes of one type; content offered larger is left
    // unread and `refusedBytes` says how large it was. Boards that hold their content ignore it.
    virtual void setReadLimit(qint64 bytes) { (void)bytes; }
    // The size (or at least that much) of content of the latest change that was offered above
    // the read limit and not read; none when everything offered was within it.
    virtual std::optional<qint64> refusedBytes() const { return std::nullopt; }
    // Calls `done(true)` once the content of the latest change has been read, or `done(false)`
    // when that has not happened within `deadlineMilliseconds`. `done` runs on the main thread,
    // at once where content is always at hand, and not at all once `context` is gone.
    virtual void whenContentRead(int deadlineMilliseconds, QObject* context,
                                 std::function<void(bool read)> done)
    {
        (void)deadlineMilliseconds;
        (void)context;
        done(true);
    }

    // Calls `done(true)` once another program has asked for the content of this board's latest
    // write, or `done(false)` when that has not happened within `deadlineMilliseconds` or the
    // board offers nothing to other programs now. A paste waits for it before it puts the
    // user's content back, so a busy target still finds what it was told to paste. `done` runs
    // on the main thread, at once on boards that cannot tell, and not at all once `context` is
    // gone.
    virtual void whenOfferTaken(int deadlineMilliseconds, QObject* context,
                                std::function<void(bool taken)> done)
    {
        (void)deadlineMilliseconds;
        (void)context;
        done(false);
    }

    // What the user should hear of, once, where they look: the board could not take the
    // desktop's clipboard for our own write (after trying again at the server's time), or a
    // copy offered more types than are read and was not recorded. The board logs it itself and
    // calls the change handler; taking the latest one marks it told.
    enum class Problem { cannotOwn, tooManyTypes };
    virtual std::optional<Problem> takeProblem() { return std::nullopt; }

    // True when the change handler hears of every move of the change counter, so a watcher
    // needs no timer.
    virtual bool announcesChanges() const { return false; }
    // The handler runs on the main thread after the counter moved (also for our own clears),
    // possibly in the middle of a write: it should read later. One handler per board; a new
    // one replaces the last, and a handler must stay harmless after its listener is gone (the
    // board may outlive it, or die first).
    void setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }

protected:
    void announceChange() const
    {
        if (changeHandler_)
            changeHandler_();
    }

private:
    std::function<void()> changeHandler_;
};

// The pasteboard service: the general pasteboard and the named ones.
class Pasteboard {
public:
    static inline const QString generalName = QStringLiteral("general");

    virtual ~Pasteboard() = default;
    virtual PasteboardBoard& general() = 0;
    // The pasteboard of that name, made empty on first use; "general" is the general one.
    // Named pasteboards live as long as the service.
    virtual PasteboardBoard& named(const QString& name) = 0;
};

// Plain-text conveniences over the general pasteboard, for the tools that only copy a result
// or read a number.
namespace PlainPasteboard {
// Replaces the general pasteboard's content with the text.
void copy(const QString& text);
std::optional<QString> read();
} // namespace PlainPasteboard

} // namespace Platform
