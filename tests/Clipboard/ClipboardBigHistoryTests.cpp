#include "ClipboardFixture.h"

#include "Clipboard/FloatingClipboardState.h"
#include "Clipboard/FloatingClipboardView.h"
#include "Support/FileSizeLimit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A history bigger than what opening reads itself, so that most rows come later.
constexpr int bigHistory = ClipboardStore::firstRows + 2 * ClipboardStore::batchRows + 17;

QList<ClipboardStoredItem> describe(const QList<ClipItemPtr>& items)
{
    QList<ClipboardStoredItem> result;
    for (const auto& item : items)
        result.append({item->uuid(), item->storedBytes(), item->isStarred(), item->createdAt()});
    return result;
}

QList<QUuid> ids(const QList<ClipItemPtr>& items)
{
    QList<QUuid> result;
    for (const auto& item : items)
        result << item->uuid();
    return result;
}

class ClipboardBigHistoryTest : public ClipboardTest {
protected:
    void SetUp() override
    {
        ClipboardTest::SetUp();
        base = sim.clock->nowValue.addDays(-400);
        // The one-time clean-up reads the whole history; it ran long ago for such a user.
        defaults().setBool(ClipboardModel::purgedSelfTestJunkKey, true);
    }

    // `count` records one minute apart, oldest first, every tenth stamped as the one before it
    // (the later row then counts as the newer), every third pinned unless `pinAll`; with
    // `foreign`, also one row of a kind never written by us. Gives the records' ids newest first.
    QList<QUuid> seed(int count, bool pinAll = true, bool foreign = false)
    {
        QList<ClipItemPtr> rows;
        QDateTime at = base;
        for (int i = 0; i < count; ++i) {
            auto item = ClipItem::makeText(QStringLiteral("Copied line %1").arg(i));
            if (i % 10 != 0)
                at = at.addSecs(60);
            item->setCreatedAt(at);
            item->setStarred(pinAll || i % 3 == 0);
            rows << item;
        }
        {
            auto store = ClipboardStore::open(storePath());
            store->insert(rows);
        }
        auto database = Platform::Sqlite::Database::open(
            storePath(), Platform::Sqlite::Database::Mode::readWrite);
        EXPECT_TRUE(database);
        if (database && foreign)
            database->execute(QStringLiteral(
                "INSERT INTO clip_items (kind, text, is_starred, created_at, uuid, stored_bytes)"
                " SELECT 'sticker', 'x', 1, created_at, uuid, 1 FROM clip_items WHERE id = 500"));
        QList<QUuid> newestFirst;
        for (auto it = rows.crbegin(); it != rows.crend(); ++it)
            newestFirst << (*it)->uuid();
        return newestFirst;
    }

    // Starts reading the rows not in memory and runs the event loop until every row is in.
    static void settle(ClipboardStore& store)
    {
        store.readRest();
        const QDeadlineTimer deadline(10'000);
        while (!store.isRead() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(store.isRead());
    }

    QDateTime base;
};

TEST_F(ClipboardBigHistoryTest, OpeningShowsTheNewestAtOnceCountsEveryRowAndReadsTheRestInOrder)
{
    const QList<QUuid> expected = seed(bigHistory);
    auto store = ClipboardStore::open(storePath());
    EXPECT_FALSE(store->isRead());
    EXPECT_EQ(store->count(), bigHistory);
    EXPECT_EQ(ids(store->newest(5)), expected.mid(0, 5));
    EXPECT_FALSE(store->isRead()) << "the newest rows need no wait for the older ones";

    // Taken in as the batches arrive, and all at once when someone needs every record.
    for (const bool wait : {false, true}) {
        SCOPED_TRACE(wait);
        auto opened = ClipboardStore::open(storePath());
        if (!wait)
            settle(*opened);
        EXPECT_EQ(ids(opened->items()), expected);
        EXPECT_TRUE(opened->isRead());
        EXPECT_EQ(opened->count(), bigHistory);
    }
}

TEST_F(ClipboardBigHistoryTest, ChangesMadeWhileOlderRowsAreReadAreKeptOnceAndInOrder)
{
    seed(bigHistory, true, true);
    auto store = ClipboardStore::open(storePath());
    ASSERT_FALSE(store->isRead());
    // An import keeps the date it had on the other device: older than any row read so far.
    auto imported = ClipItem::makeText(QStringLiteral("from another device"));
    imported->setCreatedAt(base.addSecs(-3600));
    store->insert(imported);
    const ClipItemPtr bumped = store->newest(3).at(1);
    bumped->setCreatedAt(sim.clock->nowValue);
    const ClipItemPtr deleted = store->newest(3).at(2);
    store->remove(deleted);

    settle(*store);
    EXPECT_EQ(store->count(), bigHistory) << "the row of a kind never written by us is left out";
    const QList<ClipItemPtr>& items = store->items();
    ASSERT_EQ(items.size(), bigHistory);
    EXPECT_EQ(items.first(), bumped);
    EXPECT_EQ(items.last(), imported);
    const QList<QUuid> held = ids(items);
    EXPECT_EQ(QSet<QUuid>(held.begin(), held.end()).size(), bigHistory);
    EXPECT_FALSE(held.contains(deleted->uuid()));
    for (qsizetype i = 1; i < items.size(); ++i)
        ASSERT_GE(items[i - 1]->createdAt(), items[i]->createdAt()) << i;

    // And so it is in the file.
    auto reopened = ClipboardStore::open(storePath());
    EXPECT_EQ(ids(reopened->items()), ids(items));
}

TEST_F(ClipboardBigHistoryTest, TheFileRemovesTheSameCopiesAsThePolicy)
{
    struct Row {
        int age; // minutes before the newest
        bool pinned;
        int bytes;
    };
    struct Case {
        const char* name;
        std::vector<Row> rows; // in the order they were inserted
        qint64 countLimit;
        qint64 totalLimit;
        bool enforce;
        std::vector<int> removed; // rows, oldest first
    };
    const std::vector<Case> cases = {
        {"within the limits", {{3, false, 5}, {2, false, 5}, {1, true, 5}}, 10, 1000, true, {}},
        {"the oldest beyond the count, whatever the insert order",
         {{1, false, 5}, {4, false, 5}, {2, false, 5}, {3, false, 5}},
         2,
         1000,
         false,
         {1, 3}},
        {"pinned neither go nor count",
         {{9, true, 5}, {8, false, 5}, {7, true, 5}, {6, false, 5}, {5, false, 5}, {4, true, 5}},
         2,
         1000,
         true,
         {1}},
        {"of equal stamps the earlier insert goes first",
         {{2, false, 5}, {2, false, 5}, {2, false, 5}, {1, false, 5}},
         2,
         1000,
         false,
         {0, 1}},
        {"the total, from the oldest, until it fits",
         {{4, false, 40}, {3, false, 40}, {2, true, 30}, {1, false, 20}},
         10,
         70,
         true,
         {0, 1}},
        {"a total of exactly the limit stays",
         {{3, false, 40}, {2, false, 30}, {1, false, 30}},
         10,
         60,
         true,
         {0}},
        {"the total waits for its approval",
         {{4, false, 40}, {3, false, 40}, {2, true, 30}, {1, false, 20}},
         10,
         70,
         false,
         {}},
        {"pinned alone over the total take every unpinned one",
         {{3, false, 5}, {2, true, 90}, {1, false, 5}},
         10,
         50,
         true,
         {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(storePath());
        QFile::remove(storePath() + "-wal");
        QFile::remove(storePath() + "-shm");
        auto store = ClipboardStore::open(storePath());
        QList<QUuid> rowIds;
        for (const Row& row : c.rows) {
            auto item = ClipItem::makeText(QString(row.bytes, u'x'));
            item->setCreatedAt(base.addSecs(-60 * row.age));
            item->setStarred(row.pinned);
            rowIds << item->uuid();
            store->insert(item);
        }
        const auto inFile = store->planInFile(c.countLimit, c.totalLimit, c.enforce);
        ASSERT_TRUE(inFile);
        EXPECT_EQ(*inFile, ClipboardStoragePolicy::plan(describe(store->items()), c.countLimit,
                                                        c.totalLimit, c.enforce));
        QList<QUuid> removed;
        for (const int row : c.removed)
            removed << rowIds.at(row);
        EXPECT_EQ(inFile->remove, removed);

        // The approval's figures from one pass agree with the separate questions.
        const auto storage = store->storageInFile(c.countLimit, c.totalLimit);
        ASSERT_TRUE(storage);
        EXPECT_EQ(storage->countOnly, store->planInFile(c.countLimit, c.totalLimit, false));
        EXPECT_EQ(storage->enforced, store->planInFile(c.countLimit, c.totalLimit, true));
        qint64 bytes = 0;
        for (const auto& item : store->items())
            bytes += item->storedBytes();
        EXPECT_EQ(storage->bytes, bytes);
    }
}

TEST_F(ClipboardBigHistoryTest, TheFilesSumsFollowEveryChangeWhoeverWritesIt)
{
    seed(40, false, true);
    auto plansAgree = [&](const char* when) {
        SCOPED_TRACE(when);
        auto store = ClipboardStore::open(storePath());
        for (const qint64 countLimit : {qint64(1), qint64(5), qint64(1000)}) {
            for (const qint64 totalLimit : {qint64(100), qint64(1'000'000)}) {
                const auto inFile = store->planInFile(countLimit, totalLimit, true);
                ASSERT_TRUE(inFile);
                EXPECT_EQ(*inFile, ClipboardStoragePolicy::plan(describe(store->items()),
                                                                countLimit, totalLimit, true));
            }
        }
        qint64 bytes = 0;
        for (const auto& item : store->items())
            bytes += item->storedBytes();
        EXPECT_EQ(store->bytesInFile(), bytes);
    };
    plansAgree("as seeded");
    {
        auto store = ClipboardStore::open(storePath());
        const auto items = store->items();
        items.at(0)->setStarred(!items.at(0)->isStarred());
        items.at(1)->setStarred(!items.at(1)->isStarred());
        items.at(5)->setCreatedAt(sim.clock->nowValue);
        store->remove(QList<ClipItemPtr>{items.at(2), items.at(3)});
        store->insert(ClipItem::makeText(QString(70, u'n')));
    }
    plansAgree("after pins, a bump, removals and an insert");
    {
        // Another program (an older build) writes the file directly.
        auto database = Platform::Sqlite::Database::open(
            storePath(), Platform::Sqlite::Database::Mode::readWrite);
        ASSERT_TRUE(database);
        for (const char* sql :
             {"UPDATE clip_items SET is_starred = 1 - is_starred WHERE id % 4 = 0",
              "UPDATE clip_items SET stored_bytes = stored_bytes + 3 WHERE id % 5 = 0",
              "DELETE FROM clip_items WHERE id % 7 = 0",
              "INSERT INTO clip_items (kind, text, is_starred, created_at, uuid, stored_bytes)"
              " VALUES ('sticker', 'y', 0, 1, '6f1a7c64-0d3e-4b4e-9a57-3a2f2c1b0009', 50)",
              "UPDATE clip_items SET kind = 'text' WHERE kind = 'sticker' AND id % 2 = 0"})
            ASSERT_FALSE(database->execute(QString::fromLatin1(sql))) << sql;
    }
    plansAgree("after another program's changes");
}

TEST_F(ClipboardBigHistoryTest, AModelOnAnUnreadHistoryPrunesAsBeforeAndCountsEveryRecord)
{
    defaults().setInteger(ClipboardModel::historyLimitKey, 10);
    // Every third record unpinned: far more than ten of them, most not read at start.
    seed(bigHistory, false);
    auto all = ClipboardStore::open(storePath());
    QList<QUuid> keptUnpinned;
    qsizetype pinned = 0;
    for (const auto& item : all->items()) {
        if (item->isStarred())
            ++pinned;
        else if (keptUnpinned.size() < 10)
            keptUnpinned << item->uuid();
    }
    all.reset();

    auto model = makeModel();
    EXPECT_EQ(model->count(), pinned + 10);
    QList<QUuid> unpinned;
    for (const auto& item : model->items()) {
        if (!item->isStarred())
            unpinned << item->uuid();
    }
    EXPECT_EQ(unpinned, keptUnpinned);
    EXPECT_EQ(model->items().size(), pinned + 10);

    // Within its limits, a history is not read whole to be pruned or counted.
    model.reset();
    auto again = makeModel();
    EXPECT_FALSE(again->container().isRead());
    EXPECT_EQ(again->count(), pinned + 10);
    EXPECT_TRUE(again->storageActivation().isActive());
}

TEST_F(ClipboardBigHistoryTest, ASearchFindsACopyNotReadYet)
{
    seed(bigHistory);
    auto model = makeModel();
    ASSERT_FALSE(model->container().isRead());
    const auto found = FloatingClipboardView::filtered(model->items(), KavoListCategory::all,
                                                       QStringLiteral("Copied line 7"));
    QStringList texts;
    for (const auto& item : found)
        texts << item->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Copied line 7"))) << "the oldest copy";
    int expected = 0;
    for (int i = 0; i < bigHistory; ++i)
        expected += QString::number(i).startsWith(u'7') ? 1 : 0;
    EXPECT_EQ(found.size(), expected);
}

TEST_F(ClipboardBigHistoryTest, ACopyRepeatingARecordNotReadYetBumpsItWithoutReadingTheRest)
{
    const QList<QUuid> seeded = seed(bigHistory);
    auto model = makeModel();
    ASSERT_FALSE(model->container().isRead());
    ASSERT_FALSE(model->container().newest(1).isEmpty());
    const QString newestText = model->container().newest(1).first()->text();

    struct Case {
        const char* name;
        QString text;
        bool remote;
        std::optional<QUuid> bumped; // none: a new record
    };
    const Case cases[] = {
        {"the newest again", newestText, false, seeded.first()},
        // The oldest record, far past what opening read; only a copy from another device is
        // looked for in the whole history.
        {"an old one from another device", QStringLiteral("Copied line 3"), true,
         seeded.at(bigHistory - 4)},
        {"an old one copied here", QStringLiteral("Copied line 5"), false, std::nullopt},
        {"a new text from another device", QStringLiteral("never copied"), true, std::nullopt},
    };
    qsizetype count = model->count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        later(5);
        model->recordClip(ClipPayload::text(c.text), c.remote);
        const ClipItemPtr newest = model->container().newest(1).first();
        EXPECT_EQ(newest->text(), c.text);
        EXPECT_EQ(newest->createdAt(), sim.clock->nowValue);
        if (c.bumped) {
            EXPECT_EQ(newest->uuid(), *c.bumped);
        } else {
            ++count;
        }
        EXPECT_EQ(model->count(), count);
        EXPECT_FALSE(model->container().isRead()) << "a copy reads no more than it needs";
    }

    // The whole history and the file agree: each record once, newest first.
    const auto whole = ids(model->items());
    EXPECT_EQ(whole.size(), count);
    EXPECT_EQ(QSet<QUuid>(whole.begin(), whole.end()).size(), count);
    model.reset();
    auto reopened = ClipboardStore::open(storePath());
    EXPECT_EQ(ids(reopened->items()), whole);
    reopened.reset();

    // While the rest is on its way (the window asked for it), a repeat is one all the same.
    auto reading = makeModel();
    reading->container().readRest();
    later(5);
    reading->recordClip(ClipPayload::text(QStringLiteral("Copied line 4")), true);
    EXPECT_EQ(reading->count(), count);
    EXPECT_EQ(reading->container().newest(1).first()->uuid(), seeded.at(bigHistory - 5));
}

TEST_F(ClipboardBigHistoryTest, ACopyAtTheExactLimitRemovesTheOldestRecordNotReadYet)
{
    defaults().setInteger(ClipboardModel::historyLimitKey, 10);
    // Every third record unpinned; the ten kept are spread over rows opening does not read.
    seed(bigHistory, false);
    QList<QUuid> unpinned;
    qsizetype held = 0;
    {
        auto model = makeModel();
        for (const auto& item : model->items()) {
            if (!item->isStarred())
                unpinned << item->uuid();
        }
        held = model->count();
    }
    ASSERT_EQ(unpinned.size(), 10);

    auto model = makeModel();
    ASSERT_FALSE(model->container().isRead());
    later(5);
    model->recordClip(ClipPayload::text(QStringLiteral("one over the limit")), false);
    EXPECT_EQ(model->count(), held) << "the oldest unpinned one went";
    EXPECT_FALSE(model->container().isRead());
    QList<QUuid> now;
    for (const auto& item : model->items()) {
        if (!item->isStarred())
            now << item->uuid();
    }
    ASSERT_EQ(now.size(), 10);
    EXPECT_EQ(now.mid(1), unpinned.mid(0, 9));
    EXPECT_FALSE(now.contains(unpinned.last()));
    model.reset();
    EXPECT_EQ(ClipboardStore::open(storePath())->items().size(), held);
}

TEST_F(ClipboardBigHistoryTest, CopiesOnAFullDiskWithTheRestUnreadAreKeptAndLoseNothing)
{
    const QList<QUuid> seeded = seed(bigHistory);
    auto model = makeModel();
    model->monitor().stop();
    ASSERT_FALSE(model->container().isRead());
    {
        const qint64 now = std::max(QFileInfo(storePath()).size(),
                                    QFileInfo(storePath() + QStringLiteral("-wal")).size());
        FileSizeLimit full(rlim_t(now + 4096));
        later(1);
        model->recordClip(ClipPayload::text(QStringLiteral("kept ") + QString(700'000, u'k')),
                          false);
        later(1);
        model->recordClip(ClipPayload::text(QStringLiteral("Copied line 3")), true);
        EXPECT_TRUE(model->container().hasUnsavedChanges());
        // While changes wait, the file is not the history: a plan or a publication asks the
        // records in memory, which are then all of them.
        EXPECT_EQ(model->count(), bigHistory + 1);
        EXPECT_EQ(model->items().size(), bigHistory + 1);
    }
    ASSERT_TRUE(model->container().retryUnsaved());
    model.reset();
    auto reopened = ClipboardStore::open(storePath());
    const auto items = reopened->items();
    ASSERT_EQ(items.size(), bigHistory + 1);
    EXPECT_EQ(items.at(0)->uuid(), seeded.at(bigHistory - 4)) << "the bumped old record";
    EXPECT_TRUE(items.at(1)->text().startsWith(QStringLiteral("kept ")));
}

} // namespace

TEST_F(ClipboardBigHistoryTest, TheWindowShowsTheNewestAtOnceAndTheRestFollows)
{
    seed(bigHistory);
    {
        // A picture among the old ones: a kind of its own in the counts.
        auto store = ClipboardStore::open(storePath());
        auto picture = ClipItem::makeGif(QByteArray("GIF89a tiny", 11));
        picture->setCreatedAt(base.addSecs(-7200));
        store->insert(picture);
    }
    auto model = makeModel();
    FloatingClipboardState state;
    ASSERT_FALSE(model->container().isRead());
    FloatingClipboardView view(*model, state, {});
    view.show();
    view.refreshNow();
    // The cards start from the newest records in memory; the counts and the footer already
    // tell the whole history.
    EXPECT_FALSE(view.shown().isEmpty());
    EXPECT_LT(view.shown().size(), bigHistory);
    EXPECT_EQ(view.shown().first()->text(), QStringLiteral("Copied line %1").arg(bigHistory - 1));
    const auto counts = view.capsules()->counts();
    EXPECT_EQ(counts.value(KavoListCategory::all), bigHistory + 1);
    EXPECT_EQ(counts.value(FloatingClipboardView::category(ClipKind::gif)), 1);
    EXPECT_EQ(view.footerLabel()->text(),
              QString::fromUtf8("%1 items · keeps 50").arg(bigHistory + 1));

    settle(model->container());
    view.refreshNow();
    EXPECT_EQ(view.shown().size(), bigHistory + 1) << "the rest followed";
    EXPECT_EQ(view.capsules()->counts(), counts);

    // A search over a history not read yet waits for all of it.
    auto again = makeModel();
    FloatingClipboardView searched(*again, state, {});
    state.setSearch(QStringLiteral("Copied line 7"));
    searched.show();
    searched.refreshNow();
    EXPECT_TRUE(again->container().isRead());
    EXPECT_EQ(searched.shown().last()->text(), QStringLiteral("Copied line 7"));
}

TEST_F(ClipboardBigHistoryTest, AFileWithoutTheDateIndexGetsItAndKeepsItsFormat)
{
    using Platform::Sqlite::Database;
    using Platform::Sqlite::Statement;
    {
        // As an earlier build left it: the table alone. Rows 2 and 3 share a stamp.
        auto database = Database::open(storePath(), Database::Mode::readWriteCreate);
        ASSERT_TRUE(database);
        ASSERT_FALSE(database->execute(QStringLiteral(
            "CREATE TABLE clip_items (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, text TEXT NOT "
            "NULL, image_data BLOB, rich_text_data BLOB, is_starred INTEGER NOT NULL, created_at "
            "REAL NOT NULL, uuid TEXT NOT NULL, stored_bytes INTEGER NOT NULL)")));
        ASSERT_FALSE(database->setUserVersion(ClipboardStore::schemaVersion));
        ASSERT_FALSE(database->execute(QStringLiteral(
            "INSERT INTO clip_items (kind, text, is_starred, created_at, uuid, stored_bytes) "
            "VALUES ('text', 'one', 1, 100, '6f1a7c64-0d3e-4b4e-9a57-3a2f2c1b0001', 3),"
            " ('text', 'two', 1, 300, '6f1a7c64-0d3e-4b4e-9a57-3a2f2c1b0002', 3),"
            " ('text', 'three', 1, 300, '6f1a7c64-0d3e-4b4e-9a57-3a2f2c1b0003', 5),"
            " ('text', 'four', 1, 200, '6f1a7c64-0d3e-4b4e-9a57-3a2f2c1b0004', 4)")));
    }
    {
        auto store = ClipboardStore::open(storePath());
        QStringList texts;
        for (const auto& item : store->items())
            texts << item->text();
        EXPECT_EQ(texts, (QStringList{"three", "two", "four", "one"}));
    }

    auto database = Database::open(storePath(), Database::Mode::readOnly);
    ASSERT_TRUE(database);
    EXPECT_EQ(database->userVersion(), ClipboardStore::schemaVersion)
        << "a build that knows no index still opens the file";
    auto plan = [&](const QString& where) {
        auto explain = database->prepare(
            QStringLiteral("EXPLAIN QUERY PLAN SELECT id, text FROM clip_items ") + where);
        QString details;
        while (explain && explain->step() == Statement::Step::row)
            details += explain->text(3) + QLatin1Char('\n');
        return details;
    };
    // The newest page, a later page and the retention walk from the oldest: none sorts the table.
    for (const QString& where :
         {QStringLiteral("ORDER BY created_at DESC, id DESC LIMIT 300"),
          QStringLiteral("WHERE created_at < 5 OR (created_at = 5 AND id < 9)"
                         " ORDER BY created_at DESC, id DESC LIMIT 300"),
          QStringLiteral("WHERE is_starred = 0 ORDER BY created_at ASC, id ASC")}) {
        SCOPED_TRACE(where.toStdString());
        const QString details = plan(where);
        EXPECT_TRUE(details.contains(QStringLiteral("clip_items_by_date")))
            << details.toStdString();
        EXPECT_FALSE(details.contains(QStringLiteral("TEMP B-TREE"))) << details.toStdString();
    }
}
