// The Kavo Dock suite: a run that is cut off from the user's real data, a drag anywhere that
// raises the dock as the drop target, its empty drop zone, what it holds, its cards and
// previews, drag-out, the selection suite, removal, paging, the menu-bar icon and emptying.
// It makes no real drag: the dock's pointer and button hooks stand in for the mouse while the
// suite calls the drag monitor's entry point itself and lets the dock's own tracking run.

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/CheckWaits.h"
#include "AppSupport/PrototypeIsolation.h"
#include "Files/FileEntry.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingLayer.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/ContentPreviewCache.h"
#include "Floating/Pieces/FloatingCarousel.h"
#include "Floating/StatusItems/StatusItems.h"
#include "KavoDock/FloatingDockRoot.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockDropTarget.h"
#include "KavoDock/KavoDockInput.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPromises.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoDockKit/KavoDockDragExport.h"
#include "KavoDockKit/KavoDockDropReading.h"
#include "Platform/Clock.h"
#include "Platform/FilePromises.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Screens.h"
#include "Platform/Spaces.h"
#include "Platform/StatusBar.h"
#include "Platform/WindowList.h"
#include "Platform/WorkerPool.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/SuiteConditions.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"
#include "Shelf/MenuBarController.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonValue>
#include <QMimeData>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace FloatingCalculatorSelfTest {

namespace {

using Platform::ScreenPoint;
using Platform::ScreenRect;

const QString suiteName = QStringLiteral("kavoDockChecks");
const QString fixtureFolderName = QStringLiteral("DockFixtures");
const QString notesName = QStringLiteral("Meeting notes.txt");
const QString chartName = QStringLiteral("Chart.png");
constexpr double shadowMargin = 28;

// The pointer and the left button the dock reads while the suite's hooks are installed.
struct TestMouse {
    ScreenPoint pointer;
    bool buttonDown = false;
};

// What the three stretches of the suite share. The dock follows a drag by the pointer's moves
// and the button's release, as the window system reports them; with the pointer and button
// hooks in place the suite reports its own moves and release the same way.
struct DockRun {
    FloatingKavoDock& dock;
    KavoDockModel& model;
    ScreenRect screenFrame;
    std::shared_ptr<TestMouse> mouse = std::make_shared<TestMouse>();
    ScreenPoint far{};
    QString fixtures{};

    void movePointer(ScreenPoint to)
    {
        mouse->pointer = to;
        dock.trackDrag();
    }
    void press()
    {
        mouse->buttonDown = true;
        dock.dragStarted();
    }
    void release()
    {
        mouse->buttonDown = false;
        dock.trackDrag(false);
    }
};

ScreenRect inset(const ScreenRect& r, double by)
{
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

bool contains(const ScreenRect& outer, const ScreenRect& inner)
{
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() &&
           inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

bool panelShown(const FloatingKavoDock& dock)
{
    return dock.panel() && dock.panel()->isVisible();
}

// The drawn dock inside the panel's transparent shadow margin.
std::optional<ScreenRect> composition(const FloatingKavoDock& dock)
{
    if (!panelShown(dock))
        return std::nullopt;
    return inset(dock.panel()->frame(), shadowMargin);
}

// The main screen's visible frame below the menu bar. Where no tray takes the status items, the
// app's own bar window holds them along the top of the screen, which no desktop strut leaves
// out of the visible frame: it is taken off here as the menu bar is on a Mac.
ScreenRect belowMenuBar(ScreenRect visible)
{
    if (!Platform::installed().statusBar)
        return visible;
    for (const auto& item : Platform::statusBar().items()) {
        if (!item->isVisible())
            continue;
        const auto f = item->button().frame();
        if (f && f->maxY() >= visible.maxY() - 1 && f->minY() < visible.maxY() &&
            f->minY() > visible.minY() && f->maxX() > visible.minX() && f->minX() < visible.maxX())
            visible.height = f->minY() - visible.y;
    }
    return visible;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The chart fixture: a teal field with an orange oval, 1600 x 1000.
QByteArray chartPNG();

void stopForIsolation()
{
    Platform::process().writeStandardOutput(
        QStringLiteral("FLOATTEST ISOLATION FAILED \u2014 stopping\n").toUtf8());
    Platform::process().exit(90);
}

// The user's real data folder must stay shut to this run: refused by the sandbox (Landlock
// answers EACCES where a Mac answers EPERM) or simply not there, while isolation is enforced.
// An open that works, or fails in any other way, ends the whole run.
bool realDataFolderIsShut()
{
    const QString path =
        Platform::process().realHomeDirectory() + QStringLiteral("/.local/share/Tolvane");
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    const int error = errno;
    const QString name =
        QStringLiteral("the real Tolvane data folder is unreadable here (sandboxed)");
    if (fd >= 0) {
        ::close(fd);
        check(false, name, [&path] { return path; });
        stopForIsolation();
        return false;
    }
    const bool refused = error == EPERM || error == EACCES;
    if (!refused && error != ENOENT) {
        check(false, name, [&] { return path + QStringLiteral(": ") + qt_error_string(error); });
        stopForIsolation();
        return false;
    }
    check(PrototypeIsolation::isEnforced(), name,
          [] { return QStringLiteral("isolation not enforced"); });
    return true;
}

// The point far from the dock where every simulated drag starts: 60 pt above the bottom of the
// visible screen at its centre, unless the run's fixtures move it.
ScreenPoint farPoint(const ScreenRect& screen)
{
    if (const auto value = SuiteFixtures::value(suiteName, QStringLiteral("far point"))) {
        const QJsonArray xy = value->toArray();
        if (xy.size() == 2)
            return {xy[0].toDouble(), xy[1].toDouble()};
    }
    return {screen.midX(), screen.minY() + 60};
}

// False when the run is ending on an isolation failure.
bool gateAndDropTarget(DockRun& run)
{
    FloatingKavoDock& dock = run.dock;
    // Reset: every tool closed, the dock empty, gone and back at its default place.
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    run.model.clear();
    dock.dismiss();
    dock.resetPositionForTesting();
    FloatingTestFrames::removeAll(QStringLiteral("dock."));
    settle(500);
    check(!panelShown(dock) && !dock.isStatusItemShown() && dock.isIdle(),
          QStringLiteral("empty: no Kavo Dock, no menu bar icon, nothing running"));

    // The fixtures are written where a link in the store would lead: a folder or file of theirs
    // that resolves out of the isolated store ends the run before anything is written there.
    QDir().mkpath(run.fixtures);
    const QString store =
        PrototypeIsolation::canonical(AppStoreOverride::directory().value_or(QString()));
    QString outside;
    for (const QString& path :
         {run.fixtures, run.fixtures + u'/' + notesName, run.fixtures + u'/' + chartName})
        if (outside.isEmpty() &&
            !PrototypeIsolation::isInside(PrototypeIsolation::canonical(path), store))
            outside = path;
    check(outside.isEmpty(), QStringLiteral("Kavo Dock fixtures lives in the isolated store"),
          [&outside] { return outside; });
    if (!outside.isEmpty()) {
        stopForIsolation();
        return false;
    }
    writeFile(run.fixtures + u'/' + notesName, "Agenda\n1. Shelf\n2. Kavo Dock\n");
    writeFile(run.fixtures + u'/' + chartName, chartPNG());

    // A drag that starts far from the dock, comes near and moves away again.
    run.far = farPoint(run.screenFrame);
    run.mouse->pointer = run.far;
    const std::shared_ptr<TestMouse> mouse = run.mouse;
    KavoDockInput::install(std::make_shared<ScriptedKavoDockInput>(
        [mouse] { return mouse->pointer; }, [mouse] { return mouse->buttonDown; }));
    run.press();
    settle(400);
    check(panelShown(dock),
          QStringLiteral(
              "a drag starting anywhere (far from Kavo Dock) shows it at once as the drop target"));
    check(!dock.state().near(), QStringLiteral("not highlighted while the drag is far away"));
    if (const auto c = composition(dock)) {
        run.movePointer({c->minX() - 40, c->midY()});
        settle(300);
    }
    check(dock.state().near(), QStringLiteral("highlighted as the drag approaches"));
    run.movePointer(run.far);
    settle(300);
    check(!dock.state().near() && panelShown(dock),
          QStringLiteral(
              "stays visible throughout the drag, the highlight easing off as it moves away"));
    check(KavoDockDropReading::isSupportedDragType(QStringLiteral("text/uri-list")) &&
              KavoDockDropReading::isSupportedDragType(QStringLiteral("text/plain")) &&
              KavoDockDropReading::isSupportedDragType(QStringLiteral("image/png")),
          QStringLiteral("files, text and images count as supported drags"));
    const FloatingPanel* panel = dock.panel();
    check(panel && panel->level() == FloatingLayers::level(FloatingLayer::dragging) &&
              !panel->ignoresMouseEvents(),
          QStringLiteral("while dragging it sits above everything and takes the drop"), [panel] {
              return panel ? QStringLiteral("level %1 ignores mouse %2")
                                 .arg(panel->level())
                                 .arg(text(panel->ignoresMouseEvents()))
                           : QStringLiteral("no panel");
          });
    const auto empty = composition(dock);
    check(run.model.items().isEmpty() && empty && std::abs(empty->width - 200) < 1 &&
              std::abs(empty->height - 50) < 1,
          QStringLiteral("just the Drop Here capsule while it's empty"),
          [&empty] { return text(empty); });
    if (empty)
        check(contains(run.screenFrame, *empty) && run.screenFrame.maxY() - 30 < empty->maxY(),
              QStringLiteral("beneath the menu bar, on screen"), [&empty] { return text(empty); });
    const auto zone = dockFrame(QStringLiteral("dock.dropzone"));
    if (const auto c = composition(dock); zone && c) {
        check(std::abs(zone->width - (c->width + 44)) < 1.5 &&
                  std::abs(zone->height - (c->height + 44)) < 1.5,
              QStringLiteral("the drop zone reaches %1 pt beyond the capsule on every side (the "
                             "capsule itself unchanged)")
                  .arg(22),
              [&] { return text(zone) + QStringLiteral(" vs ") + text(c); });
        check(contains(dock.panel()->frame(), *zone),
              QStringLiteral("\u2026and stays within Kavo Dock's own window"));
    }
    shot(QStringLiteral("dock-drop-here"));
    // The user lets go over empty screen.
    run.release();
    settle(700);
    check(!panelShown(dock) && dock.isIdle(),
          QStringLiteral("a drag that ends without a drop: it goes again, nothing left running"));

    // The second drag, which the held items fill.
    run.press();
    settle(400);
    return true;
}

QByteArray chartPNG()
{
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(48, 176, 199));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 149, 0));
        painter.drawEllipse(QRectF(500, 250, 600, 500));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What a source that promises its files (X11's direct save) hands over: each fixture is
// promised by a source of ours over the real protocol and saved into a folder of the drop's
// own, then the received files go to the drop's reader on a queue off the main thread, the
// picture first. The kinds of the items it delivered, in order.
QList<KavoDockKind> promisedKinds(DockRun& run)
{
    QStringList received;
    for (const QString& name : {chartName, notesName}) {
        QFile fixture(run.fixtures + u'/' + name);
        if (!fixture.open(QIODevice::ReadOnly))
            return {};
        const auto source = Platform::filePromises().promiseForTesting(name, fixture.readAll());
        const QString folder = KavoDockPromises::makeFolder();
        Platform::FilePromises::Limits limits;
        limits.maximumBytes = KavoDockDropTarget::DropView::maximumDropBytes;
        limits.answerBound = std::chrono::seconds(5);
        if (folder.isEmpty() ||
            Platform::filePromises().receiveBeforeDropIsAnswered(folder, limits).outcome !=
                Platform::FilePromises::Received::Outcome::saved)
            return {};
        received += KavoDockPromises::receivedFiles(folder);
    }
    QList<KavoDockKind> kinds;
    QObject box;
    const KavoDockPromises::Reader reader = KavoDockPromises::promiseReader(
        &box,
        [&kinds](const QList<KavoDockItem>& items) {
            for (const KavoDockItem& item : items)
                kinds.append(item.kind);
        },
        KavoDockDropTarget::DropView::maximumDropBytes);
    static auto* queue = new Platform::WorkerPool({1, 1, std::chrono::milliseconds(30000)});
    queue->start([reader, received] {
        for (const QString& path : received)
            reader(path, false);
    });
    settle(600);
    return kinds;
}

QString kindsText(const QList<KavoDockKind>& kinds)
{
    QStringList names;
    for (const KavoDockKind kind : kinds)
        names.append(kind == KavoDockKind::file    ? QStringLiteral("file")
                     : kind == KavoDockKind::image ? QStringLiteral("image")
                                                   : QStringLiteral("text"));
    return u'[' + names.join(QStringLiteral(", ")) + u']';
}

// The dropped data, what the dock holds of it, its cards and previews, drag-out, removal and
// the capped, paged row.
void heldItems(DockRun& run)
{
    FloatingKavoDock& dock = run.dock;
    const QUrl notes = QUrl::fromLocalFile(run.fixtures + u'/' + notesName);
    const QUrl chart = QUrl::fromLocalFile(run.fixtures + u'/' + chartName);
    const QString venue = QStringLiteral("Call the venue about Friday");
    const QByteArray png = chartPNG();

    QMimeData files;
    files.setUrls({notes, chart});
    QMimeData image;
    image.setData(QStringLiteral("image/png"), png);
    QMimeData words;
    words.setText(venue);
    QMimeData selection;
    selection.setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi Selected words from a page}");
    selection.setText(QStringLiteral("Selected words from a page"));
    selection.setData(QStringLiteral("image/png"), png);

    const QList<KavoDockItem> fileItems = KavoDockDrops::items(files);
    const QList<KavoDockItem> imageItems = KavoDockDrops::items(image);
    const QList<KavoDockItem> textItems = KavoDockDrops::items(words);
    QList<KavoDockKind> fileKinds;
    QList<QUrl> fileURLs;
    for (const KavoDockItem& item : fileItems) {
        fileKinds.append(item.kind);
        fileURLs.append(item.fileURL.value_or(QUrl()));
    }
    check(fileKinds == QList{KavoDockKind::file, KavoDockKind::file} &&
              fileURLs == QList{notes, chart},
          QStringLiteral("dropped files are held by reference (two files)"));
    check(!imageItems.isEmpty() && imageItems.first().kind == KavoDockKind::image,
          QStringLiteral("a dropped image is held as an image"));
    check(!textItems.isEmpty() && textItems.first().kind == KavoDockKind::text,
          QStringLiteral("dropped text is held as text"));
    check(KavoDockDropReading::isTextSelection(selection) &&
              !KavoDockDropReading::isTextSelection(files) &&
              !KavoDockDropReading::isTextSelection(image),
          QStringLiteral("a dragged text selection is recognised as text even with a picture on "
                         "offer; files and images aren't"));
    check(KavoDockDropReading::canAccept(files) && KavoDockDropReading::canAccept(image) &&
              KavoDockDropReading::canAccept(words),
          QStringLiteral("the drop target accepts all three"));
    const QList<KavoDockKind> promised = promisedKinds(run);
    check(promised == QList{KavoDockKind::image, KavoDockKind::file},
          QStringLiteral("a promised image or file (Safari, Photos) is received off the main "
                         "thread without crashing"),
          [&promised] { return kindsText(promised); });

    const qint64 beforeAdd = ContentPreviewCache::thumbnailDecodes();
    dock.add(fileItems);
    dock.add(imageItems);
    dock.add(textItems);
    settle(800);
    // The drag ends over the far point, with the items already held.
    run.release();
    settle(800);

    const FloatingPanel* panel = dock.panel();
    check(panelShown(dock) && panel->level() == FloatingLayers::level(FloatingLayer::collections),
          QStringLiteral("with items it stays after the drag, back at the collections' level"));
    QList<ScreenRect> cards;
    for (int n = 0; n < run.model.count(); ++n)
        if (const auto frame = dockFrame(QStringLiteral("dock.card.%1").arg(n)))
            cards.append(*frame);
    check(cards.size() == 4, QStringLiteral("every item is a card beneath the capsule"),
          [&cards] { return QString::number(cards.size()); });
    bool ascending = true;
    QSet<double> bottoms;
    for (int n = 0; n < cards.size(); ++n) {
        if (n > 0 && cards[n].minX() < cards[n - 1].minX())
            ascending = false;
        bottoms.insert(cards[n].minY());
    }
    check(ascending && bottoms.size() == 1,
          QStringLiteral("in one horizontal row, in the order they arrived"));
    if (const auto capsule = dockFrame(QStringLiteral("dock.capsule")); capsule && !cards.isEmpty())
        check(cards.first().maxY() < capsule->minY(),
              QStringLiteral("the collection sits beneath the Drop Here capsule"));
    check(std::all_of(cards.begin(), cards.end(),
                      [](const ScreenRect& r) {
                          return std::abs(r.width - 118) < 1 && std::abs(r.height - 132) < 1;
                      }),
          QStringLiteral("comfortably sized previews (%1\u00d7%2)").arg(118).arg(132));
    check(dockFrame(QStringLiteral("dock.minimize")).has_value(),
          QStringLiteral("a Minimize control once it holds something"));
    check(ContentPreviewCache::thumbnailDecodes() - beforeAdd > 0,
          QStringLiteral("the image preview is a downsampled thumbnail"));
    shot(QStringLiteral("dock-items"));

    const qint64 beforeReshow = ContentPreviewCache::thumbnailDecodes();
    dock.dismiss();
    dock.show();
    settle(600);
    check(ContentPreviewCache::thumbnailDecodes() == beforeReshow,
          QStringLiteral("shown again: previews come from the cache (nothing decoded)"));

    // What each kind of card drags out.
    const QList<KavoDockItem> held = run.model.items();
    const auto writer = [](const KavoDockItem& item) { return KavoDockPasteboard::writer(item); };
    const auto firstOf = [&held](KavoDockKind kind) -> const KavoDockItem* {
        const auto found = std::find_if(held.begin(), held.end(),
                                        [kind](const KavoDockItem& i) { return i.kind == kind; });
        return found == held.end() ? nullptr : &*found;
    };
    const auto fileWriter = held.isEmpty() ? std::nullopt : writer(held.first());
    check(fileWriter && fileWriter->urls == QList{notes} && !fileWriter->text,
          QStringLiteral("a file drags out as the original file (copied, never moved)"));
    const KavoDockItem* imageItem = firstOf(KavoDockKind::image);
    const auto imageWriter = imageItem ? writer(*imageItem) : std::nullopt;
    if (!imageWriter || imageWriter->urls.size() != 1 || !imageWriter->urls.first().isLocalFile()) {
        check(false, QStringLiteral("an image drags out as a real image file"));
    } else {
        // The shipping app's own cache folder: the prototype writes only into its own.
        const QString path = imageWriter->urls.first().toLocalFile();
        const QString shipping = Platform::process().realHomeDirectory() +
                                 QStringLiteral("/.cache/com.varnoli.tolvane/");
        check(QFileInfo::exists(path) && !path.startsWith(shipping),
              QStringLiteral("an image drags out as a real image file (prototype's own cache)"),
              [&path] { return path; });
    }
    const KavoDockItem* textItem = firstOf(KavoDockKind::text);
    const auto textWriter = textItem ? writer(*textItem) : std::nullopt;
    check(textWriter && textWriter->text == venue, QStringLiteral("text drags out as text"));
    check(KavoDockDragExport::removesItemAfterDrag(true, false, false) &&
              !KavoDockDragExport::removesItemAfterDrag(false, false, false) &&
              !KavoDockDragExport::removesItemAfterDrag(true, true, false),
          QStringLiteral("a completed drag-out removes the item; a cancelled or Option drag "
                         "keeps it"));

    kavoDockSelectionChecks(held, {notes, chart});

    if (!held.isEmpty())
        dock.remove(held.first());
    settle(500);
    check(run.model.count() == 3 && QFileInfo::exists(notes.toLocalFile()),
          QStringLiteral("Remove takes it off Kavo Dock; the original file stays"));

    // More than the row can show.
    QList<KavoDockItem> snippets;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int n = 0; n < 26; ++n)
        snippets.append(KavoDockItem::fromText(QStringLiteral("Snippet %1").arg(n), now));
    dock.add(snippets);
    settle(1000);
    const auto forward = dockFrame(QStringLiteral("dock.chevron.forward"));
    check(forward.has_value(),
          QStringLiteral("more items than fit: the row scrolls, with chevrons"));
    const auto strip = dockFrame(QStringLiteral("dock.strip"));
    if (const auto c = composition(dock); c && strip && dock.root())
        check(contains(run.screenFrame, *c) && strip->width <= dock.root()->maxLength() + 1,
              QStringLiteral("still on screen, the row capped in length"), [&] {
                  return text(c) + QStringLiteral(" strip ") +
                         QString::number(strip->width, 'g', 12);
              });
    if (forward && dock.panel()) {
        clickAt(*dock.panel(), {forward->midX(), forward->midY()});
        settle(1000);
        check(CarouselDebug::first > 0, QStringLiteral("the forward chevron pages on"),
              [] { return QStringLiteral("first %1").arg(CarouselDebug::first); });
    }
    shot(QStringLiteral("dock-many"));
}

// A point on screen in the panel's content view (top left origin), for its hit regions.
QPointF inContent(const FloatingPanel& panel, ScreenPoint p)
{
    const ScreenRect f = panel.frame();
    return {p.x - f.x, f.maxY() - p.y};
}

QString rolesText(const QList<StatusItems::Role>& roles)
{
    QStringList names;
    for (const StatusItems::Role& role : roles)
        names.append(role.description());
    return QStringLiteral("[") + names.join(QStringLiteral(", ")) + u']';
}

// Clicks through, the menu-bar icon and its count, the status items' order, names and repair,
// a drag while minimized, reopening where it was left and going away when emptied.
void iconAndEmptying(DockRun& run)
{
    FloatingKavoDock& dock = run.dock;
    StatusItems& items = StatusItems::shared();
    using Role = StatusItems::Role;
    const auto capsule = dockFrame(QStringLiteral("dock.capsule"));
    const auto c = composition(dock);
    if (FloatingPanel* panel = dock.panel(); panel && panel->contentView() && capsule && c) {
        check(panel->regions().contains(inContent(*panel, {capsule->midX(), capsule->midY()})),
              QStringLiteral("the capsule takes clicks"));
        check(!panel->regions().contains(inContent(*panel, {c->minX() - 12, c->midY()})) &&
                  !panel->regions().contains(inContent(*panel, {c->minX() + 4, capsule->midY()})),
              QStringLiteral("transparent areas let clicks through"));
    }
    // Asked of the window system, which takes a moment after the map to settle it: on every
    // desktop by what the window manager keeps on the window, and above a full-screen window
    // that holds the focus by the server's own stacking (another program's, where one shows, and
    // a plain one put up for the check).
    const auto onEveryDesktop = [&dock] {
        return dock.panel() && Platform::spaces().isOnAllSpaces(dock.panel());
    };
    const auto overFullScreen = [&dock] {
        return dock.panel() ? Platform::windowList().standsAboveFullScreen(dock.panel())
                            : std::nullopt;
    };
    waitUntil(2000, onEveryDesktop);
    const bool everywhere = onEveryDesktop();
    std::optional<bool> measured = overFullScreen();
    QString over = QStringLiteral("another program's");
    if (auto probe = Platform::windowList().showFullScreenProbeForTesting()) {
        // Its own waits: the runner's would pause for as long as a full-screen window is active.
        const auto until = [](int milliseconds, const std::function<bool()>& condition) {
            const qint64 deadline = Platform::clock().monotonicMilliseconds() + milliseconds;
            while (!condition() && Platform::clock().monotonicMilliseconds() < deadline)
                CheckWaits::sleep(50);
            return condition();
        };
        const bool focused = until(3000, [&probe] { return probe->isActive(); });
        until(2000, [&overFullScreen] { return overFullScreen() == true; });
        if (const auto probed = overFullScreen())
            measured = measured.value_or(true) && *probed;
        over = focused ? QStringLiteral("a focused one") : QStringLiteral("an unfocused one");
        probe.reset();
        // In the window manager's keeping again, on every desktop, before the checks go on.
        until(3000, [&onEveryDesktop] {
            return !Platform::spaces().isFullScreenSpace() && onEveryDesktop();
        });
    }
    const QString measuredText = !measured   ? QStringLiteral("(none shows)")
                                 : *measured ? QStringLiteral("above")
                                             : QStringLiteral("not shown above it");
    Platform::log().info(
        QStringLiteral("kavodock"),
        QStringLiteral("self-check: over a full-screen window (%1): %2").arg(over, measuredText));
    check(everywhere && measured.value_or(true),
          QStringLiteral("on every Space, full-screen apps included"), [&] {
              return QStringLiteral("on every desktop %1, over a full-screen window (%2) %3")
                  .arg(everywhere ? QStringLiteral("yes") : QStringLiteral("no"), over,
                       measuredText);
          });
    const QList<QUuid> ids = dock.allIDs();
    const auto intact = [&] { return dock.allIDs() == ids; };
    if (const auto minimize = dockFrame(QStringLiteral("dock.minimize")); minimize && dock.panel())
        clickAt(*dock.panel(), {minimize->midX(), minimize->midY()});
    settle(600);
    check(!panelShown(dock) && dock.state().minimized() && dock.isStatusItemShown() && intact(),
          QStringLiteral("Minimize tucks it into a menu bar icon; nothing cleared"));
    Platform::StatusItem* icon = items.item(Role::kavoDock());
    const QString title = icon ? icon->button().title() : QStringLiteral("nil");
    check(icon && title.trimmed() == QString::number(ids.size()),
          QStringLiteral("the icon shows how many items it holds"), [&title] { return title; });
    check(dock.isIdle(), QStringLiteral("minimized: nothing running"));
    const Platform::StatusItem* navigation = items.item(Role::navigation());
    const Platform::StatusItem* reveal = MenuBarController::shared().revealItem();
    check((!navigation || navigation->isVisible()) && reveal && reveal->isVisible(),
          QStringLiteral("the two permanent icons are untouched"));
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(run.fixtures + u'/' + notesName)});
    check(icon && icon->button().acceptsDrop && icon->button().acceptsDrop(file),
          QStringLiteral("the icon itself accepts drops"));
    if (icon)
        icon->button().sendClick(Platform::MouseButton::left);
    settle(600);
    check(panelShown(dock) && !dock.state().minimized() && !dock.isStatusItemShown() && intact(),
          QStringLiteral("clicking the icon restores it, contents intact and in order"));

    const QList<Role> core{Role::navigation(), Role::shelf(), Role::hiddenDivider(),
                           Role::alwaysHiddenDivider(), Role::kavoDock()};
    const QList<Role> order = items.creationOrder();
    check(order.mid(0, 5) == core,
          QStringLiteral(
              "menu bar items are made in order: Tolvane, Shelf, its dividers, Kavo Dock's count"),
          [&order] { return rolesText(order); });
    const QStringList names{QStringLiteral("TolvaneNavigation"), QStringLiteral("TolvaneShelf"),
                            QStringLiteral("TolvaneShelfHidden"),
                            QStringLiteral("TolvaneShelfAlwaysHidden"),
                            QStringLiteral("TolvaneKavoDock")};
    bool named = true;
    for (int i = 0; i < core.size(); ++i) {
        const Platform::StatusItem* item = items.item(core[i]);
        named = named && item && item->autosaveName() == names[i];
    }
    check(named, QStringLiteral("\u2026each under its own stable name (no shifting \"Item-N\")"));
    Platform::StatusItem* countIcon = items.item(Role::kavoDock());
    check(countIcon && !items.isShown(Role::kavoDock()),
          QStringLiteral("restored: the count icon is hidden, not removed"));
    dock.minimize();
    settle(400);
    check(countIcon && items.item(Role::kavoDock()) == countIcon && items.isShown(Role::kavoDock()),
          QStringLiteral("minimized again: the same icon is shown (it keeps its place)"));
    if (countIcon)
        countIcon->setVisible(false);
    const QStringList report = items.verify();
    check(items.isShown(Role::kavoDock()) &&
              std::any_of(report.begin(), report.end(),
                          [](const QString& line) {
                              return line.contains(QStringLiteral("Kavo Dock icon")) &&
                                     line.contains(QStringLiteral("repaired"));
                          }),
          QStringLiteral("an icon hidden against Tolvane's intent is shown again, and logged"),
          [&report] { return report.join(QStringLiteral(" | ")); });
    if (Platform::StatusItem* nav = items.item(Role::navigation()))
        nav->setVisible(false);
    items.verify();
    check(items.isShown(Role::navigation()), QStringLiteral("\u2026the Tolvane icon too"));
    dock.restore();
    settle(400);
    check(!items.isShown(Role::kavoDock()),
          QStringLiteral("restored again: the count icon is hidden"));
    const QStringList quiet = items.verify();
    check(quiet.isEmpty(), QStringLiteral("with everything as intended, the check finds nothing"),
          [&items] { return items.verify().join(QStringLiteral(" | ")); });

    // A drag while minimized, ending without a drop.
    dock.minimize();
    settle(400);
    run.press();
    settle(500);
    check(panelShown(dock) &&
              dock.panel()->level() == FloatingLayers::level(FloatingLayer::dragging),
          QStringLiteral("a drag while minimized brings Kavo Dock up as the target"));
    run.release();
    settle(800);
    check(!panelShown(dock) && dock.state().minimized() && dock.isStatusItemShown() && intact(),
          QStringLiteral("nothing dropped: back to the menu bar icon, contents intact"));
    dock.restore();
    settle(400);

    // Moved by the user, it reopens where it was left.
    if (FloatingPanel* panel = dock.panel()) {
        ScreenRect moved = panel->frame();
        moved.x -= 300;
        moved.y -= 120;
        panel->setFrame(moved);
        settle(300);
        const auto before = dock.compositionFrame();
        dock.dismiss();
        dock.show();
        settle(500);
        const auto after = dock.compositionFrame();
        const double beforeX = before ? before->maxX() : 0;
        const double beforeY = before ? before->maxY() : 0;
        check(after && std::abs(after->maxX() - beforeX) < 1 &&
                  std::abs(after->maxY() - beforeY) < 1,
              QStringLiteral("moved by its capsule, it reopens where it was left"),
              [&] { return text(before) + QStringLiteral(" then ") + text(after); });
        dock.resetPositionForTesting();
        dock.dismiss();
        dock.show();
        settle(400);
    }
    dock.minimize();
    settle(300);
    run.model.clear();
    settle(600);
    check(!panelShown(dock) && !dock.isStatusItemShown() && !dock.state().minimized(),
          QStringLiteral("emptied while minimized: the icon goes"));
    dock.add({KavoDockItem::fromText(QStringLiteral("Call the venue about Friday"),
                                     QDateTime::currentDateTimeUtc())});
    dock.show();
    settle(500);
    if (KavoDockModel* model = dock.model())
        for (const KavoDockItem& item : model->items())
            model->remove(item);
    settle(600);
    check(!panelShown(dock) && dock.isIdle(),
          QStringLiteral("emptied: Kavo Dock goes by itself, nothing left running"));
    check(QFileInfo::exists(run.fixtures + u'/' + notesName) &&
              QFileInfo::exists(run.fixtures + u'/' + chartName),
          QStringLiteral("original files untouched throughout"));
}

} // namespace

void kavoDockChecks(const SelfCheckContext& context)
{
    FloatingKavoDock& dock = FloatingKavoDock::shared();
    KavoDockModel* model = context.kavoDock ? context.kavoDock : dock.model();
    const QList<Platform::Screens::Screen> screens = Platform::screens().screens();
    if (screens.isEmpty() || !model) {
        check(false, QStringLiteral("Kavo Dock checks need a screen and the dock's model"));
        return;
    }
    if (!realDataFolderIsShut())
        return;
    const auto store = AppStoreOverride::directory();
    if (!store) {
        check(false, QStringLiteral("Kavo Dock checks need the scratch store"));
        return;
    }
    DockRun run{dock, *model, belowMenuBar(screens.first().visibleFrame)};
    run.fixtures = QDir(*store).filePath(fixtureFolderName);
    if (!gateAndDropTarget(run))
        return;
    heldItems(run);
    iconAndEmptying(run);

    // Nothing of the run's hooks outlives it.
    KavoDockInput::install(nullptr);
    run.release();
    waitUntil(2000, [&dock] { return dock.isIdle(); });
    run.model.clear();
    dock.dismiss();
}

} // namespace FloatingCalculatorSelfTest
