#include "Platform/linux/JsonUserDefaults.h"
#include "Support/SimPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Platform::linux_backend::JsonUserDefaults;
using Platform::linux_backend::JsonUserDefaultsStore;

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class UserDefaultsTest : public SimPlatformTest {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("com.varnoli.tolvane.json")); }
};

TEST_F(UserDefaultsTest, KeepsEveryTypeAcrossARestart)
{
    {
        JsonUserDefaults defaults(path());
        defaults.setBool(QStringLiteral("clipboard.enabled"), false);
        defaults.setInteger(QStringLiteral("history.limit"), 250);
        defaults.setDouble(QStringLiteral("inputSounds.volume"), 0.35);
        defaults.setString(QStringLiteral("settings.tab"), QStringLiteral("timer"));
        defaults.setData(QStringLiteral("blob"), QByteArray("\x00\x01\xff", 3));
        defaults.synchronize();
    }
    JsonUserDefaults reread(path());
    EXPECT_EQ(reread.optionalBool(QStringLiteral("clipboard.enabled")), false);
    EXPECT_EQ(reread.optionalInteger(QStringLiteral("history.limit")), 250);
    EXPECT_EQ(reread.optionalDouble(QStringLiteral("inputSounds.volume")), 0.35);
    EXPECT_EQ(reread.string(QStringLiteral("settings.tab")), QStringLiteral("timer"));
    EXPECT_EQ(reread.data(QStringLiteral("blob")), QByteArray("\x00\x01\xff", 3));
    EXPECT_FALSE(reread.contains(QStringLiteral("absent")));
    EXPECT_FALSE(reread.boolValue(QStringLiteral("absent")));
    EXPECT_EQ(reread.string(QStringLiteral("history.limit")), std::nullopt);
    // Only the suite file is left: the write went through a temporary file and a rename.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("com.varnoli.tolvane.json")});
}

TEST_F(UserDefaultsTest, NeverOverwritesAFileItCouldNotRead)
{
    const QByteArray damaged = "{ \"settings.tab\": \"timer\", oops";
    writeAll(path(), damaged);
    {
        JsonUserDefaults defaults(path());
        EXPECT_FALSE(defaults.isWritable());
        defaults.setString(QStringLiteral("settings.tab"), QStringLiteral("general"));
        EXPECT_EQ(defaults.string(QStringLiteral("settings.tab")), QStringLiteral("general"));
        defaults.synchronize();
    }
    EXPECT_EQ(readAll(path()), damaged);
    ASSERT_FALSE(sim.log->entries.isEmpty());
    EXPECT_EQ(sim.log->entries.first().category, QStringLiteral("defaults"));
}

TEST_F(UserDefaultsTest, RemovingAKeyIsWrittenToo)
{
    JsonUserDefaults defaults(path());
    defaults.setBool(QStringLiteral("a"), true);
    defaults.remove(QStringLiteral("a"));
    defaults.synchronize();
    EXPECT_FALSE(JsonUserDefaults(path()).contains(QStringLiteral("a")));
}

TEST_F(UserDefaultsTest, SuitesAreSeparateFilesThatCannotLeaveTheFolder)
{
    JsonUserDefaultsStore store([this] { return dir.path(); },
                                QStringLiteral("com.varnoli.tolvane"));
    store.standard().setBool(QStringLiteral("x"), true);
    store.suite(QStringLiteral("group.shared")).setBool(QStringLiteral("y"), true);
    store.suite(QStringLiteral("../escape")).setBool(QStringLiteral("z"), true);
    store.standard().synchronize();
    store.suite(QStringLiteral("group.shared")).synchronize();
    store.suite(QStringLiteral("../escape")).synchronize();
    EXPECT_FALSE(store.suite(QStringLiteral("group.shared")).contains(QStringLiteral("x")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("group.shared.json"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("../escape.json"))));
}
