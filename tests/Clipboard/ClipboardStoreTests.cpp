#include "ClipboardFixture.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST_F(ClipboardTest, ARelaunchKeepsAllSevenAttributes)
{
    QUuid pinnedId;
    {
        auto store = ClipboardStore::open(storePath());
        ASSERT_EQ(store->openOutcome(), ClipboardStore::OpenOutcome::opened);
        auto text = ClipItem::makeText(QString::fromUtf8("héllo"));
        auto image = ClipItem::makeImage(QByteArray("\x89PNG\0data", 9));
        later(1);
        auto rich = ClipItem::makeRichText("{\\rtf1 hi}", "hi");
        rich->setStarred(true);
        pinnedId = rich->uuid();
        store->insert({text, image, rich});
        text->setCreatedAt(sim.clock->nowValue.addSecs(5).addMSecs(125));
    }
    auto store = ClipboardStore::open(storePath());
    const auto& items = store->items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->kind(), ClipKind::text);
    EXPECT_EQ(items[0]->text(), QString::fromUtf8("héllo"));
    EXPECT_EQ(items[0]->storedBytes(), 6);
    EXPECT_EQ(items[0]->createdAt(), sim.clock->nowValue.addSecs(5).addMSecs(125));
    EXPECT_FALSE(items[0]->imageData());
    EXPECT_EQ(items[1]->kind(), ClipKind::richText);
    EXPECT_TRUE(items[1]->isStarred());
    EXPECT_EQ(items[1]->uuid(), pinnedId);
    EXPECT_EQ(items[1]->richTextData(), QByteArray("{\\rtf1 hi}"));
    EXPECT_EQ(items[1]->text(), "hi");
    EXPECT_EQ(items[2]->kind(), ClipKind::image);
    EXPECT_EQ(items[2]->imageData(), QByteArray("\x89PNG\0data", 9));
    EXPECT_FALSE(items[2]->richTextData());
    EXPECT_EQ(store->itemWithUuid(pinnedId), items[1]);
}

TEST_F(ClipboardTest, DamagedStoresAreMovedAsideInTurnAndTheModelKeepsWorking)
{
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        writeFile(storePath(), QByteArray(8192, 'x'));
        writeFile(storePath() + "-wal", "junk wal");
        auto model = makeModel();
        EXPECT_EQ(model->container().openOutcome(), ClipboardStore::OpenOutcome::replacedDamaged);
        const QString aside = storePath() + QStringLiteral(".damaged-%1").arg(n);
        EXPECT_EQ(model->container().damagedPath(), aside);
        EXPECT_TRUE(QFileInfo::exists(aside));
        EXPECT_TRUE(QFileInfo::exists(aside + "-wal"));
        copyText("after the damage");
        model->monitor().poll();
        ASSERT_EQ(model->items().size(), 1);
        EXPECT_TRUE(model->container().isPersistent());
    }
    EXPECT_EQ(sim.log->messages("clipboard.store").size(), 2);
}

TEST_F(ClipboardTest, AReadOnlyOrNewerStoreIsLeftAloneAndTheHistoryRunsInMemory)
{
    {
        auto store = ClipboardStore::open(storePath());
        store->insert(ClipItem::makeText("kept"));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(storePath()).constData(), 0444), 0);
    if (::geteuid() != 0) {
        auto model = makeModel();
        EXPECT_EQ(model->container().openOutcome(), ClipboardStore::OpenOutcome::inMemory);
        copyText("new");
        model->monitor().poll();
        EXPECT_EQ(model->items().size(), 1);
        EXPECT_FALSE(QFileInfo::exists(storePath() + ".damaged-1"));
    }
    ::chmod(QFile::encodeName(storePath()).constData(), 0644);
    {
        auto db = Platform::Sqlite::Database::open(storePath(),
                                                   Platform::Sqlite::Database::Mode::readWrite);
        ASSERT_TRUE(db);
        db->setUserVersion(2);
    }
    auto newer = ClipboardStore::open(storePath());
    EXPECT_EQ(newer->openOutcome(), ClipboardStore::OpenOutcome::inMemory);
    EXPECT_FALSE(QFileInfo::exists(storePath() + ".damaged-1"));
    EXPECT_TRUE(QFileInfo::exists(storePath()));
}

TEST_F(ClipboardTest, BumpAndClearAreOnDiskAtOnce)
{
    auto model = makeModel();
    copyText("one");
    model->monitor().poll();
    later(10);
    copyText("two");
    model->monitor().poll();
    later(10);
    copyText("one");
    model->monitor().poll(); // a new record: a local repeat of an older one is not merged
    later(10);
    copyText("one");
    model->monitor().poll(); // the newest again: a bump
    model->items().last()->setStarred(true);
    {
        auto reopened = ClipboardStore::open(storePath());
        ASSERT_EQ(reopened->items().size(), 3);
        EXPECT_EQ(reopened->items()[0]->text(), "one");
        EXPECT_EQ(reopened->items()[0]->createdAt(), sim.clock->nowValue);
    }
    model->clearHistory();
    auto reopened = ClipboardStore::open(storePath());
    ASSERT_EQ(reopened->items().size(), 1);
    EXPECT_TRUE(reopened->items()[0]->isStarred());
}
