#include "Platform/linux/qt/QtClipboardPasteboard.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/selection/X11SelectionReader.h"
#include "Platform/linux/x11/selection/X11SelectionTime.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstdlib>

namespace Platform::linux_backend {

namespace {

QClipboard* toolkitClipboard()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

// Formats a selection owner offers that are X11 machinery or the toolkit's own conversions,
// not content.
bool isContentFormat(const QString& format)
{
    if (format.startsWith(QLatin1String("application/x-qt-")))
        return false;
    if (format.contains(u'/'))
        return true;
    // The secrecy marks are the only content formats without a slash.
    return format == PasteboardTypes::passwordManagerHint ||
           PasteboardTypes::concealedMarkers.contains(format);
}

const QString logCategory = QStringLiteral("clipboard");

// The type identifier a read target stands for; the X11 text targets are plain text.
QString typeOfTarget(const QByteArray& target)
{
    if (target == "UTF8_STRING" || target == "STRING" || target.startsWith("text/plain"))
        return PasteboardTypes::plainText;
    return PasteboardTypes::typeIdentifier(QString::fromUtf8(target));
}

} // namespace

QtClipboardBoard::QtClipboardBoard()
{
    overtake_.setSingleShot(true);
    overtake_.setInterval(SelectionReadQueue::overtakeMilliseconds);
    connect(&overtake_, &QTimer::timeout, this,
            [this] { readWaitingChange(queue_.overtakeDue()); });
}
QtClipboardBoard::~QtClipboardBoard() = default;

bool QtClipboardBoard::attach() const
{
    if (attached_)
        return true;
    auto* clipboard = toolkitClipboard();
    if (!clipboard)
        return false;
    attached_ = true;
    auto* self = const_cast<QtClipboardBoard*>(this);
    QObject::connect(clipboard, &QClipboard::changed, self, [self](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            self->noticeChange();
    });
    if (x11::connection()) {
        x11::guardSelectionTimes();
        self->reader_ = std::make_unique<X11SelectionReader>(x11::displayName());
        if (!self->reader_->isOpen())
            self->reader_.reset();
    }
    // Whatever is on the clipboard at start is read, but it is no change.
    if (self->reader_ && !clipboard->ownsClipboard())
        self->startRead(false);
    return true;
}

void QtClipboardBoard::readWaitingChange(SelectionReadQueue::Step step)
{
    if (step != SelectionReadQueue::Step::startRead || !reader_)
        return;
    overtake_.stop();
    startRead(true);
}

void QtClipboardBoard::startRead(bool announce)
{
    const quint64 serial = ++readSerial_;
    reading_ = true;
    queue_.started();
    X11SelectionReader::Limits limits;
    limits.maximumBytes = readLimit_;
    limits.answerMilliseconds = answerMilliseconds;
    limits.totalMilliseconds = readMilliseconds;
    reader_->read(limits, this, [this, serial, announce](SelectionContents contents) {
        finishRead(serial, announce, std::move(contents));
    });
}

namespace {

PasteboardItem itemOf(const SelectionContents& contents)
{
    PasteboardItem item;
    for (const auto& [target, bytes] : contents.data) {
        const QString type = typeOfTarget(target);
        if (item.data(type))
            continue;
        item.setData(target == "STRING" ? QString::fromLatin1(bytes).toUtf8() : bytes, type);
    }
    // A concealed copy is answered with its targets only; its marks still tell the history.
    for (const QByteArray& target : contents.targets) {
        const QString name = QString::fromUtf8(target);
        if (PasteboardTypes::concealedMarkers.contains(name) && !item.data(name))
            item.setData({}, name);
    }
    return item;
}

// Content another client offered that we may offer in its place once it is gone: read whole,
// and carrying no mark of secrecy (a secret copy is never read, so never kept).
bool isWorthKeeping(const SelectionContents& contents, const PasteboardItem& item)
{
    if (contents.outcome != SelectionContents::Outcome::read || contents.refusedBytes ||
        contents.data.isEmpty())
        return false;
    if (X11SelectionReader::isConcealed(contents.targets))
        return false;
    const auto hint = item.data(PasteboardTypes::passwordManagerHint);
    return !hint || hint->trimmed() != "secret";
}

} // namespace

void QtClipboardBoard::finishRead(quint64 serial, bool announce, SelectionContents contents)
{
    if (contents.outcome == SelectionContents::Outcome::abandoned)
        return;
    const bool latest = serial == readSerial_;
    if (contents.outcome == SelectionContents::Outcome::read) {
        // Kept even when a newer read overtook it: that newer one may find the owner gone.
        lastRead_ = LastRead{serial, announce && !latest, itemOf(contents),
                             isWorthKeeping(contents, itemOf(contents))};
    }
    // A newer read or our own write took its place.
    if (!latest)
        return;
    if (contents.outcome == SelectionContents::Outcome::noOwner && takeOverFromLeftOwner()) {
        readWaitingChange(queue_.finished());
        return;
    }
    reading_ = false;
    content_ = itemOf(contents);
    refused_ = contents.refusedBytes;
    if (contents.outcome == SelectionContents::Outcome::noAnswer)
        Platform::log().warning(
            logCategory, QStringLiteral("The clipboard's owner did not hand over its content "
                                        "in time; the copy was not read"));
    // Only the first targets of a copy are looked at; one whose content lies past them is not
    // recorded, and the user hears why.
    const bool cut = contents.outcome == SelectionContents::Outcome::read && contents.targetsCut &&
                     contents.data.isEmpty() && !contents.refusedBytes;
    if (cut) {
        Platform::log().info(logCategory,
                             QStringLiteral("A copy offering more than %1 types was not recorded: "
                                            "only the first %1 are looked at")
                                 .arg(X11SelectionReader::maxTargets));
    }
    if (announce) {
        ++changeCount_;
        announceChange();
    }
    if (cut && announce)
        noteProblem(Problem::tooManyTypes);
    settleWaiters(true);
    // The watcher reads what was just announced on its next turn, before this read's answer
    // can come back.
    readWaitingChange(queue_.finished());
}

bool QtClipboardBoard::takeOverFromLeftOwner()
{
    // Only when the read just before this one (with no write of ours between) got the content:
    // the selection went from that owner straight to nobody.
    if (!lastRead_ || lastRead_->serial + 1 != readSerial_ || !lastRead_->worthKeeping)
        return false;
    const LastRead kept = *std::exchange(lastRead_, std::nullopt);
    reading_ = false;
    refused_.reset();
    offered_ = kept.item;
    publish();
    Platform::log().info(logCategory,
                         QStringLiteral("The clipboard's owner left after its content was read; "
                                        "the app offers that content until the next copy"));
    // A read overtaken by the owner's leaving has not been told yet; its content is the change.
    if (kept.untold) {
        ++changeCount_;
        announceChange();
    }
    settleWaiters(true);
    return true;
}

void QtClipboardBoard::settle(QList<Waiter>& waiters, bool value)
{
    const QList<Waiter> waiting = std::exchange(waiters, {});
    for (const auto& waiter : waiting)
        waiter.done(value);
}

void QtClipboardBoard::settleWaiters(bool read)
{
    settle(waiters_, read);
}

void QtClipboardBoard::addWaiter(QList<Waiter>& waiters, int deadlineMilliseconds, QObject* context,
                                 std::function<void(bool)> done)
{
    const quint64 id = ++nextWaiter_;
    QPointer<QObject> guard(context);
    waiters.append({id, [guard, done](bool value) {
                        if (guard)
                            done(value);
                    }});
    QTimer::singleShot(deadlineMilliseconds, this, [&waiters, id] {
        for (qsizetype i = 0; i < waiters.size(); ++i) {
            if (waiters.at(i).id == id) {
                const Waiter waiter = waiters.takeAt(i);
                waiter.done(false);
                return;
            }
        }
    });
}

void QtClipboardBoard::whenContentRead(int deadlineMilliseconds, QObject* context,
                                       std::function<void(bool read)> done)
{
    if (!reading_) {
        done(true);
        return;
    }
    addWaiter(waiters_, deadlineMilliseconds, context, std::move(done));
}

void QtClipboardBoard::whenOfferTaken(int deadlineMilliseconds, QObject* context,
                                      std::function<void(bool taken)> done)
{
    // Only the display's other clients take an offer; without one, or with another client
    // owning the selection, there is nothing to wait for.
    if (!attach() || !reader_ || offerSerial_ == 0 || !ownsSelection()) {
        done(false);
        return;
    }
    if (takenSerial_ == offerSerial_) {
        done(true);
        return;
    }
    addWaiter(takenWaiters_, deadlineMilliseconds, context, std::move(done));
}

void QtClipboardBoard::noteOfferTaken(quint64 serial)
{
    if (serial != offerSerial_ || takenSerial_ == serial)
        return;
    takenSerial_ = serial;
    // Told while the toolkit answers the request: the waiters run after it has.
    QTimer::singleShot(0, this, [this] { settle(takenWaiters_, true); });
}

void QtClipboardBoard::noticeChange()
{
    // Our own write announces itself synchronously (while writing) and again when the server
    // confirms our ownership; the write itself has already moved the counter.
    if (writing_)
        return;
    if (reader_ ? ownsSelection() : toolkitClipboard() && toolkitClipboard()->ownsClipboard())
        return;
    if (reader_) {
        switch (queue_.noticed()) {
        case SelectionReadQueue::Step::startRead:
            startRead(true);
            break;
        case SelectionReadQueue::Step::armTimer:
            overtake_.start();
            break;
        case SelectionReadQueue::Step::none:
            break;
        }
        return;
    }
    ++changeCount_;
    announceChange();
}

bool QtClipboardBoard::announcesChanges() const
{
    // The toolkit hears of other clients' copies through the XFIXES selection notices; an X
    // server without them only tells us when we lose the selection, so a timer must watch.
    if (!attach())
        return false;
    if (!hasSelectionNotices_) {
        bool present = false;
        if (auto* c = x11::connection()) {
            static constexpr char name[] = "XFIXES";
            auto* reply = xcb_query_extension_reply(
                c, xcb_query_extension(c, sizeof(name) - 1, name), nullptr);
            present = reply && reply->present;
            std::free(reply);
        }
        hasSelectionNotices_ = present;
    }
    return *hasSelectionNotices_;
}

qint64 QtClipboardBoard::changeCount() const
{
    attach();
    return changeCount_;
}

const QMimeData* QtClipboardBoard::mimeData() const
{
    if (!attach())
        return nullptr;
    return toolkitClipboard()->mimeData(QClipboard::Clipboard);
}

QStringList QtClipboardBoard::types() const
{
    if (attach() && reader_)
        return content_.types();
    QStringList result;
    const QMimeData* mime = mimeData();
    if (!mime)
        return result;
    if (mime->hasText())
        result << PasteboardTypes::plainText;
    for (const QString& format : mime->formats()) {
        if (!isContentFormat(format))
            continue;
        const QString type = PasteboardTypes::typeIdentifier(format);
        if (!result.contains(type))
            result << type;
    }
    return result;
}

std::optional<QByteArray> QtClipboardBoard::data(const QString& type) const
{
    if (attach() && reader_)
        return content_.data(type);
    const QMimeData* mime = mimeData();
    if (!mime)
        return std::nullopt;
    if (type == PasteboardTypes::plainText) {
        if (!mime->hasText())
            return std::nullopt;
        return mime->text().toUtf8();
    }
    const QString wanted = PasteboardTypes::mimeType(type);
    for (const QString& format : mime->formats()) {
        if (format == wanted || PasteboardTypes::typeIdentifier(format) == type)
            return mime->data(format);
    }
    return std::nullopt;
}

QList<PasteboardItem> QtClipboardBoard::items() const
{
    // The X11 clipboard holds one item.
    PasteboardItem item;
    for (const QString& type : types()) {
        if (auto bytes = data(type))
            item.setData(*bytes, type);
    }
    if (item.isEmpty())
        return {};
    return {item};
}

qint64 QtClipboardBoard::clearContents()
{
    offered_ = PasteboardItem{};
    ++changeCount_;
    publish();
    announceChange();
    return changeCount_;
}

bool QtClipboardBoard::setData(const QByteArray& data, const QString& type)
{
    offered_.setData(data, type);
    publish();
    return attached_;
}

bool QtClipboardBoard::writeItems(const QList<PasteboardItem>& items)
{
    // One item is all the selection carries: the first item's data wins for each type.
    for (const auto& item : items) {
        for (const QString& type : item.types()) {
            if (!offered_.data(type))
                offered_.setData(*item.data(type), type);
        }
    }
    publish();
    return attached_;
}

namespace {

// Our offer on the selection: tells when another client asks for its content (the toolkit
// reads the data of a format only to answer a conversion request).
class OfferedMimeData final : public QMimeData {
public:
    explicit OfferedMimeData(std::function<void()> taken) : taken_(std::move(taken)) {}

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (taken_)
            taken_();
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    std::function<void()> taken_;
};

} // namespace

void QtClipboardBoard::publish()
{
    if (!attach())
        return;
    const quint64 serial = ++offerSerial_;
    // The previous offer is gone: nobody takes it any more.
    settle(takenWaiters_, false);
    QPointer<QtClipboardBoard> self(this);
    auto mime = std::make_unique<OfferedMimeData>([self, serial] {
        if (self)
            self->noteOfferTaken(serial);
    });
    for (const QString& type : offered_.types()) {
        const QByteArray bytes = *offered_.data(type);
        if (type == PasteboardTypes::plainText)
            mime->setText(QString::fromUtf8(bytes)); // also offers the X11 text targets
        else
            mime->setData(PasteboardTypes::mimeType(type), bytes);
    }
    // Our own offer is the content now; a read of another client's content still under way is
    // out of date.
    content_ = offered_;
    refused_.reset();
    ++readSerial_;
    queue_.ownWrite();
    overtake_.stop();
    if (std::exchange(reading_, false))
        settleWaiters(true);
    writing_ = true;
    // An empty offer still takes the selection, so the previous owner's content is gone.
    toolkitClipboard()->setMimeData(mime.release(), QClipboard::Clipboard);
    writing_ = false;
    if (reader_ && !ownsSelection())
        claimAgain(serial);
    else if (std::exchange(toldCannotOwn_, false))
        Platform::log().info(logCategory, QStringLiteral("The app owns the clipboard again"));
    else if (claimingAgain_)
        Platform::log().info(logCategory,
                             QStringLiteral("The app's claim of the clipboard was out of date; it "
                                            "took the clipboard at the X server's time now"));
}

bool QtClipboardBoard::ownsSelection() const
{
    xcb_connection_t* c = x11::connection();
    if (!c)
        return false;
    auto* reply = xcb_get_selection_owner_reply(
        c, xcb_get_selection_owner(c, x11::atom("CLIPBOARD")), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    // Every window of ours carries the connection's resource base.
    const xcb_setup_t* setup = xcb_get_setup(c);
    return owner != XCB_WINDOW_NONE &&
           (owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

void QtClipboardBoard::claimAgain(quint64 serial)
{
    if (claimingAgain_) {
        noteProblem(Problem::cannotOwn);
        return;
    }
    // The toolkit stamps its claim with the latest time it saw in an event: a property change on
    // one of its windows brings it the server's time now.
    xcb_connection_t* c = x11::connection();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->handle())
            continue;
        const xcb_atom_t property = x11::atom("TOLVANE_CLOCK");
        xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), property,
                            XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(c);
        break;
    }
    QPointer<QtClipboardBoard> self(this);
    QTimer::singleShot(50, this, [self, serial] {
        // A newer write claims for itself.
        if (!self || serial != self->offerSerial_)
            return;
        self->claimingAgain_ = true;
        self->publish();
        self->claimingAgain_ = false;
    });
}

void QtClipboardBoard::noteProblem(Problem problem)
{
    if (problem == Problem::cannotOwn) {
        if (std::exchange(toldCannotOwn_, true))
            return;
        Platform::log().warning(
            logCategory, QStringLiteral("The app cannot take the clipboard: the X server ignored "
                                        "its claim, also at the server's time now; what the app "
                                        "copies or pastes does not reach other programs"));
    }
    problem_ = problem;
    announceChange();
}

PasteboardBoard& QtClipboardPasteboard::named(const QString& name)
{
    if (name == Pasteboard::generalName)
        return general_;
    auto& board = named_[name];
    if (!board)
        board = std::make_unique<InProcessPasteboardBoard>(name);
    return *board;
}

} // namespace Platform::linux_backend
