#include "TimerKit/TimerStore.h"

#include "Support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TimerKit;

namespace {

constexpr double t = 750000000.0;
const QUuid teaId = QUuid::fromString(QStringLiteral("6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B"));

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One valid session object, to be varied by each case.
const char* const validSession =
    R"({"id":"6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B","name":"Tea",)"
    R"("kind":{"countdown":{"duration":300,"target":750000300}},"notifiedCompletion":false})";

} // namespace

TEST(TimerStore, WritesTheDocumentedFormCompactlyInKeyOrder)
{
    EXPECT_EQ(TimerStore::encode({}), QByteArray("[]"));

    const auto tea = TimerSession::countdown(QStringLiteral("Tea"), 300, t, teaId);
    EXPECT_EQ(TimerStore::encode({tea}),
              QByteArray(R"([{"id":"6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B","name":"Tea",)"
                         R"("kind":{"countdown":{"duration":300,"target":750000300}},)"
                         R"("notifiedCompletion":false}])"));

    auto watch =
        TimerSession(teaId, QStringLiteral("Run \"fast\"\n"), TimerSession::Stopwatch{t + 0.25},
                     12.4, false, TimerAlertSound::submarine);
    EXPECT_EQ(TimerStore::encode({watch}),
              QByteArray(R"([{"id":"6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B",)"
                         R"("name":"Run \"fast\"\n","kind":{"stopwatch":{"start":750000000.25}},)"
                         R"("pausedValue":12.4,"notifiedCompletion":false,)"
                         R"("alertSound":"Submarine"}])"));
}

TEST(TimerStore, RoundTripsEveryField)
{
    auto paused = TimerSession::countdown(QStringLiteral("Paused"), 90, t + 0.1);
    paused.pause(t + 12.345);
    auto notified = TimerSession::countdown(QStringLiteral("Done"), 1, t, QUuid::createUuid(),
                                            TimerAlertSound::glass);
    notified.markNotifiedIfJustFinished(t + 2);
    const QList<TimerSession> sessions{
        paused, notified, TimerSession::stopwatch(QStringLiteral("Ünïcödé ✓"), t - 1e6),
        TimerSession::countdown(QString(), -5, t)};
    const auto decoded = TimerStore::decode(TimerStore::encode(sessions));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, sessions);
}

TEST(TimerStore, ReadingRules)
{
    const QByteArray valid(validSession);
    const auto withSession = [](const QByteArray& object) { return "[" + object + "]"; };
    const auto replace = [&](const char* from, const char* to) {
        QByteArray copy = valid;
        copy.replace(from, to);
        return withSession(copy);
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        bool loads;
    };
    const Case cases[] = {
        {"a valid file", withSession(valid), true},
        {"an empty array", "[]", true},
        {"empty bytes", "", false},
        {"not JSON", "[{", false},
        {"an object, not an array", valid, false},
        {"an element that is not an object", "[1]", false},
        {"missing notifiedCompletion", replace(R"(,"notifiedCompletion":false)", ""), false},
        {"missing id", replace(R"("id":"6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B",)", ""), false},
        {"missing name", replace(R"("name":"Tea",)", ""), false},
        {"missing kind",
         replace(R"("kind":{"countdown":{"duration":300,"target":750000300}},)", ""), false},
        {"a lower-case id",
         replace("6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B", "6f1c2b9a-3d4e-4f50-8a6b-7c8d9e0f1a2b"),
         true},
        {"an id that is not a UUID", replace("6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B", "tea"), false},
        {"an id in braces",
         replace("6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B", "{6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B}"),
         false},
        {"a number as name", replace(R"("Tea")", "7"), false},
        {"a string as notifiedCompletion",
         replace(R"("notifiedCompletion":false)", R"("notifiedCompletion":"false")"), false},
        {"both kinds", replace(R"({"countdown")", R"({"stopwatch":{"start":1},"countdown")"),
         false},
        {"neither kind", replace(R"({"countdown":{"duration":300,"target":750000300}})", "{}"),
         false},
        {"a countdown without target", replace(R"(,"target":750000300)", ""), false},
        {"a countdown without duration", replace(R"("duration":300,)", ""), false},
        {"a stopwatch without start",
         replace(R"({"countdown":{"duration":300,"target":750000300}})", R"({"stopwatch":{}})"),
         false},
        {"a text duration", replace("300,", R"("300",)"), false},
        {"sound ping in lower case", replace("}}", R"(}},"alertSound":"ping")"), false},
        {"sound Ping", replace("}}", R"(}},"alertSound":"Ping")"), true},
        {"a null sound", replace("}}", R"(}},"alertSound":null)"), true},
        {"a number as sound", replace("}}", R"(}},"alertSound":3)"), false},
        {"a null paused value", replace("}}", R"(}},"pausedValue":null)"), true},
        {"a text paused value", replace("}}", R"(}},"pausedValue":"1")"), false},
        {"unknown keys", replace("}}", R"(,"extra":[1]}},"colour":"red")"), true},
        {"a bad second element", "[" + valid + ",{}]", false},
        {"a number out of range", replace("300,", "1e999,"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TimerStore::decode(c.bytes).has_value(), c.loads) << c.bytes.constData();
    }
}

TEST(TimerStore, OlderFilesLoadAsRunningSessionsWithTheDefaultSound)
{
    const auto sessions = TimerStore::decode(QByteArray("[") + validSession + "]");
    ASSERT_TRUE(sessions);
    ASSERT_EQ(sessions->size(), 1);
    const TimerSession& tea = sessions->front();
    EXPECT_EQ(tea.id(), teaId);
    EXPECT_EQ(tea.name(), QStringLiteral("Tea"));
    EXPECT_FALSE(tea.isPaused());
    EXPECT_FALSE(tea.alertSound());
    EXPECT_EQ(tea.countdownKind()->duration, 300);
    EXPECT_EQ(tea.countdownKind()->target, 750000300);
}

TEST(TimerStore, NumbersBeyondTheSafeRangeAreClampedOnRead)
{
    QByteArray bytes = QByteArray("[") + validSession + "]";
    bytes.replace("300,", "1e200,");
    const auto sessions = TimerStore::decode(bytes);
    ASSERT_TRUE(sessions);
    EXPECT_EQ(sessions->front().countdownKind()->duration, TimerSession::safeLimit);
}

TEST(TimerStore, UrlIsTimerJsonInTheDataDirectoryWhichItCreates)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("a/b/Tolvane"));
    const QString url = TimerStore::url(data);
    EXPECT_EQ(url, QDir(data).filePath(QStringLiteral("Timer.json")));
    EXPECT_TRUE(QFileInfo(data).isDir());
}

TEST(TimerStore, SaveAndLoad)
{
    QTemporaryDir dir;
    const QString path = TimerStore::url(dir.path());

    const auto missing = TimerStore::load(path);
    EXPECT_EQ(missing.status, TimerStore::LoadStatus::missing);
    EXPECT_TRUE(missing.sessions.isEmpty());

    const QList<TimerSession> sessions{
        TimerSession::countdown(QStringLiteral("Tea"), 300, t, teaId)};
    const auto saved = TimerStore::save(sessions, path);
    EXPECT_TRUE(saved.written);
    EXPECT_TRUE(saved.movedAsidePath.isEmpty());
    const auto loaded = TimerStore::load(path);
    EXPECT_EQ(loaded.status, TimerStore::LoadStatus::loaded);
    EXPECT_EQ(loaded.sessions, sessions);

    EXPECT_TRUE(TimerStore::save({}, path).written);
    EXPECT_EQ(readFile(path), QByteArray("[]"));
    // The atomic write leaves no temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Timer.json")});
}

TEST(TimerStore, AnUnreadableFileIsMovedAsideBeforeTheFirstSave)
{
    QTemporaryDir dir;
    const QString path = TimerStore::url(dir.path());
    const QByteArray bad = QByteArray("[") + validSession + R"(,{"id":"broken"}])";
    writeFile(path, bad);

    const auto loaded = TimerStore::load(path);
    EXPECT_EQ(loaded.status, TimerStore::LoadStatus::unreadable);
    EXPECT_TRUE(loaded.sessions.isEmpty());
    // Loading leaves the bad file where it is.
    EXPECT_EQ(readFile(path), bad);

    const QList<TimerSession> sessions{TimerSession::stopwatch(QStringLiteral("New"), t)};
    const auto first = TimerStore::save(sessions, path);
    EXPECT_TRUE(first.written);
    EXPECT_EQ(first.movedAsidePath, path + QStringLiteral(".unreadable"));
    EXPECT_EQ(readFile(first.movedAsidePath), bad);
    EXPECT_EQ(TimerStore::load(path).sessions, sessions);

    // The next save finds a good file and moves nothing.
    const auto second = TimerStore::save({}, path);
    EXPECT_TRUE(second.written);
    EXPECT_TRUE(second.movedAsidePath.isEmpty());
    EXPECT_EQ(readFile(path + QStringLiteral(".unreadable")), bad);

    // A later bad file never replaces the first one set aside.
    writeFile(path, "not json");
    const auto third = TimerStore::save({}, path);
    EXPECT_EQ(third.movedAsidePath, path + QStringLiteral(".unreadable.2"));
    EXPECT_EQ(readFile(third.movedAsidePath), QByteArray("not json"));
    EXPECT_EQ(readFile(path + QStringLiteral(".unreadable")), bad);
}

TEST(TimerStore, AFailedSaveLeavesThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = TimerStore::url(dir.path());
    ASSERT_TRUE(
        TimerStore::save({TimerSession::stopwatch(QStringLiteral("Kept"), t)}, path).written);
    const QByteArray before = readFile(path);

    // The disk is full: the replacement cannot be written, so the old list stays.
    {
        const FileSizeLimit full(8);
        EXPECT_FALSE(TimerStore::save({TimerSession::stopwatch(QStringLiteral("Lost"), t),
                                       TimerSession::stopwatch(QStringLiteral("Lost"), t)},
                                      path)
                         .written);
    }
    EXPECT_EQ(readFile(path), before);
}
