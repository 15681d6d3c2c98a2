#include "KavoDock/DraggableTile.h"
#include "SelfCheck/FakeDraggingInfo.h"
#include "SelfCheck/PromiseDrop.h"
#include "Support/SimPlatform.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::unique_ptr<QMimeData> fileData(const QString& path)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(path)});
    return data;
}

// A window with the drop host 50 pt in from its left edge; the host is 200 wide, the share
// zone left of its x 100 and the dock zone right of it.
class FakeDragTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        window.resize(300, 100);
        host = new QWidget(&window);
        host->setGeometry(50, 0, 200, 100);
        view = PanelDropTarget{
            [](double x) { return x < 100 ? DropZone::share : DropZone::dock; },
            [this](std::optional<DropZone> zone) { zones.append(zone); },
            [this](DropZone zone, const QList<KavoDockItem>& items) {
                drops.append({zone, items});
            }}.attach(host);
    }
    void TearDown() override
    {
        DragTileRegistry::dragInProgress = false;
        SimPlatformTest::TearDown();
    }
    QWidget window;
    QWidget* host = nullptr;
    KavoDockDropTarget::DropView* view = nullptr;
    QList<std::optional<DropZone>> zones;
    QList<std::pair<DropZone, QList<KavoDockItem>>> drops;
};

TEST_F(FakeDragTest, DropsLandInTheZoneUnderTheWindowLocation)
{
    struct Case {
        double windowX;
        DropZone zone;
    };
    const Case cases[] = {{70, DropZone::share},
                          {149, DropZone::share},
                          {151, DropZone::dock},
                          {240, DropZone::dock}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowX);
        zones.clear();
        drops.clear();
        FakeDraggingInfo drag(fileData(QStringLiteral("/tmp/dropped-on-share.txt")),
                              QPointF(c.windowX, 20));
        EXPECT_TRUE(drag.draggingEntered(*host));
        EXPECT_TRUE(drag.draggingUpdated(*host));
        ASSERT_FALSE(zones.isEmpty());
        EXPECT_EQ(zones.last(), c.zone);
        EXPECT_TRUE(drag.performDragOperation(*host));
        ASSERT_EQ(drops.size(), 1);
        EXPECT_EQ(drops[0].first, c.zone);
        ASSERT_EQ(drops[0].second.size(), 1);
        EXPECT_TRUE(DockDropFixtures::isDroppedFile(drops[0].second[0]));
        // The drop ends the targeting: the zone is forgotten.
        EXPECT_EQ(zones.last(), std::nullopt);
    }
}

TEST_F(FakeDragTest, ContentTheDockCannotHoldIsRefusedAndNothingIsDropped)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("application/x-unknown"), "x");
    FakeDraggingInfo drag(std::move(data), QPointF(200, 20));
    EXPECT_FALSE(drag.draggingEntered(*host));
    EXPECT_FALSE(drag.draggingUpdated(*host));
    EXPECT_FALSE(drag.performDragOperation(*host));
    EXPECT_TRUE(drops.isEmpty());
}

TEST_F(FakeDragTest, LeavingForgetsTheZone)
{
    FakeDraggingInfo drag(fileData(QStringLiteral("/tmp/a.txt")), QPointF(200, 20));
    ASSERT_TRUE(drag.draggingEntered(*host));
    drag.draggingExited(*host);
    ASSERT_FALSE(zones.isEmpty());
    EXPECT_EQ(zones.last(), std::nullopt);
    EXPECT_TRUE(drops.isEmpty());
}

TEST_F(FakeDragTest, WhatTheDestinationSetsReadsBack)
{
    FakeDraggingInfo drag(nullptr, QPointF(3, 4));
    EXPECT_EQ(drag.numberOfValidItemsForDrop, 1);
    EXPECT_EQ(drag.draggingSourceOperationMask(), Qt::DropActions(Qt::CopyAction));
    EXPECT_EQ(drag.draggedImageLocation(), drag.draggingLocation());
    EXPECT_EQ(drag.draggingSource(), nullptr);
    drag.numberOfValidItemsForDrop = 3;
    drag.draggingFormation = FakeDraggingInfo::Formation::stack;
    drag.animatesToDestination = true;
    EXPECT_EQ(drag.numberOfValidItemsForDrop, 3);
    EXPECT_EQ(drag.draggingFormation, FakeDraggingInfo::Formation::stack);
    EXPECT_TRUE(drag.animatesToDestination);
    int seen = 0;
    drag.enumerateDraggingItems([&](const QMimeData&, int) { ++seen; });
    EXPECT_EQ(seen, 0);
}

class DockDropFixturesTest : public SimPlatformTest {};

TEST_F(DockDropFixturesTest, FindsTheFirstZonedDropViewInTreeOrder)
{
    const auto zoned = [](QWidget* host) {
        return PanelDropTarget{[](double) { return DropZone::dock; }, {}, {}}.attach(host);
    };
    const auto plain = [](QWidget* host) { return KavoDockDropTarget{}.attach(host); };

    QWidget root;
    auto* first = new QWidget(&root);
    auto* deep = new QWidget(first);
    auto* second = new QWidget(&root);
    plain(first);
    KavoDockDropTarget::DropView* inDeep = zoned(deep);
    zoned(second);
    // A zoned view deep in the first child's tree comes before the second child's.
    EXPECT_EQ(DockDropFixtures::find(&root), inDeep);
    // The view's own drop view comes before its children's.
    KavoDockDropTarget::DropView* own = zoned(&root);
    EXPECT_EQ(DockDropFixtures::find(&root), own);

    QWidget onlyPlain;
    plain(new QWidget(&onlyPlain));
    plain(&onlyPlain);
    EXPECT_EQ(DockDropFixtures::find(&onlyPlain), nullptr);
    EXPECT_EQ(DockDropFixtures::find(nullptr), nullptr);
}

TEST(DockDropFixtures, ItemTestsCompareExactly)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Case {
        std::optional<QString> path;
        bool matches;
    };
    const Case cases[] = {{QStringLiteral("/x/dropped-on-share.txt"), true},
                          {QStringLiteral("/x/Dropped-on-share.txt"), false},
                          {QStringLiteral("/x/dropped-on-share.txt.bak"), false},
                          {std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.value_or(QStringLiteral("(no file)")).toStdString());
        KavoDockItem item = KavoDockItem::fromText(QStringLiteral("dropped-on-share.txt"), now);
        if (c.path)
            item.fileURL = QUrl::fromLocalFile(*c.path);
        EXPECT_EQ(DockDropFixtures::isDroppedFile(item), c.matches);
    }
    KavoShareRecord record;
    record.id = QUuid::createUuid();
    EXPECT_FALSE(DockDropFixtures::isSharedText(record));
    record.text = QStringLiteral("call the printer");
    EXPECT_FALSE(DockDropFixtures::isSharedText(record));
    record.text = QStringLiteral("Call the printer");
    EXPECT_TRUE(DockDropFixtures::isSharedText(record));
    EXPECT_TRUE(DockDropFixtures::hasID(record.id)(record));
    EXPECT_FALSE(DockDropFixtures::hasID(QUuid::createUuid())(record));
}

// Mime data whose URL list answers only after `delayMs` of the event loop turning, as the
// Kavo Share drag does while its copy runs.
class LateData final : public QMimeData {
public:
    LateData(QList<QUrl> urls, int delayMs) : urls_(std::move(urls)), delayMs_(delayMs) {}
    mutable int asked = 0;
    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }
    bool hasFormat(const QString& type) const override
    {
        return type == QStringLiteral("text/uri-list");
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        if (type != QStringLiteral("text/uri-list"))
            return {};
        ++asked;
        if (delayMs_ > 0) {
            QEventLoop loop;
            QTimer::singleShot(delayMs_, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QVariantList list;
        for (const QUrl& url : urls_)
            list.append(url);
        return list;
    }

private:
    QList<QUrl> urls_;
    int delayMs_;
};

class PromiseDropTest : public SimPlatformTest {};

TEST_F(PromiseDropTest, DeliversTheLateFileOrSaysWhyNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("budget.numbers"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("budget");
    }
    const QString destination = dir.filePath(QStringLiteral("out.numbers"));
    const QUrl sourceURL = QUrl::fromLocalFile(source);
    struct Case {
        const char* name;
        QList<QUrl> urls;
        int delayMs;
        int timeoutMs;
        QString destination;
        bool existingDestination;
        std::optional<bool> expected;
        int asked;
    };
    const Case cases[] = {
        {"answers late, within the limit", {sourceURL}, 150, 20000, destination, false, true, 1},
        {"replaces a file already there", {sourceURL}, 0, 20000, destination, true, true, 1},
        {"answers after the limit", {sourceURL}, 600, 50, destination, false, std::nullopt, 1},
        {"offers no local file",
         {QUrl(QStringLiteral("https://example.invalid/x"))},
         0,
         20000,
         destination,
         false,
         false,
         1},
        {"offers a file that is gone",
         {QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone")))},
         0,
         20000,
         destination,
         false,
         false,
         1},
        {"destination folder missing",
         {sourceURL},
         0,
         20000,
         dir.filePath(QStringLiteral("missing/out")),
         false,
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(destination);
        if (c.existingDestination) {
            QFile f(destination);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("an older, longer file");
        }
        LateData data(c.urls, c.delayMs);
        EXPECT_EQ(PromiseDrop::deliver(&data, c.destination, c.timeoutMs), c.expected);
        EXPECT_EQ(data.asked, c.asked);
        if (c.expected == true) {
            QFile f(c.destination);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("budget"));
        } else if (c.expected == std::nullopt) {
            // An answer after the limit writes nothing.
            EXPECT_FALSE(QFile::exists(c.destination));
        }
    }
    EXPECT_EQ(PromiseDrop::deliver(nullptr, destination, 20000), false);
}

TEST(PromiseDrop, OnlyTheFirstOfManyAnswersIsHeard)
{
    std::atomic<int> calls{0};
    std::atomic<int> heard{-1};
    PromiseDrop::Once once([&](std::optional<bool> value) {
        ++calls;
        heard = value ? int(*value) : 2;
    });
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            while (!go)
                std::this_thread::yield();
            once.resume(i % 3 == 0 ? std::optional<bool>() : std::optional<bool>(i % 2 == 0));
        });
    go = true;
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(once.isDone());
    const int first = heard;
    once.resume(true);
    once.resume(std::nullopt);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(heard, first);
}

} // namespace
