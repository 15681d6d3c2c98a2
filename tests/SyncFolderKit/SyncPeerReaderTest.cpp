#include "SyncFolderKit/SyncPeerReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A peer's file as the fake format of these tests: a JSON object whose "name" is the entry and
// whose "bad" records are skipped (their ids kept); a file that is not an object does not decode.
std::optional<QString> decodeFake(const QByteArray& bytes, SkippedRecords& left)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    for (const QJsonValue& record : document.object().value(QLatin1String("bad")).toArray())
        left.add(record);
    return document.object().value(QLatin1String("name")).toString();
}

class SyncPeerReaderTest : public ::testing::Test {
protected:
    void write(const QString& device, const QByteArray& bytes)
    {
        QFile file(dir.path() + u'/' + device + QStringLiteral(".json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    SyncFileTracker::PeerPass pass(qint64 cap = SyncFiles::maximumPeerFileSize)
    {
        return SyncPeerReader::readChanged(
            tracker,
            {.folder = dir.path(), .excluding = QStringLiteral("Desk"), .maximumFileSize = cap},
            peers, &skipped, decodeFake);
    }
    QString pathOf(const QString& device) const
    {
        return dir.path() + u'/' + device + QStringLiteral(".json");
    }

    QTemporaryDir dir;
    SyncFileTracker tracker;
    QMap<QString, QString> peers;
    SkippedInPeers skipped;
};

// The first pass reads every peer's file but this device's own; a file that does not decode
// leaves its device out, and the records a file skipped are kept by device and said once with
// the file's path.
TEST_F(SyncPeerReaderTest, ReadsEveryPeerButItsOwnAndKeepsWhatAFileSkipped)
{
    const QString badId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    write(QStringLiteral("Desk"), R"({"name":"own"})");
    write(QStringLiteral("Laptop"), R"({"name":"laptop"})");
    write(QStringLiteral("Mini"), R"({"name":"mini","bad":[{"id":")" + badId.toUtf8() + R"("}]})");
    write(QStringLiteral("Broken"), "[1,");

    const auto first = pass();
    EXPECT_TRUE(first.changed());
    EXPECT_EQ(first.read.keys(), (QStringList{"Broken", "Laptop", "Mini"}));
    EXPECT_EQ(peers, (QMap<QString, QString>{{"Laptop", "laptop"}, {"Mini", "mini"}}));
    ASSERT_EQ(skipped.fresh.size(), 1);
    EXPECT_EQ(skipped.fresh.front(), std::make_pair(pathOf(QStringLiteral("Mini")), 1));
    EXPECT_EQ(skipped.ids(), QSet<QUuid>{QUuid::fromString(badId)});

    // At rest: nothing read, nothing said again, every entry kept.
    const auto second = pass();
    EXPECT_FALSE(second.changed());
    EXPECT_TRUE(skipped.fresh.isEmpty());
    EXPECT_EQ(peers.size(), 2);
    EXPECT_EQ(skipped.ids().size(), 1);
}

// A peer whose file is gone loses its entry and what its file skipped; one that is mended to
// decode comes back; one replaced by a file that no longer decodes is dropped.
TEST_F(SyncPeerReaderTest, FollowsAPeersFileGoingAndChanging)
{
    write(QStringLiteral("Laptop"), R"({"name":"laptop","bad":[{}]})");
    write(QStringLiteral("Mini"), R"({"name":"mini"})");
    write(QStringLiteral("Broken"), "nope");
    pass();
    ASSERT_EQ(skipped.byDevice.keys(), QStringList{"Laptop"});

    ASSERT_TRUE(QFile::remove(pathOf(QStringLiteral("Laptop"))));
    write(QStringLiteral("Broken"), R"({"name":"mended!"})");
    write(QStringLiteral("Mini"), "no longer");
    const auto next = pass();
    EXPECT_EQ(next.gone, QStringList{"Laptop"});
    EXPECT_EQ(peers, (QMap<QString, QString>{{"Broken", "mended!"}}));
    EXPECT_TRUE(skipped.byDevice.isEmpty());
}

// A file above the feature's cap is not read (FileKit's capped reader refuses it) and is listed
// for the feature's log; the folder's files named outside UTF-8 are counted for it too.
TEST_F(SyncPeerReaderTest, LeavesAFileAboveTheCapUnreadAndCountsMisnamedFiles)
{
    write(QStringLiteral("Laptop"), R"({"name":"a much longer entry than the cap allows"})");
    write(QStringLiteral("Mini"), R"({"name":"m"})");
    FILE* misnamed = std::fopen((QFile::encodeName(dir.path()) + "/Caf\xe9.json").constData(), "w");
    ASSERT_NE(misnamed, nullptr);
    std::fclose(misnamed);

    const auto read = pass(20);
    EXPECT_EQ(read.tooLarge, QStringList{pathOf(QStringLiteral("Laptop"))});
    EXPECT_EQ(peers, (QMap<QString, QString>{{"Mini", "m"}}));
    EXPECT_EQ(skipped.misnamed, 1);
    EXPECT_EQ(skipped.freshMisnamed, 1);
}

} // namespace
