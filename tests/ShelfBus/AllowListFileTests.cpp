#include "Platform/linux/tray/JsonMenuBarAllowListStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Platform::linux_backend::JsonMenuBarAllowListStore;

const QJsonArray pair{QJsonObject{{"bundle", QJsonObject{{"_0", "mail.app"}}}},
                      QJsonObject{{"isAllowed", true}}};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(AllowListFile, AMissingFileIsAnEmptyListAndAWriteReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tolvane/MenuBarAllowList.json");
    JsonMenuBarAllowListStore store(path);
    const auto empty = store.read();
    ASSERT_TRUE(empty.list);
    EXPECT_TRUE(empty.list->isEmpty());
    EXPECT_TRUE(empty.error.isEmpty());

    EXPECT_EQ(store.write(pair), QString()) << "the folder is made on the way";
    EXPECT_EQ(store.read().list, pair);
    EXPECT_EQ(QJsonDocument::fromJson(contents(path))["trackedApplications"].toArray(), pair);
}

// A list that does not read is never overwritten: it is moved aside first, each time to a
// name of its own, and a read reports it as an error rather than as an empty list.
TEST(AllowListFile, AnUnreadableListIsMovedAsideBeforeTheWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("MenuBarAllowList.json");
    JsonMenuBarAllowListStore store(path);
    const QByteArray bad[] = {"not json", R"({"trackedApplications": {"a": 1}})", "[]"};
    const QString aside[] = {path + ".unreadable", path + ".unreadable.2", path + ".unreadable.3"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(bad[i].constData());
        put(path, bad[i]);
        const auto read = store.read();
        EXPECT_FALSE(read.list);
        EXPECT_FALSE(read.error.isEmpty());
        EXPECT_EQ(store.write(pair), QString());
        EXPECT_EQ(contents(aside[i]), bad[i]);
        EXPECT_EQ(store.read().list, pair);
    }
}

TEST(AllowListFile, WritesNothingWhereAFolderStandsAtItsPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("MenuBarAllowList.json");
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    JsonMenuBarAllowListStore store(path);
    EXPECT_FALSE(store.read().list);
    EXPECT_FALSE(store.write(pair).isEmpty());
    EXPECT_TRUE(QDir(path + "/inside").exists()) << "nothing there is touched";
    EXPECT_FALSE(QFile::exists(path + ".unreadable"));
}
