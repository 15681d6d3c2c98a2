#include "KavoListFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using KavoListStoreTest = KavoListTest;

TEST_F(KavoListStoreTest, ARelaunchKeepsEveryFieldAndDuplicateIds)
{
    const QString path = storePath();
    QDir().mkpath(dataDir());
    TextReplacement rich =
        TextReplacement::text(QStringLiteral("sig"), QStringLiteral("Regards"), sim.clock->now());
    rich.name = QStringLiteral("  Signature ");
    rich.richTextData = QByteArray("{\\rtf1\\b Regards}");
    TextReplacement gif = TextReplacement::image(QStringLiteral("g"), QByteArray("GIF89a\0\1", 8),
                                                 KavoListTypes::gif, sim.clock->now().addSecs(3));
    gif.updatedAt = gif.createdAt.addMSecs(250);
    TextReplacement twin = rich;
    twin.phrase = QStringLiteral("same id, other row");
    {
        auto opened = KavoListStore::open(path);
        ASSERT_EQ(opened->openOutcome(), KavoListStore::OpenOutcome::opened);
        QList<TextReplacement> items{rich, gif, twin};
        opened->insert(items);
        TextReplacement edited = items[1];
        edited.imageType.reset();
        ASSERT_TRUE(opened->update(edited));
        gif.imageType.reset();
    }
    auto reopened = KavoListStore::open(path);
    ASSERT_EQ(reopened->items().size(), 3);
    const QList<TextReplacement> expected{rich, gif, twin};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(reopened->items()[i].sameContent(expected[i]));
    }
    EXPECT_EQ(reopened->items()[0].id, reopened->items()[2].id);
    reopened->removeAll(rich.id);
    EXPECT_EQ(KavoListStore::open(path)->items().size(), 1);
}

TEST_F(KavoListStoreTest, ADamagedFileIsMovedAsideWithItsCompanions)
{
    QDir().mkpath(dataDir());
    const QString path = storePath();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile file(path + QLatin1String(suffix));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
    }
    auto store = KavoListStore::open(path);
    EXPECT_EQ(store->openOutcome(), KavoListStore::OpenOutcome::replacedDamaged);
    EXPECT_EQ(store->damagedPath(), path + QStringLiteral(".damaged-1"));
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".damaged-1")));
    EXPECT_TRUE(store->isPersistent());
    store->insert(
        TextReplacement::text(QStringLiteral("a"), QStringLiteral("b"), sim.clock->now()));
    EXPECT_EQ(KavoListStore::open(path)->items().size(), 1);
}

TEST_F(KavoListStoreTest, AFileItCannotWriteIsLeftUntouchedAndStillShown)
{
    QDir().mkpath(dataDir());
    const QString path = storePath();
    const struct {
        const char* what;
        std::function<bool()> spoil;
    } cases[] = {
        {"written by a newer version",
         [&] {
             auto database = Platform::Sqlite::Database::open(
                 path, Platform::Sqlite::Database::Mode::readWrite);
             return database && !database->setUserVersion(KavoListStore::schemaVersion + 1);
         }},
        {"read-only",
         [&] {
             // Root writes read-only files anyway; there the newer schema stands for it.
             return ::geteuid() != 0 && ::chmod(QFile::encodeName(path).constData(), 0444) == 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        {
            auto store = KavoListStore::open(path);
            store->insert(
                TextReplacement::text(QStringLiteral("a"), QStringLiteral("b"), sim.clock->now()));
        }
        if (!c.spoil())
            continue;
        const auto contents = [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        };
        const QByteArray before = contents();
        auto store = KavoListStore::open(path);
        EXPECT_EQ(store->openOutcome(), KavoListStore::OpenOutcome::inMemory);
        EXPECT_EQ(store->items().size(), 1) << "its items are still there to paste";
        store->insert(
            TextReplacement::text(QStringLiteral("c"), QStringLiteral("d"), sim.clock->now()));
        EXPECT_EQ(store->items().size(), 2);
        EXPECT_EQ(contents(), before);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".damaged-1")));
    }
}

TEST_F(KavoListStoreTest, AChangeTheFileRefusesStaysUnsavedIsRetriedAndIsSaidOnce)
{
    const QString path = storePath();
    QDir().mkpath(dataDir());
    enum class Change { edit, removal, insert };
    struct Case {
        const char* name;
        bool full;
        Change change;
        bool retried = true; // else the store's end (quit) writes it
    };
    const Case cases[] = {
        {"an edit on a full disk", true, Change::edit},
        {"an edit while another program holds the file", false, Change::edit},
        {"a removal while another program holds the file", false, Change::removal},
        {"a new snippet on a full disk", true, Change::insert},
        {"a new snippet while another program holds the file", false, Change::insert},
        {"a new snippet on a full disk, room again before quit", true, Change::insert, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        sim.log->entries.clear();
        const bool removal = c.change == Change::removal;
        const bool insert = c.change == Change::insert;
        TextReplacement kept =
            TextReplacement::text(QStringLiteral("k"), QStringLiteral("kept"), sim.clock->now());
        {
            auto opened = KavoListStore::open(path);
            kept = opened->insert(kept);
            QList<bool> failures;
            QObject::connect(opened.get(), &KavoListStore::writeFailed,
                             [&](bool full) { failures << full; });
            std::optional<Platform::Sqlite::Database> holder;
            if (c.full) {
                opened->limitPagesForTesting(1);
            } else {
                holder = Platform::Sqlite::Database::open(
                    path, Platform::Sqlite::Database::Mode::readWrite);
                ASSERT_TRUE(holder);
                ASSERT_FALSE(holder->execute(QStringLiteral("BEGIN IMMEDIATE")));
            }
            TextReplacement edited = kept;
            edited.phrase = QString(200'000, u'e');
            TextReplacement added;
            if (insert) {
                opened->remove({kept.storeRow}); // room enough for a removal
                added = opened->insert(TextReplacement::text(
                    QStringLiteral("n"), QString(200'000, u'e'), sim.clock->now()));
                EXPECT_LT(added.storeRow, 0);
                // An edit of the waiting snippet is what lands.
                added.name = QStringLiteral("Renamed");
                opened->update(added);
            }
            for (int attempt = 0; attempt < 2 && !insert; ++attempt) {
                if (removal)
                    opened->remove({kept.storeRow});
                else
                    opened->update(edited);
            }
            EXPECT_TRUE(opened->hasUnsavedChanges());
            EXPECT_EQ(opened->unsavedItems(), removal ? 0 : 1);
            EXPECT_EQ(opened->isWaitingForRoom(), c.full);
            // Tried again a second later, as every store's failed save is.
            EXPECT_TRUE(opened->retryTimer().isSet());
            EXPECT_EQ(opened->retryTimer().waitMilliseconds(), 1'000);
            ASSERT_FALSE(failures.isEmpty());
            EXPECT_EQ(failures.first(), c.full);
            // What the user sees in this run is the change.
            EXPECT_EQ(opened->items().isEmpty(), removal);
            const QStringList errors = sim.log->messages(QStringLiteral("kavoList.store"));
            EXPECT_EQ(errors.size(), 1) << "said once";
            for (const QString& line : errors)
                EXPECT_FALSE(line.contains(QStringLiteral("eeee"))) << "no content in the log";

            // Room again: the retry lands it.
            if (c.full)
                opened->limitPagesForTesting(1'000'000);
            else
                holder.reset();
            if (c.retried) {
                EXPECT_TRUE(opened->retryUnsaved());
                EXPECT_FALSE(opened->hasUnsavedChanges());
                EXPECT_FALSE(opened->retryTimer().isSet());
            }
            if (insert && c.retried) {
                ASSERT_EQ(opened->items().size(), 1);
                EXPECT_GT(opened->items().first().storeRow, 0) << "it took the file's row";
                // The row it waited under still names it.
                added.shortcut = QStringLiteral("later");
                EXPECT_TRUE(opened->update(added));
            }
        } // the store's end: what still waits is written
        auto reopened = KavoListStore::open(path);
        if (removal) {
            EXPECT_TRUE(reopened->items().isEmpty());
        } else {
            ASSERT_EQ(reopened->items().size(), 1);
            EXPECT_EQ(reopened->items().first().phrase.size(), 200'000);
            if (insert) {
                EXPECT_EQ(reopened->items().first().name, QStringLiteral("Renamed"));
            }
            if (insert && c.retried) {
                EXPECT_EQ(reopened->items().first().shortcut, QStringLiteral("later"));
            }
        }
    }
}
