#include "MyFilesSyncKit/MyFilesCloudSync.h"
#include "MyFilesSyncKit/MyFilesSyncPolicy.h"
#include "MyFilesSyncKit/MyFilesVisibility.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimeZone>

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>

namespace {

using Kind = MyFilesSyncedRecord::Kind;

QUuid uuid(int n)
{
    return QUuid::fromString(
        QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

MyFilesSyncedRecord record(int id, CloudReference reference, double sortOrder = 0,
                           double updatedAt = 100, std::optional<double> deletedAt = std::nullopt)
{
    MyFilesSyncedRecord r;
    r.id = uuid(id);
    r.displayName = reference.path.isEmpty() ? QStringLiteral("root") : reference.path.last();
    r.reference = std::move(reference);
    r.sortOrder = sortOrder;
    r.updatedAt = updatedAt;
    r.deletedAt = deletedAt;
    return r;
}

CloudReference driveRef(QStringList path)
{
    return {CloudProvider::iCloudDrive(), std::move(path)};
}

QList<int> ids(const QList<MyFilesSyncedRecord>& records)
{
    QList<int> out;
    for (const auto& r : records)
        out.append(r.id.toString(QUuid::WithoutBraces).right(12).toInt());
    return out;
}

TEST(MyFilesSyncedRecordTest, WritesTheFileFormatAndReadsItBack)
{
    MyFilesSyncedRecord r = record(7,
                                   {CloudProvider::fileProvider(QStringLiteral("Nextcloud")),
                                    {QStringLiteral("Work"), QStringLiteral("Plan.pdf")}},
                                   2, 123.5);
    r.id = QUuid::fromString(QStringLiteral("{3f2504e0-4f89-11d3-9a0c-0305e82c3301}"));
    const QJsonArray array = QJsonDocument::fromJson(MyFilesSyncedRecord::encode({r})).array();
    ASSERT_EQ(array.size(), 1);
    const QJsonObject object = array.first().toObject();
    EXPECT_EQ(object.value(QStringLiteral("id")).toString(),
              QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
    EXPECT_EQ(object.value(QStringLiteral("kind")).toString(), QStringLiteral("document"));
    EXPECT_EQ(object.value(QStringLiteral("updatedAt")).toDouble(), 123.5);
    EXPECT_FALSE(object.contains(QStringLiteral("browseByKind"))) << "optional keys are left out";
    EXPECT_FALSE(object.contains(QStringLiteral("deletedAt")));
    const QJsonObject provider = object.value(QStringLiteral("reference"))
                                     .toObject()
                                     .value(QStringLiteral("provider"))
                                     .toObject();
    EXPECT_EQ(provider.value(QStringLiteral("kind")).toString(), QStringLiteral("fileProvider"));
    EXPECT_EQ(provider.value(QStringLiteral("name")).toString(), QStringLiteral("Nextcloud"));
    EXPECT_FALSE(MyFilesSyncedRecord::encode({r}).contains('\n')) << "written compactly";

    auto back = MyFilesSyncedRecord::decode(MyFilesSyncedRecord::encode({r}));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, QList<MyFilesSyncedRecord>{r});

    r.kind = Kind::folder;
    r.browseByKind = false;
    r.deletedAt = 200;
    r.reference = driveRef({});
    back = MyFilesSyncedRecord::decode(MyFilesSyncedRecord::encode({r}));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, QList<MyFilesSyncedRecord>{r});
    const QJsonObject driveProvider = QJsonDocument::fromJson(MyFilesSyncedRecord::encode({r}))
                                          .array()
                                          .first()
                                          .toObject()
                                          .value(QStringLiteral("reference"))
                                          .toObject()
                                          .value(QStringLiteral("provider"))
                                          .toObject();
    EXPECT_EQ(driveProvider.keys(), QStringList{QStringLiteral("kind")});
}

TEST(MyFilesSyncedRecordTest, OneBadRecordCostsOnlyItself)
{
    const QByteArray good = R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","kind":"document",
        "displayName":"A","reference":{"provider":{"kind":"iCloudDrive"},"path":["A"]},
        "sortOrder":0,"updatedAt":1,"extra":"ignored"})";
    struct Case {
        const char* name;
        QByteArray element;
        bool readable;
    };
    auto with = [&](const char* from, const char* to) {
        return QByteArray(good).replace(from, to);
    };
    const Case cases[] = {
        {"good, unknown key ignored", good, true},
        {"lower-case id", with("3F2504E0", "3f2504e0"), true},
        {"kind other word", with(R"("kind":"document")", R"("kind":"alias")"), false},
        {"id no uuid", with("3F2504E0-4F89-11D3-9A0C-0305E82C3301", "not-a-uuid"), false},
        {"id with braces",
         with("3F2504E0-4F89-11D3-9A0C-0305E82C3301", "{3F2504E0-4F89-11D3-9A0C-0305E82C3301}"),
         false},
        {"missing displayName", with(R"("displayName":"A",)", ""), false},
        {"sortOrder a string", with(R"("sortOrder":0)", R"("sortOrder":"0")"), false},
        {"path element a number", with(R"("path":["A"])", R"("path":[1])"), false},
        {"browseByKind a string", with(R"("sortOrder":0)", R"("sortOrder":0,"browseByKind":"yes")"),
         false},
        {"missing provider", with(R"("provider":{"kind":"iCloudDrive"},)", ""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkippedRecords skipped;
        const auto decoded =
            MyFilesSyncedRecord::decode("[" + good + "," + c.element + "]", &skipped);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->size(), c.readable ? 2 : 1);
        EXPECT_EQ(skipped.count, c.readable ? 0 : 1);
    }
    // The record whose id reads is held by its id, so no deletion of it is taken meanwhile.
    SkippedRecords skipped;
    MyFilesSyncedRecord::decode("[" + with(R"("displayName":"A",)", "") + "]", &skipped);
    EXPECT_EQ(skipped.ids, QSet<QUuid>{QUuid("3F2504E0-4F89-11D3-9A0C-0305E82C3301")});
    EXPECT_FALSE(MyFilesSyncedRecord::decode("{}"));
    EXPECT_EQ(MyFilesSyncedRecord::decode("[1]"), QList<MyFilesSyncedRecord>{});
    EXPECT_FALSE(MyFilesSyncedRecord::decode("[" + good));
}

TEST(MyFilesSyncedRecordTest, ProviderObjectsReadLeniently)
{
    struct Case {
        const char* provider;
        CloudProvider expected;
    };
    const Case cases[] = {
        {R"({"kind":"iCloudDrive","name":"x"})", CloudProvider::iCloudDrive()},
        {R"({"kind":"iCloudAppFolder","name":"iCloud~Notes"})",
         CloudProvider::iCloudAppFolder(QStringLiteral("iCloud~Notes"))},
        {R"({"kind":"somethingElse","name":"Box"})",
         CloudProvider::fileProvider(QStringLiteral("Box"))},
        {R"({"kind":"fileProvider"})", CloudProvider::fileProvider(QString())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider);
        const QByteArray json =
            QByteArray(R"([{"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","kind":"folder",
            "displayName":"A","reference":{"provider":)") +
            c.provider + R"(,"path":[]},"sortOrder":1.5,"updatedAt":1}])";
        const auto decoded = MyFilesSyncedRecord::decode(json);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->size(), 1);
        EXPECT_EQ(decoded->first().reference.provider, c.expected);
        EXPECT_FALSE(decoded->first().browseByKind);
        EXPECT_FALSE(decoded->first().deletedAt);
    }
}

TEST(MyFilesSyncPolicyTest, NewestRecordPerIdDecides)
{
    const auto a = driveRef({QStringLiteral("A")});
    struct Case {
        const char* name;
        QList<QList<MyFilesSyncedRecord>> lists;
        QList<double> mergedTimes;
        bool removed;
    };
    const Case cases[] = {
        {"later live record wins", {{record(1, a, 0, 10)}, {record(1, a, 0, 20)}}, {20}, false},
        {"newer tombstone removes", {{record(1, a, 0, 10)}, {record(1, a, 0, 20, 20)}}, {}, true},
        {"older tombstone loses", {{record(1, a, 0, 20)}, {record(1, a, 0, 10, 10)}}, {20}, false},
        {"equal times: earlier list wins",
         {{record(1, a, 0, 10)}, {record(1, a, 0, 10, 10)}},
         {10},
         false},
        {"equal times: earlier tombstone wins",
         {{record(1, a, 0, 10, 10)}, {record(1, a, 0, 10)}},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<double> times;
        for (const auto& r : MyFilesSyncPolicy::merge(c.lists))
            times.append(r.updatedAt);
        EXPECT_EQ(times, c.mergedTimes);
        EXPECT_EQ(MyFilesSyncPolicy::removedIDs(c.lists).contains(uuid(1)), c.removed);
        // A peer's record of the id that did not read may be newer than any tombstone.
        EXPECT_FALSE(MyFilesSyncPolicy::removedIDs(c.lists, {uuid(1)}).contains(uuid(1)));
    }
}

TEST(MyFilesSyncPolicyTest, OneReferenceIsOneFavouriteAndTheListIsSorted)
{
    const auto a = driveRef({QStringLiteral("A")});
    const auto b = driveRef({QStringLiteral("B")});
    EXPECT_EQ(ids(MyFilesSyncPolicy::merge({{record(2, a, 0, 30)}, {record(1, a, 0, 40)}})),
              QList<int>{2});
    EXPECT_EQ(ids(MyFilesSyncPolicy::merge({{record(2, a, 0, 30)}, {record(1, a, 0, 30)}})),
              QList<int>{1});
    EXPECT_EQ(ids(MyFilesSyncPolicy::merge({{record(5, a, 2), record(4, b, 1)},
                                            {record(3, driveRef({QStringLiteral("C")}), 1),
                                             record(6, driveRef({QStringLiteral("D")}), 0)}})),
              (QList<int>{6, 3, 4, 5}));
}

TEST(MyFilesSyncPolicyTest, TombstonesAreStaleAfterThirtyDays)
{
    EXPECT_FALSE(MyFilesSyncPolicy::isStaleTombstone(1000, 1000 + 2'592'000));
    EXPECT_TRUE(MyFilesSyncPolicy::isStaleTombstone(1000, 1000 + 2'592'001));
}

TEST(MyFilesVisibilityTest, EntriesShowBelowTheDeepestAvailableRoot)
{
    const auto notes =
        record(1, driveRef({QStringLiteral("Projects"), QStringLiteral("Notes.txt")}));
    const auto away =
        record(2, driveRef({QStringLiteral("Elsewhere"), QStringLiteral("Away.pdf")}));
    const auto mine = record(3, driveRef({QStringLiteral("Mine")}));
    const auto sameAsMine = record(4, driveRef({QStringLiteral("Projects")}));
    const auto escape = record(
        5, driveRef({QStringLiteral("Projects"), QStringLiteral(".."), QStringLiteral("x")}));
    const QList<MyFilesAccessRoot> roots = {
        {QStringLiteral("/drive"), driveRef({})},
        {QStringLiteral("/fav/Projects"), driveRef({QStringLiteral("Projects")})},
    };
    QStringList asked;
    QSet<QString> available = {QStringLiteral("/fav/Projects/Notes.txt"),
                               QStringLiteral("/drive/Elsewhere/Away.pdf")};
    auto isAvailable = [&](const QString& url) {
        asked.append(url);
        return available.contains(url);
    };
    auto entries = MyFilesVisibility::remoteEntries(
        {notes, away, mine, sameAsMine, escape}, {uuid(3)},
        {driveRef({QStringLiteral("Projects")})}, roots, isAvailable);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].url, QStringLiteral("/fav/Projects/Notes.txt"));
    EXPECT_EQ(entries[0].root, QStringLiteral("/fav/Projects"));
    EXPECT_EQ(entries[1].url, QStringLiteral("/drive/Elsewhere/Away.pdf"));
    EXPECT_EQ(asked.first(), QStringLiteral("/fav/Projects/Notes.txt")) << "the deepest root first";
    for (const QString& url : asked)
        EXPECT_FALSE(url.contains(QStringLiteral(".."))) << url.toStdString();

    // Unavailable under the favourite folder: the provider root is tried next.
    available = {QStringLiteral("/drive/Projects/Notes.txt")};
    entries = MyFilesVisibility::remoteEntries({notes}, {}, {}, roots, isAvailable);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].root, QStringLiteral("/drive"));
}

class MyFilesCloudSyncTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }
    QString file(const QString& name) const { return temp.path() + QLatin1Char('/') + name; }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir temp;
};

TEST_F(MyFilesCloudSyncTest, DevicesReadEachOthersFilesAndBadFilesCountAsEmpty)
{
    const auto a = record(1, driveRef({QStringLiteral("A")}));
    MyFilesCloudSync::publish({a}, QStringLiteral("Mac"), temp.path());
    MyFilesCloudSync::publish({a}, QStringLiteral("../escape"), temp.path());
    MyFilesCloudSync::publish({a}, QStringLiteral("nowhere"), std::nullopt);
    write(QStringLiteral("broken.json"), "[{]");
    write(QStringLiteral("huge.json"), "[" + QByteArray(5 * 1024 * 1024, ' ') + "]");
    QStringList names = QDir(temp.path()).entryList(QDir::Files);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Mac.json"), QStringLiteral("broken.json"),
                                  QStringLiteral("huge.json")}));

    const auto seenByPhone =
        MyFilesCloudSync::readOtherDevices(QStringLiteral("iPhone"), temp.path());
    EXPECT_EQ(seenByPhone.keys(), (QStringList{QStringLiteral("Mac"), QStringLiteral("broken"),
                                               QStringLiteral("huge")}));
    EXPECT_EQ(seenByPhone.value(QStringLiteral("Mac")), QList<MyFilesSyncedRecord>{a});
    EXPECT_TRUE(seenByPhone.value(QStringLiteral("broken")).isEmpty());
    EXPECT_TRUE(seenByPhone.value(QStringLiteral("huge")).isEmpty());
    EXPECT_FALSE(MyFilesCloudSync::readOtherDevices(QStringLiteral("Mac"), temp.path())
                     .contains(QStringLiteral("Mac")));
    EXPECT_TRUE(MyFilesCloudSync::readOtherDevices(QStringLiteral("Mac"), std::nullopt).isEmpty());
    EXPECT_EQ(MyFilesCloudSync::containerID, QStringLiteral("iCloud.com.varnoli.tolvane"));
}

TEST_F(MyFilesCloudSyncTest, AtRestNothingIsWrittenOrReadAgain)
{
    const auto a = record(1, driveRef({QStringLiteral("A")}));
    MyFilesCloudSync::Memo memo;
    MyFilesCloudSync::publish({a}, QStringLiteral("Mac"), temp.path(), memo);
    const auto first = SyncFileStamp::of(file(QStringLiteral("Mac.json")));
    ASSERT_TRUE(first);
    MyFilesCloudSync::publish({a}, QStringLiteral("Mac"), temp.path(), memo);
    EXPECT_EQ(SyncFileStamp::of(file(QStringLiteral("Mac.json"))), first)
        << "the same content stays put";
    auto b = a;
    b.sortOrder = 3;
    MyFilesCloudSync::publish({b}, QStringLiteral("Mac"), temp.path(), memo);
    EXPECT_NE(SyncFileStamp::of(file(QStringLiteral("Mac.json"))), first);
    QFile::remove(file(QStringLiteral("Mac.json")));
    MyFilesCloudSync::publish({b}, QStringLiteral("Mac"), temp.path(), memo);
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Mac.json"))))
        << "a file gone is written again";

    MyFilesCloudSync::Memo phone;
    EXPECT_EQ(MyFilesCloudSync::readOtherDevices(QStringLiteral("iPhone"), temp.path(), phone)
                  .value(QStringLiteral("Mac")),
              QList<MyFilesSyncedRecord>{b});
    // Rewritten in place with the same size and time (the same stamp): not read again.
    const auto before = SyncFileStamp::of(file(QStringLiteral("Mac.json")));
    ASSERT_TRUE(before);
    {
        QFile f(file(QStringLiteral("Mac.json")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        bytes.replace("\"sortOrder\":3", "\"sortOrder\":4");
        f.seek(0);
        f.write(bytes);
        f.close();
        const timespec times[2] = {{0, UTIME_OMIT},
                                   {time_t(before->modifiedNanoseconds / 1'000'000'000),
                                    long(before->modifiedNanoseconds % 1'000'000'000)}};
        ASSERT_EQ(::utimensat(AT_FDCWD,
                              QFile::encodeName(file(QStringLiteral("Mac.json"))).constData(),
                              times, 0),
                  0);
    }
    ASSERT_EQ(SyncFileStamp::of(file(QStringLiteral("Mac.json"))), before);
    EXPECT_EQ(MyFilesCloudSync::readOtherDevices(QStringLiteral("iPhone"), temp.path(), phone)
                  .value(QStringLiteral("Mac")),
              QList<MyFilesSyncedRecord>{b});
    MyFilesCloudSync::Memo fresh;
    EXPECT_EQ(MyFilesCloudSync::readOtherDevices(QStringLiteral("iPhone"), temp.path(), fresh)
                  .value(QStringLiteral("Mac"))
                  .value(0)
                  .sortOrder,
              4);
}

} // namespace

// Another device's stamps are believed only as far as every synced feature believes a peer's
// clock; one too far ahead, or no time at all, counts as the earliest of all. A stamp in the
// past stands.
TEST(MyFilesSyncedRecordTest, PeerStampsAreBoundedByNow)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());
    const double nowSeconds = double(now.toSecsSinceEpoch()) - MyFilesSyncedRecord::unixOffset;
    const double infinity = std::numeric_limits<double>::infinity();
    const double earliest = MyFilesSyncedRecord::unbelievedStamp;
    struct Case {
        const char* name;
        double stamp;
        double believed;
    };
    const Case cases[] = {
        {"now", nowSeconds, nowSeconds},
        {"an hour ahead, within the skew", nowSeconds + 3600, nowSeconds + 3600},
        {"exactly the skew ahead", nowSeconds + 86400, nowSeconds + 86400},
        {"a second past the skew", nowSeconds + 86401, earliest},
        {"far in the future", 1e12, earliest},
        {"past every date (1e400)", infinity, earliest},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), earliest},
        {"below every date (-1e400)", -infinity, earliest},
        {"in the past", nowSeconds - 1e6, nowSeconds - 1e6},
        {"negative, before 2001", -1e9, -1e9},
        {"negative beyond every date", -1e300, -1e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MyFilesSyncedRecord::boundedStamp(c.stamp, now), c.believed);
        const auto bounded =
            record(1, driveRef({QStringLiteral("A")}), 0, c.stamp, c.stamp).bounded(now);
        EXPECT_EQ(bounded.updatedAt, c.believed);
        EXPECT_EQ(bounded.deletedAt, std::optional<double>(c.believed));
    }
    EXPECT_FALSE(record(1, driveRef({})).bounded(now).deletedAt) << "a live record stays live";
}

// A peer whose clock runs far ahead publishes a favourite that was removed here. Whenever its
// file is read (before the removal, after it, after a restart with nothing remembered), the
// removal is newer and holds, while the file stays as it is.
TEST_F(MyFilesCloudSyncTest, AFutureStampedPeerRecordDoesNotBringBackAFavouriteRemovedHere)
{
    const QDateTime removedAt(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());
    const double removedSeconds =
        double(removedAt.toSecsSinceEpoch()) - MyFilesSyncedRecord::unixOffset;
    const auto favourite = record(1, driveRef({QStringLiteral("Report.pdf")}), 0, 1e12);
    MyFilesCloudSync::publish({favourite}, QStringLiteral("Fast"), temp.path());
    const auto removal =
        record(1, driveRef({QStringLiteral("Report.pdf")}), 0, removedSeconds, removedSeconds);

    MyFilesCloudSync::Memo memo;
    for (const int minutes : {-5, 1, 60, 60 * 24 * 3}) {
        SCOPED_TRACE(minutes);
        if (minutes == 60)
            memo = {}; // a restart
        const auto peers = MyFilesCloudSync::readOtherDevices(
            QStringLiteral("Mac"), temp.path(), memo, removedAt.addSecs(60 * minutes));
        ASSERT_EQ(peers.value(QStringLiteral("Fast")).size(), 1);
        QList<QList<MyFilesSyncedRecord>> lists{{removal}};
        for (const auto& list : peers)
            lists.append(list);
        EXPECT_EQ(MyFilesSyncPolicy::removedIDs(lists), QSet<QUuid>{favourite.id});
        EXPECT_TRUE(MyFilesSyncPolicy::merge(lists).isEmpty());
    }
    EXPECT_EQ(MyFilesCloudSync::readOtherDevices(QStringLiteral("Mac"), temp.path())
                  .value(QStringLiteral("Fast")),
              QList<MyFilesSyncedRecord>{favourite.bounded(QDateTime::currentDateTimeUtc())});
}
