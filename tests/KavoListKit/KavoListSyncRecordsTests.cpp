#include "KavoListKit/KavoListSyncMerge.h"
#include "KavoListKit/KavoListSyncRecords.h"
#include "SyncFolderKit/SyncFileTracker.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
const QUuid idA(QStringLiteral("11111111-2222-3333-4444-555555555555"));
const QUuid idB(QStringLiteral("AAAAAAAA-2222-3333-4444-555555555555"));

KavoListSyncedRecord itemRecord(const QUuid& id, const QDateTime& at, const QString& phrase)
{
    KavoListSyncedRecord record;
    record.id = id;
    record.shortcut = QStringLiteral("s");
    record.phrase = phrase;
    record.updatedAt = at;
    record.name = QString();
    return record;
}

QByteArray arrayOf(std::initializer_list<QByteArray> objects)
{
    QByteArray out = "[";
    for (const auto& object : objects) {
        if (out.size() > 1)
            out += ",";
        out += object;
    }
    return out + "]";
}

const QByteArray good =
    R"({"id":"11111111-2222-3333-4444-555555555555","kind":"text","shortcut":"s","phrase":"p","updatedAt":10.5})";

} // namespace

TEST(KavoListSyncFile, ReadsWhatItWritesAndLeavesAbsentFieldsOut)
{
    KavoListSyncedRecord full = itemRecord(idA, t0, QStringLiteral("hi"));
    full.kind = KavoListSyncedKind::image;
    full.imageData = QByteArray("\x00\x01GIF", 5);
    full.imageType = QStringLiteral("com.compuserve.gif");
    full.richTextData = QByteArray("{\\rtf1}");
    full.name = QStringLiteral("Name");
    const auto deletion = KavoListSyncedRecord::deletion(idB, t0);
    const QByteArray bytes = KavoListSyncFile::encode({full, deletion});
    EXPECT_FALSE(bytes.contains('\n'));
    const auto decoded = KavoListSyncFile::decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, (QList<KavoListSyncedRecord>{full, deletion}));

    const QJsonObject written = QJsonDocument::fromJson(bytes).array().at(1).toObject();
    EXPECT_EQ(written.keys(),
              (QStringList{"deletedAt", "id", "kind", "phrase", "shortcut", "updatedAt"}));
    EXPECT_EQ(written.value("id").toString(),
              QStringLiteral("AAAAAAAA-2222-3333-4444-555555555555"));
    EXPECT_EQ(written.value("kind").toString(), QStringLiteral("text"));
    EXPECT_EQ(written.value("updatedAt"), written.value("deletedAt"));
    EXPECT_DOUBLE_EQ(written.value("updatedAt").toDouble(), KavoListDates::seconds(t0));
}

TEST(KavoListSyncFile, OneBadRecordCostsOnlyItself)
{
    const struct {
        const char* what;
        QByteArray bytes;
        std::optional<int> records;
        int skipped;
        QSet<QUuid> skippedIds;
    } cases[] = {
        {"empty array", "[]", 0, 0, {}},
        {"plain record", arrayOf({good}), 1, 0, {}},
        {"null and missing optionals",
         arrayOf(
             {R"({"id":"11111111-2222-3333-4444-555555555555","kind":"image","shortcut":"","phrase":"","updatedAt":1,"name":null,"imageData":null,"unknown":3})"}),
         1,
         0,
         {}},
        {"lower-case id",
         arrayOf(
             {R"({"id":"aaaaaaaa-2222-3333-4444-555555555555","kind":"text","shortcut":"","phrase":"","updatedAt":1})"}),
         1,
         0,
         {}},
        {"no updatedAt beside a good one",
         arrayOf(
             {good,
              R"({"id":"AAAAAAAA-2222-3333-4444-555555555555","kind":"text","shortcut":"","phrase":""})"}),
         1,
         1,
         {idB}},
        {"unknown kind beside a good one",
         arrayOf(
             {R"({"id":"AAAAAAAA-2222-3333-4444-555555555555","kind":"gif","shortcut":"","phrase":"","updatedAt":1})",
              good}),
         1,
         1,
         {idB}},
        {"phrase of the wrong type",
         arrayOf(
             {R"({"id":"11111111-2222-3333-4444-555555555555","kind":"text","shortcut":"","phrase":3,"updatedAt":1})"}),
         0,
         1,
         {idA}},
        {"image data that is not Base64",
         arrayOf(
             {good,
              R"({"id":"AAAAAAAA-2222-3333-4444-555555555555","kind":"image","shortcut":"","phrase":"","updatedAt":1,"imageData":"*"})"}),
         1,
         1,
         {idB}},
        {"bad id",
         arrayOf({R"({"id":"nope","kind":"text","shortcut":"","phrase":"","updatedAt":1})", good}),
         1,
         1,
         {}},
        {"a number among the records", arrayOf({"3", good}), 1, 1, {}},
        // The file itself is no list of records: nothing of it reads.
        {"an object, not an array", good, std::nullopt, 0, {}},
        {"not JSON", "garbage", std::nullopt, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SkippedRecords skipped;
        const auto decoded = KavoListSyncFile::decode(c.bytes, &skipped);
        ASSERT_EQ(decoded.has_value(), c.records.has_value());
        if (decoded) {
            EXPECT_EQ(decoded->size(), *c.records);
            for (const auto& record : *decoded) {
                EXPECT_FALSE(record.name);
                EXPECT_FALSE(record.imageData);
                EXPECT_FALSE(record.deletedAt);
            }
        }
        EXPECT_EQ(skipped.count, c.skipped);
        EXPECT_EQ(skipped.ids, c.skippedIds);
    }
}

// A peer's file with a bad record: the rest is merged, the skip is told once per version of the
// file, and the record that did not read never lets another device's deletion of it through.
TEST(KavoListCloudSync, ReadsThePeersGoodRecordsAndTellsEachVersionsSkipsOnce)
{
    QTemporaryDir folder;
    const auto writePeer = [&](const QByteArray& bytes) {
        QFile file(folder.filePath(QStringLiteral("Mac.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    const QByteArray unreadableB =
        R"({"id":"AAAAAAAA-2222-3333-4444-555555555555","kind":"video","shortcut":"","phrase":"","updatedAt":1})";
    writePeer(arrayOf({good, unreadableB}));
    SyncFileTracker files;
    QMap<QString, QList<KavoListSyncedRecord>> peers;
    SkippedInPeers skipped;
    const auto pass = [&] {
        return KavoListCloudSync::readChangedOtherDevices(QStringLiteral("Office"), folder.path(),
                                                          files, t0, peers, nullptr, &skipped);
    };

    EXPECT_TRUE(pass());
    ASSERT_EQ(peers.value(QStringLiteral("Mac")).size(), 1);
    EXPECT_EQ(peers.value(QStringLiteral("Mac")).first().id, idA);
    ASSERT_EQ(skipped.fresh.size(), 1);
    EXPECT_EQ(skipped.fresh.first().first, folder.filePath(QStringLiteral("Mac.json")));
    EXPECT_EQ(skipped.fresh.first().second, 1);
    EXPECT_EQ(skipped.ids(), QSet<QUuid>{idB});
    EXPECT_TRUE(SkippedInPeers::line(QStringLiteral("snippet"), skipped.fresh.first().first, 1)
                    .contains(QStringLiteral("Skipped 1 unreadable record of the snippet sync "
                                             "file ")));

    // At rest: nothing read again, nothing said again, the unread id still held.
    EXPECT_FALSE(pass());
    EXPECT_TRUE(skipped.fresh.isEmpty());
    EXPECT_EQ(skipped.ids(), QSet<QUuid>{idB});

    // Another device deleted B earlier than the unread record may have changed it: held.
    QMap<QString, QList<KavoListSyncedRecord>> devices = peers;
    devices.insert(QStringLiteral("Laptop"), {KavoListSyncedRecord::deletion(idB, t0)});
    EXPECT_FALSE(KavoListSyncMerge::winners(devices, skipped.ids()).contains(idB));
    EXPECT_TRUE(KavoListSyncMerge::winners(devices).value(idB).isDeletion());
    TextReplacement localB;
    localB.id = idB;
    EXPECT_TRUE(
        KavoListSyncMerge::plan({localB}, KavoListSyncMerge::winners(devices, skipped.ids()), {})
            .removals.isEmpty());

    // A new version with two bad records is told again; a mended one clears the hold.
    writePeer(arrayOf({good, unreadableB, "7"}));
    EXPECT_TRUE(pass());
    ASSERT_EQ(skipped.fresh.size(), 1);
    EXPECT_EQ(skipped.fresh.first().second, 2);
    writePeer(arrayOf({good}) + " ");
    EXPECT_TRUE(pass());
    EXPECT_TRUE(skipped.fresh.isEmpty());
    EXPECT_TRUE(skipped.ids().isEmpty());
}

TEST(KavoListSyncPolicy, CapsAndMarkAgesAtTheirBounds)
{
    EXPECT_TRUE(KavoListSyncPolicy::fits(25'000'000, 25));
    EXPECT_FALSE(KavoListSyncPolicy::fits(25'000'001, 25));
    EXPECT_TRUE(KavoListSyncPolicy::fits(std::numeric_limits<qint64>::max(),
                                         std::numeric_limits<qint64>::max()));
    EXPECT_FALSE(KavoListSyncPolicy::isStaleTombstone(t0, t0.addSecs(2'592'000)));
    EXPECT_TRUE(KavoListSyncPolicy::isStaleTombstone(t0, t0.addSecs(2'592'001)));
}

TEST(KavoListTombstoneStore, KeepsItsMarksAndMovesAnUnreadableFileAside)
{
    QTemporaryDir dir;
    const KavoListTombstoneStore store(dir.path());
    EXPECT_EQ(store.url(), dir.filePath(QStringLiteral("KavoListTombstones.json")));
    EXPECT_TRUE(store.load().isEmpty()) << "missing file";

    store.save({{idA, t0}, {idB, t0.addSecs(5)}});
    EXPECT_EQ(store.load(), (KavoListTombstones{{idA, t0}, {idB, t0.addSecs(5)}}));

    QFile file(store.url());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"broken\":");
    file.close();
    EXPECT_TRUE(store.load().isEmpty());
    store.save({{idA, t0}});
    EXPECT_EQ(store.load(), (KavoListTombstones{{idA, t0}}));
    EXPECT_TRUE(QFile::exists(store.url() + QStringLiteral(".unreadable")));
}

TEST(KavoListSyncMerge, PublishesItemsWithinTheCapThenTheDeletions)
{
    TextReplacement small = TextReplacement::text(QStringLiteral("a"), QStringLiteral("abc"), t0);
    TextReplacement big =
        TextReplacement::image({}, QByteArray(30'000'000, 'x'), QStringLiteral("public.png"), t0);
    const auto at25 = KavoListSyncMerge::publishable({small, big}, {{idA, t0}}, 25);
    ASSERT_EQ(at25.size(), 2);
    EXPECT_EQ(at25[0].id, small.id);
    EXPECT_EQ(at25[0].name, QString()) << "the name is always written";
    EXPECT_TRUE(at25[1].isDeletion());
    EXPECT_EQ(KavoListSyncMerge::publishable({small, big}, {}, 50).size(), 2);
}

TEST(KavoListSyncMerge, TheStrictlyLatestStampWinsAndTiesKeepTheFirst)
{
    const auto first = itemRecord(idA, t0, QStringLiteral("first"));
    const auto tie = itemRecord(idA, t0, QStringLiteral("tie"));
    const auto later = itemRecord(idA, t0.addMSecs(1), QStringLiteral("later"));
    const auto deletion = KavoListSyncedRecord::deletion(idA, t0.addSecs(1));
    EXPECT_EQ(KavoListSyncMerge::winners({{"a", {first}}, {"b", {tie}}}).value(idA).phrase,
              QStringLiteral("first"));
    EXPECT_EQ(KavoListSyncMerge::winners({{"a", {later}}, {"b", {first}}}).value(idA).phrase,
              QStringLiteral("later"));
    EXPECT_TRUE(KavoListSyncMerge::winners({{"a", {later, deletion}}}).value(idA).isDeletion());
}

TEST(KavoListSyncMerge, WinnersChangeOnlyOlderItemsAndNeverBringBackADeletion)
{
    TextReplacement local = TextReplacement::text(QStringLiteral("s"), QStringLiteral("mine"), t0);
    local.id = idA;
    local.name = QStringLiteral("Kept");
    local.richTextData = QByteArray("{\\rtf1 kept}");
    const QUuid idC = QUuid::createUuid();

    auto newer = itemRecord(idA, t0.addSecs(1), QStringLiteral("theirs"));
    newer.name.reset();
    KavoListSyncedRecord untypedImage = itemRecord(idB, t0, QStringLiteral("caption"));
    untypedImage.kind = KavoListSyncedKind::image;
    untypedImage.imageData = QByteArray("png");

    const struct {
        const char* what;
        KavoListSyncedRecord winner;
        KavoListTombstones marks;
        int updates, removals, insertions;
    } cases[] = {
        {"same stamp keeps the local item", itemRecord(idA, t0, "other"), {}, 0, 0, 0},
        {"later by any amount replaces it", newer, {}, 1, 0, 0},
        {"a later deletion removes it",
         KavoListSyncedRecord::deletion(idA, t0.addSecs(1)),
         {},
         0,
         1,
         0},
        {"an older deletion leaves it",
         KavoListSyncedRecord::deletion(idA, t0.addSecs(-1)),
         {},
         0,
         0,
         0},
        {"a deletion of an unknown id", KavoListSyncedRecord::deletion(idC, t0), {}, 0, 0, 0},
        {"a new item arrives", untypedImage, {}, 0, 0, 1},
        {"our own later deletion keeps it away", untypedImage, {{idB, t0}}, 0, 0, 0},
        {"an edit after our deletion comes back", untypedImage, {{idB, t0.addSecs(-1)}}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto plan = KavoListSyncMerge::plan({local}, {{c.winner.id, c.winner}}, c.marks);
        EXPECT_EQ(plan.updates.size(), c.updates);
        EXPECT_EQ(plan.removals.size(), c.removals);
        EXPECT_EQ(plan.insertions.size(), c.insertions);
    }

    TextReplacement applied = local;
    KavoListSyncMerge::apply(newer, applied);
    EXPECT_EQ(applied.phrase, QStringLiteral("theirs"));
    EXPECT_EQ(applied.name, QStringLiteral("Kept")) << "an absent name keeps the item's";
    EXPECT_EQ(applied.richTextData, local.richTextData);
    EXPECT_EQ(applied.updatedAt, newer.updatedAt);
    EXPECT_EQ(applied.createdAt, local.createdAt);

    const TextReplacement made = KavoListSyncMerge::localItem(untypedImage);
    EXPECT_EQ(made.kind, ReplacementKind::text) << "an image without its type becomes text";
    EXPECT_EQ(made.phrase, QStringLiteral("caption"));
    EXPECT_FALSE(made.imageData);
    EXPECT_EQ(made.id, idB);
    EXPECT_EQ(made.createdAt, t0);
}

TEST(KavoListSyncMerge, DuplicateIdsAreRepairedFromTheSecondOn)
{
    TextReplacement a = TextReplacement::text({}, QStringLiteral("a"), t0);
    TextReplacement b = a;
    TextReplacement c = a;
    QList<TextReplacement> items{a, b, c};
    EXPECT_EQ(KavoListSyncMerge::repairDuplicateIds(items), (QList<qsizetype>{1, 2}));
    EXPECT_EQ(items[0].id, a.id);
    EXPECT_NE(items[1].id, a.id);
    EXPECT_NE(items[2].id, items[1].id);
}

TEST(KavoListSyncMerge, ASyncedPictureTypeGoesThroughTheSameTableAsALocalFile)
{
    const QUuid held = QUuid::createUuid();
    TextReplacement local = TextReplacement::image({}, QByteArray("old"), KavoListTypes::png, t0);
    local.id = held;
    const struct {
        QString type;
        bool taken;
    } cases[] = {
        {QStringLiteral("com.compuserve.gif"), true},
        {QStringLiteral("public.png"), true},
        {QStringLiteral("public.tiff"), true},
        {QStringLiteral("public.jpeg"), true},
        {QStringLiteral("public.heic"), true},
        {QStringLiteral("text/uri-list"), false},
        {QStringLiteral("public.file-url"), false},
        {QStringLiteral("PUBLIC.PNG"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        EXPECT_EQ(KavoListTypes::isImageType(c.type), c.taken);
        for (const bool known : {false, true}) {
            KavoListSyncedRecord record;
            record.id = known ? held : QUuid::createUuid();
            record.kind = KavoListSyncedKind::image;
            record.imageData = QByteArray("pixels");
            record.imageType = c.type;
            record.updatedAt = t0.addSecs(5);
            const auto plan = KavoListSyncMerge::plan({local}, {{record.id, record}}, {});
            EXPECT_EQ(plan.changed(), c.taken) << (known ? "an update" : "a new item");
            EXPECT_EQ(plan.refusedTypes.size(), c.taken ? 0 : 1);
        }
    }
}
