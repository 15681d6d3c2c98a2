// The Kavo Share suite: the real share model, the real floating dock and its real drop view,
// with two computers played by one shared scratch folder: the app's own store is pointed at
// it, and a second store on the same folder is "the other Mac". Drops onto the share zone
// (one completing after the drag has ended), what arrives on the other computer, the panel's
// geometry at rest and while a drag widens it, drags out through the promised file (kept,
// taken, taken twice) and Remove. Whatever the suite changes is put back on every way out.

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/CheckWaits.h"
#include "FileKit/AtomicFile.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockDropTarget.h"
#include "KavoDock/KavoDockInput.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoDock/KavoSharePromise.h"
#include "KavoDockKit/KavoDockItem.h"
#include "KavoDockKit/KavoShareRecord.h"
#include "KavoDockKit/KavoShareStore.h"
#include "Platform/Appearance.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Screens.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FakeDraggingInfo.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/PromiseDrop.h"
#include "SelfCheck/Snapshot.h"
#include "SelfCheck/Suites/CheckUtilities.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace kavoShare {
namespace {

using DropView = KavoDockDropTarget::DropView;
using DockDropFixtures::dropView;

const QString suiteName = QStringLiteral("kavoShareChecks");
const QString budgetName = QStringLiteral("Budget 2027.numbers");
const QString heldText = QStringLiteral("Held on this computer");
const QString keptText = QStringLiteral("Kept on this computer");
constexpr double compositionInset = FloatingKavoDock::margin;
const QString stalledName =
    QStringLiteral("no drop's promise stalled (each finished within 5 seconds, as on a real drop)");

// The text shared beside the budget file; a run's fixture may replace it, so an e2e case can
// prove that the other computer's check looks at what arrived.
QString sharedText()
{
    const auto value = SuiteFixtures::value(suiteName, QStringLiteral("shared text"));
    return value && value->isString() ? value->toString() : DockDropFixtures::sharedText;
}

QByteArray budgetBytes()
{
    QByteArray bytes(120000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i % 249);
    return bytes;
}

bool holds(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

void writeAtomically(const QString& path, const QByteArray& bytes)
{
    FileKit::replace(path, bytes);
}

QDateTime now()
{
    return Platform::clock().now();
}

bool lists(const QList<KavoShareRecord>& records, const QUuid& id)
{
    return std::any_of(records.begin(), records.end(), DockDropFixtures::hasID(id));
}

std::optional<KavoShareRecord> firstOfKind(const QList<KavoShareRecord>& records, KavoDockKind kind)
{
    for (const KavoShareRecord& record : records)
        if (record.kind == kind)
            return record;
    return std::nullopt;
}

QStringList names(const QList<KavoShareRecord>& records)
{
    QStringList result;
    for (const KavoShareRecord& record : records)
        result.append(record.name);
    return result;
}

std::optional<QRectF> recorded(const QString& id)
{
    return FloatingTestFrames::frame(id);
}

// The visible frame of the screen under the middle of the panel (else the main screen).
Platform::ScreenRect visibleFrameOf(const FloatingPanel* panel)
{
    if (!panel || !Platform::installed().screens)
        return {};
    const Platform::ScreenRect frame = panel->frame();
    const Platform::ScreenPoint centre{frame.midX(), frame.midY()};
    const auto screens = Platform::screens().screens();
    for (const auto& screen : screens)
        if (screen.frame.contains(centre))
            return screen.visibleFrame;
    return screens.isEmpty() ? Platform::ScreenRect{} : screens.first().visibleFrame;
}

// A drag that the dock hears from the (overridden) pointer and button: the button is held
// while the box says so.
struct MouseHeld {
    bool down = true;
};

// Puts back what the suite changed, on every way out: the hooks, the dock's contents and
// panel, the look, the model's folder and its running.
class Run {
public:
    Run(KavoShareModel& model, FloatingKavoDock& dock) : model_(&model), dock_(dock) {}
    ~Run()
    {
        // A simulated drag still held ends here, before the real button takes over again.
        if (dock_.isTrackingDrag())
            dock_.trackDrag(false);
        KavoDockInput::install(nullptr);
        if (changedLook)
            Snapshot::setLook(Platform::Appearance::Override::none);
        if (dock_.model())
            dock_.model()->clear();
        dock_.dismiss();
        if (model_)
            model_->stop();
        KavoShareRoot::install(nullptr);
    }

    // A new simulated drag: the button held, the pointer far from the panel.
    std::shared_ptr<MouseHeld> press()
    {
        auto box = std::make_shared<MouseHeld>();
        KavoDockInput::install(std::make_shared<ScriptedKavoDockInput>(
            DockDropFixtures::farPointer, [box] { return box->down; }));
        return box;
    }

    bool changedLook = false;

private:
    QPointer<KavoShareModel> model_;
    FloatingKavoDock& dock_;
};

} // namespace
} // namespace kavoShare

void kavoShareChecks(const SelfCheckContext&)
{
    using namespace kavoShare;
    const auto directory = AppStoreOverride::directory();
    FloatingKavoDock& dock = FloatingKavoDock::shared();
    KavoShareModel* shareModel = dock.share();
    KavoDockModel* dockModel = dock.model();
    if (!directory || !shareModel || !dockModel) {
        check(false, QStringLiteral("Kavo Share checks need the scratch store and the dock"), [&] {
            return directory ? QStringLiteral("the dock has no models")
                             : QStringLiteral("no scratch store");
        });
        return;
    }
    const QDir store(QDir::cleanPath(*directory));
    KavoShareModel& model = *shareModel;

    // 1. The shared folder, empty, as both computers' store.
    const QString cloud = store.filePath(QStringLiteral("KavoShareCloud"));
    QDir(cloud).removeRecursively();
    QDir().mkpath(cloud);
    KavoShareRoot::install(std::make_shared<FixedKavoShareRoot>(cloud));
    const KavoShareStore otherMac([cloud]() -> std::optional<QString> { return cloud; });
    Run run(model, dock);
    model.start();
    settle(600);

    // 2. At rest.
    dockModel->add(KavoDockItem::fromText(heldText, now()));
    dock.show();
    settle(600);
    DropView* const atRest = dropView();
    check(dock.panel() && atRest && !dock.shareColumnFrame(),
          QStringLiteral("Kavo Share empty: at rest only Kavo Dock, with the panel's drop area"));

    // 3. A drag begins.
    auto box = run.press();
    dock.dragStarted();
    waitUntil(3000, [&] { return dock.shareColumnFrame().has_value(); });
    DropView* const dragging = dropView();
    check(dragging && atRest && dragging == atRest,
          QStringLiteral("a drag brings Kavo Share in; the same drop area was there before the "
                         "drag began"));
    const std::optional<QRectF> dockCapsule = recorded(QStringLiteral("dock.capsule"));
    const bool canDrop = dragging && dock.shareColumnFrame() && dockCapsule;
    if (!canDrop) {
        check(false, QStringLiteral("the drop area, Kavo Share's half and Kavo Dock's capsule "
                                    "while dragging"));
    } else {
        const QRectF share = *dock.shareColumnFrame();
        check(dragging->zoneAt && dragging->zoneAt(share.center().x()) == DropZone::share,
              QStringLiteral("a drop over Kavo Share goes to Kavo Share"));
        const double dockX = dockCapsule->center().x();
        check(dragging->zoneAt && dragging->zoneAt(dockX) == DropZone::dock,
              QStringLiteral("a drop over Kavo Dock goes to Kavo Dock"), [&] {
                  return QStringLiteral("dock x ") + CheckUtilities::decimal(dockX) +
                         QStringLiteral(", share half ") + CheckText::frame(share);
              });
    }

    // 4. A drop on the empty share that completes after the drag has ended.
    if (!canDrop) {
        box->down = false;
        dock.trackDrag();
    } else {
        const QString fixture = store.filePath(DockDropFixtures::droppedFileName);
        writeAtomically(fixture, QByteArrayLiteral("Dropped on Kavo Share"));
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl::fromLocalFile(fixture)});
        FakeDraggingInfo info(std::move(data), QPointF(dock.shareColumnFrame()->center().x(), 20));
        QWidget* host = dragging->host();
        if (host && info.draggingEntered(*host))
            info.draggingUpdated(*host);
        box->down = false;
        dock.trackDrag();
        waitUntil(3000, [&] { return !dock.shareColumnFrame().has_value(); });
        const bool performed = host && info.performDragOperation(*host);
        if (host)
            info.draggingExited(*host);
        const auto dropped = [&]() -> std::optional<QUuid> {
            for (const KavoShareRecord& record : model.items())
                if (record.name == DockDropFixtures::droppedFileName)
                    return record.id;
            return std::nullopt;
        };
        for (int i = 0; i < 20 && !dropped(); ++i) {
            settle(300);
            model.refresh();
        }
        const bool inDock = std::any_of(dockModel->items().begin(), dockModel->items().end(),
                                        DockDropFixtures::isDroppedFile);
        check(performed && dropped() && !inDock,
              QStringLiteral("dropped on an empty Kavo Share — after the drag has ended and it "
                             "has hidden again — it lands in Kavo Share, not Kavo Dock"),
              [&] {
                  QStringList held;
                  for (const KavoDockItem& item : dockModel->items())
                      held.append(item.displayName());
                  return QStringLiteral("share: ") + CheckText::quotedList(names(model.items())) +
                         QStringLiteral(" dock: ") + CheckText::quotedList(held);
              });
        if (const auto found = dropped())
            model.remove({*found});
        box->down = false;
        dock.trackDrag();
    }

    // 5.
    settle(500);
    KavoDockInput::install(nullptr);
    dockModel->clear();
    dock.dismiss();
    settle(300);

    // 6. Sharing a file and a text.
    const QString fixtures = store.filePath(QStringLiteral("ShareFixtures"));
    QDir().mkpath(fixtures);
    const QString budget = QDir(fixtures).filePath(budgetName);
    const QByteArray bytes = budgetBytes();
    writeAtomically(budget, bytes);
    model.add({KavoDockItem::file(QUrl::fromLocalFile(budget), now()),
               KavoDockItem::fromText(sharedText(), now())});
    for (int i = 0; i < 20 && model.items().size() < 2; ++i) {
        settle(300);
        model.refresh();
    }
    const QList<KavoShareRecord> arrived = otherMac.list();
    check(model.items().size() == 2, QStringLiteral("two dropped items appear in Kavo Share"),
          [&] { return CheckText::quotedList(names(model.items())); });
    const bool named = std::any_of(arrived.begin(), arrived.end(),
                                   [](const KavoShareRecord& r) { return r.name == budgetName; });
    const bool texted = std::any_of(arrived.begin(), arrived.end(), DockDropFixtures::isSharedText);
    check(named && texted, QStringLiteral("…and on the other Mac, under the original name"));
    const auto arrivedFile = firstOfKind(arrived, KavoDockKind::file);
    const QString sharedCopy =
        cloud + QStringLiteral("/Items/") +
        (arrivedFile ? KavoShareRecord::idString(arrivedFile->id) : QStringLiteral("-")) + u'/' +
        budgetName;
    check(holds(sharedCopy, bytes),
          QStringLiteral("the shared copy is the whole file, byte for byte"));
    check(holds(budget, bytes), QStringLiteral("the original file is untouched"));

    // 7. At rest with a full share.
    dock.show();
    settle(800);
    const bool dockEmpty = dockModel->count() == 0;
    const auto shareAtRest = recorded(QStringLiteral("share.capsule"));
    const auto dockAtRest = recorded(QStringLiteral("dock.capsule"));
    check(shareAtRest && dockAtRest.has_value() == !dockEmpty,
          QStringLiteral("the panel shows Kavo Share, and Kavo Dock only when it holds something"),
          [&] {
              return QStringLiteral("dock empty: ") +
                     (dockEmpty ? QStringLiteral("true") : QStringLiteral("false"));
          });
    if (shareAtRest && dockAtRest)
        check(shareAtRest->right() <= dockAtRest->left(),
              QStringLiteral("Kavo Share sits to the left of Kavo Dock"), [&] {
                  return CheckUtilities::rectForm(*shareAtRest) + u' ' +
                         CheckUtilities::rectForm(*dockAtRest);
              });
    const auto restFrame = dock.compositionFrame();
    const double restRight = restFrame ? restFrame->maxX() : 0;

    // 8. While a drag widens the panel.
    box = run.press();
    dock.dragStarted();
    settle(800);
    const FloatingPanel* panel = dock.panel();
    const Platform::ScreenRect wide = dock.compositionFrame().value_or(Platform::ScreenRect{});
    const Platform::ScreenRect visible = visibleFrameOf(panel);
    const auto shareDragging = recorded(QStringLiteral("share.capsule"));
    const auto dockDragging = recorded(QStringLiteral("dock.capsule"));
    check(shareDragging && dockDragging,
          QStringLiteral("during a drag both Kavo Share and Kavo Dock are there"));
    check(wide.maxX() <= visible.maxX() + 0.5 && wide.x >= visible.x - 0.5,
          QStringLiteral("…and the wider panel stays on screen"), [&] {
              return CheckUtilities::rectForm(wide) + QStringLiteral(" in ") +
                     CheckUtilities::rectForm(visible);
          });
    check(std::abs(wide.maxX() - restRight) < 1,
          QStringLiteral("…its right edge where it was at rest"), [&] {
              return CheckUtilities::decimal(wide.maxX()) + QStringLiteral(" vs ") +
                     CheckUtilities::decimal(restRight);
          });
    if (panel && dockDragging) {
        const double width = panel->frame().width;
        check(dockDragging->right() <= width - compositionInset + 0.5,
              QStringLiteral("…with Kavo Dock's capsule inside it, not cut off"), [&] {
                  return CheckUtilities::rectForm(*dockDragging) + QStringLiteral(" in ") +
                         CheckUtilities::decimal(width);
              });
    }
    box->down = false;
    dock.trackDrag();
    settle(600);
    KavoDockInput::install(nullptr);
    dock.show();
    settle(500);

    // 9. Pictures of both halves, light and dark, for an outside capture tool.
    if (Platform::process().hasArgument(QStringLiteral("--share-pictures"))) {
        dockModel->add(KavoDockItem::fromText(keptText, now()));
        run.changedLook = true;
        for (const bool dark : {false, true}) {
            Snapshot::setLook(dark ? Platform::Appearance::Override::dark
                                   : Platform::Appearance::Override::light);
            settle(1000);
            const FloatingPanel* shown = dock.panel();
            Platform::process().writeStandardOutput(
                QStringLiteral("SHARECAPTURE %1 %2\n")
                    .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                    .arg(shown ? quint64(shown->winId()) : 0)
                    .toUtf8());
            settle(1500);
        }
        Snapshot::setLook(Platform::Appearance::Override::none);
        run.changedLook = false;
        dockModel->clear();
    }

    // 10. Dragging the file out again.
    const auto underDrag = firstOfKind(model.items(), KavoDockKind::file);
    if (!underDrag)
        return;
    const KavoShareRecord record = *underDrag;
    bool stalled = false;
    // A promise is the drag's data as the dock offers it; the receiver asks it for the file.
    const auto fulfil = [&](const std::optional<DockPasteboardWriter>& writer,
                            const QString& destination) {
        if (!writer)
            return false;
        const KavoShareDragData data({*writer});
        const std::optional<bool> answer =
            PromiseDrop::deliver(&data, destination, KavoShareModel::deliveryWaitMilliseconds);
        if (!answer)
            stalled = true;
        settle(300);
        return answer.value_or(false);
    };
    // Only a file that is promised, not handed over as it is, counts.
    const auto promise = [&] {
        std::optional<DockPasteboardWriter> writer = model.pasteboardWriter(record);
        if (writer && !writer->promisedFile)
            writer.reset();
        return writer;
    };
    KavoShareRecord uploading = record;
    uploading.uploaded = false;
    check(!model.pasteboardWriter(uploading),
          QStringLiteral("an item still uploading can't be dragged out"));
    check(promise().has_value(),
          QStringLiteral("a ready file goes out as a promise (downloaded as it's dropped)"));

    const QDir drops(store.filePath(QStringLiteral("ShareDrops")));
    QDir().mkpath(drops.path());
    stalled = false;

    const QString kept = drops.filePath(QStringLiteral("kept.numbers"));
    auto writer = promise();
    model.dragEnded({record}, false);
    check(fulfil(writer, kept), QStringLiteral("an Option-drag delivers the file"));
    check(holds(kept, bytes) && lists(otherMac.list(), record.id),
          QStringLiteral("…and keeps it in Kavo Share on every Mac"));

    const QString taken = drops.filePath(QStringLiteral("taken.numbers"));
    writer = promise();
    model.dragEnded({record}, true);
    settle(300);
    check(lists(otherMac.list(), record.id),
          QStringLiteral("nothing is removed before the file has arrived"));
    check(fulfil(writer, taken), QStringLiteral("a drag-out delivers the file"));
    for (int i = 0; i < 10 && lists(otherMac.list(), record.id); ++i)
        settle(200);
    check(holds(taken, bytes) && !lists(otherMac.list(), record.id),
          QStringLiteral("…then it's gone from Kavo Share on every Mac"));
    check(holds(budget, bytes), QStringLiteral("the original file is still untouched"));

    const QString late = drops.filePath(QStringLiteral("late.numbers"));
    writer = promise();
    model.dragEnded({record}, true);
    check(!fulfil(writer, late),
          QStringLiteral("a second take of an item already taken fails cleanly"));
    check(!QFileInfo::exists(late), QStringLiteral("…leaving no partial file"));
    check(model.message() && model.message()->contains(QStringLiteral("already taken")),
          QStringLiteral("…saying it was taken on another Mac"),
          [&] { return model.message().value_or(QStringLiteral("-")); });
    check(!stalled, stalledName);

    // 11. Texts and Remove.
    const auto text = firstOfKind(model.items(), KavoDockKind::text);
    if (!text)
        return;
    model.dragEnded({*text}, false);
    settle(400);
    check(lists(otherMac.list(), text->id),
          QStringLiteral("a cancelled or Option-held text drag keeps it"));
    model.remove({text->id});
    settle(500);
    check(otherMac.list().isEmpty(), QStringLiteral("Remove takes it off every Mac"));
    // 12. The wind-up is `run`'s.
}

} // namespace FloatingCalculatorSelfTest
