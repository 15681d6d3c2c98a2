#pragma once

// Reads the content another client offers under an X11 selection (CLIPBOARD) on an xcb
// connection and a thread of its own, so the main loop never waits for the owner: asking an
// owner that never answers, or one that takes seconds to hand over a large picture, costs a
// skipped read, never a frozen app. The offered targets come first; of them only the ones worth
// keeping are read (`chooseTargets`), each sized from what the server tells (the property's
// length, or the size an incremental transfer announces) and refused when above the limit,
// which also applies while the chunks of an incremental transfer arrive. A refused incremental
// transfer still runs to its end, its chunks deleted unread: its owner waits for that before it
// serves anyone else, the user's own paste included; but never past the read's deadline,
// `drainBytes` or a newer copy, so an owner whose transfer never ends costs one read, not the
// copies made after it. A copy marked secret is not read beyond what tells that it is secret.
//
// Owned by the general pasteboard of the desktop backend; `read` is called on the main thread
// and its answer comes back there, queued to the given context object.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace Platform::linux_backend {

struct SelectionContents {
    enum class Outcome {
        read,     // the owner answered; `data` holds what was read
        noOwner,  // nobody owns the selection
        noAnswer, // the owner did not answer in time, or broke off a transfer
        abandoned // a newer read, or the reader's end, stopped this one
    };
    Outcome outcome = Outcome::noOwner;
    // Every target the owner offers, by name (MIME types and X11 names alike).
    QList<QByteArray> targets;
    // The chosen targets that were read, in the order they were chosen.
    QList<std::pair<QByteArray, QByteArray>> data;
    // A chosen target offered above the limit (its size, or at least that much) was not read.
    std::optional<qint64> refusedBytes;
    // The owner offers more targets than are read (`maxTargets`); only the first were looked at.
    bool targetsCut = false;
};

class X11SelectionReader {
public:
    struct Limits {
        // The largest target read, in bytes.
        qint64 maximumBytes = 0;
        // The largest text target read, when above zero (else `maximumBytes` holds for text).
        qint64 maximumTextBytes = 0;
        // How long the owner may take to answer one request.
        int answerMilliseconds = 1000;
        // How long all targets together may take to arrive.
        int totalMilliseconds = 10000;
        // The server time the content is asked for at (0: now). A drop's source answers for
        // the time of its drop, and may no longer answer for now once the drop was sent.
        quint32 time = 0;
        // The selection is a drag's: the offered types are its source's "XdndTypeList", else
        // these (the types its first message named), and TARGETS only when neither lists any.
        bool dragTypes = false;
        QList<quint32> enterTypes;
    };
    using Done = std::function<void(SelectionContents)>;
    // The most targets of an owner that are looked at (their list is read in one request).
    static constexpr int maxTargets = 16384;
    // How many bytes of a transfer above the limit are let run to their end unread, at most: an
    // owner that never ends its transfer is left after that much (or at the read's deadline, or
    // at a newer copy).
    static constexpr qint64 drainBytes = 256'000'000;

    // Connects to `display` (empty: $DISPLAY); `isOpen` tells whether that worked.
    explicit X11SelectionReader(const QByteArray& display,
                                const QByteArray& selection = QByteArrayLiteral("CLIPBOARD"));
    ~X11SelectionReader();
    X11SelectionReader(const X11SelectionReader&) = delete;
    X11SelectionReader& operator=(const X11SelectionReader&) = delete;

    bool isOpen() const { return connection_ != nullptr; }
    // Starts reading the selection's content; a read still under way is abandoned (its `done`
    // gets `abandoned`). `done` runs on `context`'s thread, not at all once `context` is gone.
    void read(const Limits& limits, QObject* context, Done done);

    // Of the offered targets, the ones worth reading, in the order to read them: the secrecy
    // marks, UTF-8 text, HTML, RTF, the first picture type offered in our order of preference
    // (GIF, PNG, JPEG, HEIC, then TIFF), a URI list and the rich-text container.
    static QList<QByteArray> chooseTargets(const QList<QByteArray>& offered);
    // True when the offered targets carry a concealed or transient mark; such a copy is
    // answered with its targets alone, none of its content is asked for.
    static bool isConcealed(const QList<QByteArray>& offered);

private:
    struct Job {
        quint64 id = 0;
        Limits limits;
        QPointer<QObject> context;
        Done done;
    };
    struct Connection;

    void run();
    SelectionContents perform(const Job& job);
    void deliver(Job job, SelectionContents contents);
    void wake();

    Connection* connection_ = nullptr;
    QByteArray selection_;
    std::mutex mutex_;
    std::condition_variable wanted_;
    std::optional<Job> next_;
    std::atomic<quint64> latest_{0};
    std::atomic<bool> stopping_{false};
    int wakeFds_[2] = {-1, -1};
    std::thread worker_;
};

} // namespace Platform::linux_backend
