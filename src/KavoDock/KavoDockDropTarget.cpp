#include "KavoDock/KavoDockDropTarget.h"

#include "KavoDock/DraggableTile.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockPromises.h"
#include "KavoDockKit/KavoDockDropReading.h"
#include "Platform/DragPasteboard.h"
#include "Platform/FilePromises.h"
#include "Platform/Log.h"
#include "Platform/NestedWait.h"
#include "Platform/Platform.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

namespace {

void dropLog(const QString& message)
{
    if (Platform::installed().log)
        Platform::log().info(QStringLiteral("kavodock"), message);
}

QString zoneText(DropZone zone)
{
    return zone == DropZone::dock ? QStringLiteral("dock") : QStringLiteral("share");
}

QString rectText(const QRect& r)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

} // namespace

using DropView = KavoDockDropTarget::DropView;

DropView::DropView(QWidget* host) : QObject(host), host_(host)
{
    host->setAcceptDrops(true);
    host->installEventFilter(this);
    if (Platform::installed().filePromises)
        Platform::filePromises().watchDrops();
}

bool DropView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != host_)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
        entered(*static_cast<QDropEvent*>(event));
        return true;
    case QEvent::DragMove:
        moved(*static_cast<QDropEvent*>(event));
        return true;
    case QEvent::DragLeave:
        exited();
        return true;
    case QEvent::Drop:
        dropped(*static_cast<QDropEvent*>(event));
        return true;
    default:
        return false;
    }
}

void DropView::track(std::optional<double> x)
{
    if (!zoneAt)
        return;
    const std::optional<DropZone> zone = x ? std::optional(zoneAt(*x)) : std::nullopt;
    if (zone == lastZone)
        return;
    lastZone = zone;
    if (onZoneTargeted)
        onZoneTargeted(zone);
}

bool DropView::isOwnTile(double x) const
{
    // Our own tile drags run inside this process while the tile's drag is in progress.
    if (!DragTileRegistry::dragInProgress)
        return false;
    const auto from = DragTileRegistry::dragSourceZone;
    return !from || !zoneAt || zoneAt(x) == *from;
}

void DropView::entered(QDropEvent& event)
{
    const double x = event.position().x();
    const QString zone = zoneAt ? zoneText(zoneAt(x)) : QStringLiteral("none");
    const QWidget* window = host_ ? host_->window() : nullptr;
    dropLog(QStringLiteral("drop area: drag entered at %1,%2 zone %3 frame %4 window %5")
                .arg(x, 0, 'f', 6)
                .arg(event.position().y(), 0, 'f', 6)
                .arg(zone, rectText(host_ ? host_->geometry() : QRect()),
                     window && !window->windowTitle().isEmpty() ? window->windowTitle()
                                                                : QStringLiteral("-")));
    const bool acceptable = event.mimeData() && KavoDockDropReading::canAccept(*event.mimeData());
    // Qt sends no further moves to a widget that refused the entering drag: an own tile is
    // let in, and the moves decide zone by zone whether it may land.
    event.setAccepted(acceptable);
    if (acceptable && !isOwnTile(x)) {
        // Another program's drag: whether its source answers is learnt off the main loop
        // while the drag moves, so a drop from one that never answers is refused unread.
        sourceAnswered_.reset();
        const quint64 asking = ++asking_;
        if (!DragTileRegistry::dragInProgress && Platform::installed().dragPasteboard)
            Platform::dragPasteboard().askSource(sourceBound, this, [this, asking](bool answered) {
                if (asking == asking_)
                    sourceAnswered_ = answered;
            });
        if (onTargeted)
            onTargeted(true);
        track(x);
        event.setDropAction(Qt::CopyAction);
    } else {
        track(std::nullopt);
        event.setDropAction(Qt::IgnoreAction);
    }
}

void DropView::moved(QDropEvent& event)
{
    const double x = event.position().x();
    if (isOwnTile(x) || !event.mimeData() || !KavoDockDropReading::canAccept(*event.mimeData())) {
        track(std::nullopt);
        event.ignore();
        return;
    }
    track(x);
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

void DropView::exited()
{
    dropLog(QStringLiteral("drop area: drag exited"));
    if (onTargeted)
        onTargeted(false);
    track(std::nullopt);
}

void DropView::dropped(QDropEvent& event)
{
    const double x = event.position().x();
    std::optional<DropZone> zone = lastZone;
    if (zoneAt && !zone)
        zone = zoneAt(x);
    dropLog(QStringLiteral("drop area: drop at x %1 zone %2")
                .arg(x, 0, 'f', 6)
                .arg(zoneAt ? zoneText(zoneAt(x)) : QStringLiteral("none")));
    if (onTargeted)
        onTargeted(false);
    dropZone = zone;
    track(std::nullopt);
    if (isOwnTile(x) || !event.mimeData()) {
        event.ignore();
        return;
    }
    const QMimeData& data = *event.mimeData();
    dropLog(QStringLiteral("drop: types %1").arg(data.formats().join(QStringLiteral(", "))));
    if (sourceAnswered_ == false) {
        refuse(event, Refusal::silentSource);
        return;
    }
    // A file another program only promises is saved by its source before the drop is answered;
    // a drag of ours always carries its files as they are.
    if (!event.source() && KavoDockDropReading::offersOnlyPromise(data) &&
        Platform::installed().filePromises) {
        receivePromise(event, zone);
        return;
    }
    // Another program's drop: the toolkit would ask its source on the main loop and wait there
    // (seconds for a source that never answers or a text of megabytes), so the content is read
    // on a thread of the platform's while the loop goes on. A drop whose content already lives
    // in this process (a drag of ours, or one handed in directly) has no source to ask and no
    // drop time to ask it at: it is taken as it stands.
    if (isFromAnotherProgram(event) && Platform::installed().dragPasteboard) {
        QPointer<DropView> self(this);
        reading_ = true;
        const Platform::DragPasteboard::DropContents contents = readFromSource();
        if (!self)
            return;
        reading_ = false;
        using Outcome = Platform::DragPasteboard::DropContents::Outcome;
        switch (contents.outcome) {
        case Outcome::quitting:
            giveUp(event);
            return;
        case Outcome::noAnswer:
            // A source that answered while the drag moved but not with the content failed to
            // hand it over (a toolkit that cannot send a text of megabytes in one piece).
            refuse(event, sourceAnswered_ == true ? Refusal::emptyAnswer : Refusal::silentSource);
            return;
        case Outcome::tooLarge:
            refuse(event, Refusal::tooLarge);
            return;
        case Outcome::read: {
            QMimeData read;
            for (const auto& [type, bytes] : contents.data) {
                if (type == QLatin1String("text/plain"))
                    read.setText(QString::fromUtf8(bytes));
                else
                    read.setData(type, bytes);
            }
            take(event, read, contents.refusedSome, zone);
            return;
        }
        case Outcome::unavailable:
            break;
        }
    }
    take(event, data, false, zone);
}

void DropView::receivePromise(QDropEvent& event, std::optional<DropZone> zone)
{
    using Received = Platform::FilePromises::Received;
    const QString folder = KavoDockPromises::makeFolder();
    if (folder.isEmpty()) {
        refuse(event, Refusal::sourceFailed);
        return;
    }
    dropLog(QStringLiteral("drop: asking the source to save its promised file"));
    // The source saves before the drop is answered (it lets go of the drag once told), so the
    // handler waits in an event loop of its own while the asking runs on the platform's thread.
    QPointer<DropView> self(this);
    reading_ = true;
    Platform::FilePromises::Limits limits;
    limits.maximumBytes = maximumDropBytes;
    limits.answerBound = dropReadBound;
    const Received received = Platform::filePromises().receiveBeforeDropIsAnswered(folder, limits);
    if (!self) {
        KavoDockPromises::removeFolder(folder);
        return;
    }
    const Received::Outcome outcome = received.outcome;
    if (outcome != Received::Outcome::saved) {
        reading_ = false;
        KavoDockPromises::removeFolder(folder);
        if (outcome == Received::Outcome::quitting) {
            giveUp(event);
            return;
        }
        refuse(event, outcome == Received::Outcome::failed     ? Refusal::sourceFailed
                      : outcome == Received::Outcome::tooLarge ? Refusal::tooLarge
                                                               : Refusal::silentSource);
        return;
    }
    dropLog(QStringLiteral("drop: the source saved its promised file"));
    event.setDropAction(Qt::CopyAction);
    event.accept();
    // The file asked for, or a bounded few of what the source saved instead, arrive together:
    // one change of the dock or the share for the whole drop. Files of file items stay in the
    // drop's folder, where their items refer to them; the rest is removed.
    KavoDockPromises::readReceived(
        folder, received.path, maximumDropBytes, this,
        [this, zone](const KavoDockPromises::ReceivedItems& read) {
            reading_ = false;
            if (read.items.isEmpty()) {
                tell(notice(read.refusal ? refusalOf(*read.refusal) : Refusal::nothingSaved, zone));
                return;
            }
            dropZone = zone;
            // The share keeps copies of its own: the drop's files go once they are made.
            if (zone == DropZone::share)
                for (const KavoDockItem& item : read.items)
                    if (item.fileURL)
                        KavoDockPromises::markForSharing(
                            KavoDockPromises::folderHolding(item.fileURL->toLocalFile()));
            deliver(read.items);
            if (read.left > 0)
                tell(leftOutNotice(read.left, int(read.items.size()), zone));
        });
}

bool DropView::isFromAnotherProgram(const QDropEvent& event)
{
    // The toolkit hands another program's drop over as its own stand-in for the source's
    // content, read only when asked; our own drags carry the very data they were given.
    return !event.source() && event.mimeData() && event.mimeData()->inherits("QInternalMimeData");
}

Platform::DragPasteboard::DropContents DropView::readFromSource()
{
    using Contents = Platform::DragPasteboard::DropContents;
    Platform::DragPasteboard::DropLimits limits;
    limits.maximumBytes = maximumDropBytes;
    limits.maximumTextBytes = maximumDropTextBytes;
    limits.answerBound = sourceAnswerBound;
    limits.totalBound = dropReadBound;
    // The drop is answered (and its source told that it may let go of the content) only once
    // this handler returns, so the handler waits, in an event loop of its own: every timer,
    // paint and request of the app goes on meanwhile.
    std::optional<Contents> contents;
    Platform::NestedWait wait;
    Platform::dragPasteboard().readDrop(limits, &wait, [&contents, &wait](Contents read) {
        contents = std::move(read);
        wait.finish();
    });
    // The reader keeps its own bounds; this one stands only for a reader that never tells.
    if (wait.run(dropReadBound + sourceAnswerBound) == Platform::NestedWait::Outcome::quitting) {
        Contents none;
        none.outcome = Contents::Outcome::quitting;
        return none;
    }
    if (!contents) {
        Contents none;
        none.outcome = Contents::Outcome::noAnswer;
        return none;
    }
    return *contents;
}

void DropView::take(QDropEvent& event, const QMimeData& data, bool refusedSome,
                    std::optional<DropZone> zone)
{
    if (KavoDockDropReading::isTextSelection(data))
        dropLog(QStringLiteral("drop: taken as a text selection"));
    bool unreadable = false;
    const QList<KavoDockItem> items = KavoDockDrops::items(data, &unreadable);
    if (items.isEmpty()) {
        if (refusedSome)
            refuse(event, Refusal::tooLarge);
        else if (unreadable)
            refuse(event, Refusal::emptyAnswer);
        else
            event.ignore();
        return;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    // The zone the drop was over, even when the read outlasted the column it fell on.
    dropZone = zone;
    deliver(items);
}

void DropView::giveUp(QDropEvent& event)
{
    // Nothing to tell: the windows that would show it are about to close.
    dropLog(QStringLiteral("drop: given up, the app is quitting"));
    event.ignore();
}

void DropView::refuse(QDropEvent& event, Refusal why)
{
    event.ignore();
    refuse(why);
}

void DropView::refuse(Refusal why)
{
    tell(notice(why, zoneAt ? dropZone : std::nullopt));
}

void DropView::tell(const QString& notice)
{
    dropLog(QStringLiteral("drop: refused: %1").arg(notice));
    if (onRefused)
        onRefused(notice);
}

QString DropView::notice(Refusal why, std::optional<DropZone> zone)
{
    // A drop on the share column adds to the share; everything else to the dock.
    const QString place =
        zone == DropZone::share ? QStringLiteral("Kavo Share") : QStringLiteral("Kavo Dock");
    switch (why) {
    case Refusal::silentSource:
        return QStringLiteral("The app you dragged from didn't answer, so nothing was added to "
                              "%1.")
            .arg(place);
    case Refusal::sourceFailed:
        return QStringLiteral("The app you dragged from couldn't save the file, so nothing was "
                              "added to %1.")
            .arg(place);
    case Refusal::emptyAnswer:
        return QStringLiteral("The app you dragged from sent nothing, so nothing was added to "
                              "%1.")
            .arg(place);
    case Refusal::tooLarge:
        return QStringLiteral("What you dropped is too large (over %1 MB), so nothing was added "
                              "to %2.")
            .arg(maximumDropBytes / 1'000'000)
            .arg(place);
    case Refusal::nothingSaved:
        return QStringLiteral("The app you dragged from said it saved the file, but no file came, "
                              "so nothing was added to %1.")
            .arg(place);
    case Refusal::link:
        return QStringLiteral("The app you dragged from saved a link instead of a file, so "
                              "nothing was added to %1.")
            .arg(place);
    case Refusal::notAFile:
        return QStringLiteral("The app you dragged from saved something that isn't a file (a "
                              "pipe, a device or a folder), so nothing was added to %1.")
            .arg(place);
    }
    return {};
}

DropView::Refusal DropView::refusalOf(FileKit::ReadStatus status)
{
    using S = FileKit::ReadStatus;
    switch (status) {
    case S::link:
    case S::linkLoop:
        return Refusal::link;
    case S::fifo:
    case S::socket:
    case S::device:
    case S::folder:
        return Refusal::notAFile;
    case S::tooLarge:
        return Refusal::tooLarge;
    case S::empty:
        return Refusal::emptyAnswer;
    case S::missing:
        return Refusal::nothingSaved;
    default:
        return Refusal::sourceFailed;
    }
}

QString DropView::leftOutNotice(int left, int taken, std::optional<DropZone> zone)
{
    const QString place =
        zone == DropZone::share ? QStringLiteral("Kavo Share") : QStringLiteral("Kavo Dock");
    return QStringLiteral("The app you dragged from saved %1 %2 besides the %3 added to %4; "
                          "%5 left out.")
        .arg(left)
        .arg(left == 1 ? QStringLiteral("file") : QStringLiteral("files"))
        .arg(taken == 1 ? QStringLiteral("one") : QString::number(taken))
        .arg(place, left == 1 ? QStringLiteral("it was") : QStringLiteral("they were"));
}

void DropView::deliver(const QList<KavoDockItem>& items)
{
    if (onZoneDrop)
        onZoneDrop(dropZone.value_or(DropZone::dock), items);
    else if (onDrop)
        onDrop(items);
}

// Adaptors --------------------------------------------------------------------------------------

DropView* KavoDockDropTarget::attach(QWidget* host) const
{
    auto* view = new DropView(host);
    update(*view);
    return view;
}

void KavoDockDropTarget::update(DropView& view) const
{
    view.onTargeted = isTargeted;
    view.onDrop = onDrop;
}

DropView* PanelDropTarget::attach(QWidget* host) const
{
    auto* view = new DropView(host);
    update(*view);
    return view;
}

void PanelDropTarget::update(DropView& view) const
{
    view.zoneAt = zoneAt;
    view.onZoneTargeted = onTargeted;
    view.onZoneDrop = onDrop;
}
