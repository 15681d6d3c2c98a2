#include "TimerKit/UserTimerPreset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TimerKit;

namespace {
const QUuid teaId = QUuid::fromString(QStringLiteral("6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B"));

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(TimerPresetStore, WritesCompactKeysInOrderAndReadsThemBack)
{
    const QList<UserTimerPreset> presets{
        {teaId, QStringLiteral("Tea \"green\""), 180, TimerAlertSound::glass},
        {QUuid::createUuid(), QStringLiteral("Focus"), 1500.5, std::nullopt}};
    const QByteArray bytes = TimerPresetStore::encode(presets);
    EXPECT_TRUE(
        bytes.startsWith("[{\"id\":\"6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B\",\"name\":"
                         "\"Tea \\\"green\\\"\",\"duration\":180,\"alertSound\":\"Glass\"},"))
        << bytes.toStdString();
    EXPECT_EQ(TimerPresetStore::decode(bytes), presets);
    EXPECT_EQ(TimerPresetStore::encode({}), QByteArray("[]"));
}

TEST(TimerPresetStore, DecodesAllOrNothing)
{
    const QByteArray good = "{\"id\":\"6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B\",\"name\":\"Tea\","
                            "\"duration\":180";
    struct Case {
        const char* label;
        QByteArray bytes;
        bool decodes;
        std::optional<TimerAlertSound> sound;
    };
    const Case cases[] = {
        {"no sound key", "[" + good + "}]", true, std::nullopt},
        {"null sound", "[" + good + ",\"alertSound\":null}]", true, std::nullopt},
        {"own sound, other keys ignored", "[" + good + ",\"alertSound\":\"Hero\",\"x\":1}]", true,
         TimerAlertSound::hero},
        {"unknown sound", "[" + good + ",\"alertSound\":\"ping\"}]", false, std::nullopt},
        {"duration beyond a double",
         "[{\"id\":\"6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B\","
         "\"name\":\"Tea\",\"duration\":1e400}]",
         false, std::nullopt},
        {"duration as text",
         "[{\"id\":\"6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B\","
         "\"name\":\"Tea\",\"duration\":\"180\"}]",
         false, std::nullopt},
        {"braced id",
         "[{\"id\":\"{6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B}\",\"name\":\"T\","
         "\"duration\":1}]",
         false, std::nullopt},
        {"missing name", "[{\"id\":\"6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B\",\"duration\":1}]",
         false, std::nullopt},
        {"not an array", "{}", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto decoded = TimerPresetStore::decode(c.bytes);
        ASSERT_EQ(decoded.has_value(), c.decodes);
        if (decoded) {
            ASSERT_EQ(decoded->size(), 1);
            EXPECT_EQ(decoded->first().alertSound, c.sound);
        }
    }
}

TEST(TimerPresetStore, AnUnreadableFileIsMovedAsideBeforeTheFirstSave)
{
    QTemporaryDir dir;
    const QString path = TimerPresetStore::url(dir.filePath(QStringLiteral("data")));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("TimerPresets.json"));
    EXPECT_EQ(TimerPresetStore::load(path).status, TimerPresetStore::LoadStatus::missing);
    const QByteArray bad = "[{\"id\":\"6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B\",\"name\":\"Tea\","
                           "\"duration\":-1e999}]";
    writeFile(path, bad);
    const auto loaded = TimerPresetStore::load(path);
    EXPECT_EQ(loaded.status, TimerPresetStore::LoadStatus::unreadable);
    EXPECT_TRUE(loaded.presets.isEmpty());

    const auto saved = TimerPresetStore::save({{teaId, QStringLiteral("Tea"), 60, {}}}, path);
    EXPECT_TRUE(saved.written);
    EXPECT_EQ(saved.movedAsidePath, path + QStringLiteral(".unreadable"));
    EXPECT_EQ(readFile(saved.movedAsidePath), bad);
    EXPECT_EQ(TimerPresetStore::load(path).presets.size(), 1);
}

TEST(UserTimerPresets, TrimsTabsAndSpaceSeparatorsButNotLineBreaks)
{
    struct Case {
        QString name;
        QString trimmed;
    };
    const Case cases[] = {
        {QStringLiteral("  Tea  "), QStringLiteral("Tea")},
        {QStringLiteral("\tTea\u00A0\u2003"), QStringLiteral("Tea")},
        {QStringLiteral(" \t\u3000 "), QString()},
        {QStringLiteral("\nTea\n"), QStringLiteral("\nTea\n")},
        {QStringLiteral("Green Tea"), QStringLiteral("Green Tea")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserTimerPresets::trimmedName(c.name), c.trimmed) << c.name.toStdString();
}
