#include "ClipboardHistoryKit/ClipboardCloudSync.h"
#include "ClipboardHistoryKit/ClipboardSyncMerge.h"
#include "SyncFolderKit/SyncContainer.h"
#include "SyncFolderKit/SyncStorage.h"

#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDateTime base(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
QDateTime at(int minute)
{
    return base.addSecs(minute * 60);
}

ClipboardSyncedState stateWith(QList<ClipboardCloudClip> clips,
                               std::optional<QList<ClipboardCloudRichClip>> rich = std::nullopt)
{
    return {std::move(clips), ClipboardHistoryLimit::ten, at(0), std::move(rich)};
}

class FolderContainer final : public SyncContainer {
public:
    explicit FolderContainer(QString folder) : folder_(std::move(folder)) {}
    std::optional<QString> containerFolder(const QString& identifier) const override
    {
        return folder_ + u'/' + identifier;
    }
    bool makeUbiquitous(const QString&) override { return true; }
    void requestDownload(const QString&) override {}
    std::optional<SyncError> uploadingError(const QString&) const override { return {}; }

private:
    QString folder_;
};

} // namespace

TEST(ClipboardSyncMerge, TakesTheEarliestCopyOfEachNewId)
{
    const QUuid shared = QUuid::createUuid();
    const QUuid tie = QUuid::createUuid();
    const QUuid known = QUuid::createUuid();
    QMap<QString, ClipboardSyncedState> states{
        {"Office", stateWith({{shared, "office copy", at(5)},
                              {tie, "office tie", at(3)},
                              {known, "known", at(9)}})},
        {"Mac", stateWith({{shared, "mac copy", at(2)},
                           {tie, "mac tie", at(3)},
                           {QUuid::createUuid(), "Original clipboard content", at(8)},
                           {QUuid::createUuid(), "original clipboard content", at(7)}})},
    };
    const auto clips =
        ClipboardSyncMerge::newClips(states, {known}, ClipboardCloudSync::selfTestJunkText);
    ASSERT_EQ(clips.size(), 3);
    EXPECT_EQ(clips[0].text, "original clipboard content"); // only the exact text is excluded
    EXPECT_EQ(clips[1].text, "mac tie");                    // "Mac" sorts before "Office"
    EXPECT_EQ(clips[2].text, "mac copy");                   // the earlier time wins
    EXPECT_TRUE(ClipboardSyncMerge::newRichClips(states, {}).isEmpty());
}

TEST(ClipboardSyncMerge, DeviceOrderFollowsUnicodeScalarsNotUtf16)
{
    const QUuid id = QUuid::createUuid();
    // U+FF21 sorts after U+1F600 in UTF-16 (surrogates are 0xD8..), before it in scalars.
    const QString wide = QString::fromUtf8("\uFF21");
    const QString emoji = QString::fromUtf8("😀");
    QMap<QString, ClipboardSyncedState> states{{emoji, stateWith({{id, "emoji", at(1)}})},
                                               {wide, stateWith({{id, "wide", at(1)}})}};
    EXPECT_EQ(ClipboardSyncMerge::newClips(states, {}, {}).value(0).text, "wide");
}

TEST(ClipboardSyncMerge, AcceptsOnlyWhatFitsAmongTheNewestUnpinned)
{
    using D = ClipboardSyncMerge::Dated;
    QList<D> incoming;
    for (int i = 0; i < 15; ++i)
        incoming << D{QUuid::createUuid(), at(i)};
    auto accepted = ClipboardSyncMerge::incomingWithinLimit(incoming, {}, 10, {});
    EXPECT_EQ(accepted.size(), 10);
    EXPECT_FALSE(accepted.contains(incoming[4].id));
    EXPECT_TRUE(accepted.contains(incoming[5].id));

    QList<D> local;
    for (int i = 0; i < 10; ++i)
        local << D{QUuid::createUuid(), at(100 + i)};
    EXPECT_TRUE(ClipboardSyncMerge::incomingWithinLimit(incoming, local, 10, {}).isEmpty());
    EXPECT_FALSE(ClipboardSyncMerge::incomingWithinLimit(incoming, {}, 10, {incoming[14].id})
                     .contains(incoming[14].id));
    EXPECT_TRUE(ClipboardSyncMerge::incomingWithinLimit(incoming, {}, 0, {}).isEmpty());
    EXPECT_TRUE(ClipboardSyncMerge::incomingWithinLimit(incoming, {}, -3, {}).isEmpty());

    // Equal times: the smaller id text comes first.
    const D small{QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-00000000000a")), at(1)};
    const D large{QUuid::fromString(QStringLiteral("ffffffff-0000-0000-0000-000000000000")), at(1)};
    EXPECT_TRUE(
        ClipboardSyncMerge::incomingWithinLimit({small}, {large}, 1, {}).contains(small.id));
    EXPECT_TRUE(ClipboardSyncMerge::incomingWithinLimit({large}, {small}, 1, {}).isEmpty());
}

TEST(ClipboardSyncMerge, IncomingTakesOnlyNewRecordsThatFitAmongTheNewestUnpinned)
{
    struct Local {
        const char* label;
        int minute;
        bool pinned;
    };
    struct Peer {
        const char* label;
        int minute;
        const char* text = "copied";
    };
    struct Case {
        const char* name;
        QList<Local> local;
        QStringList deleted;
        qint64 limit;
        QList<Peer> texts;
        QList<Peer> riches;
        QStringList declined;
        QStringList accepted;
        qsizetype offered;
    };
    const Case cases[] = {
        {"a pinned local clip never pushes an incoming one out",
         {{"A", 10, true}},
         {},
         1,
         {{"B", 5}},
         {},
         {},
         {"B"},
         1},
        {"a newer unpinned local clip does", {{"A", 10, false}}, {}, 1, {{"B", 5}}, {}, {}, {}, 1},
        {"a clip held here, pinned or not, is not offered again",
         {{"A", 1, true}, {"C", 2, false}},
         {},
         10,
         {{"A", 9}},
         {{"C", 8}},
         {},
         {},
         0},
        {"a declined id stays out, even the newest",
         {},
         {},
         10,
         {{"B", 5}, {"C", 6}},
         {},
         {"C"},
         {"B"},
         2},
        {"a remembered deletion is not imported again",
         {},
         {"D", "R"},
         10,
         {{"D", 5}, {"B", 4}},
         {{"R", 6}},
         {},
         {"B"},
         1},
        {"the limit keeps the newest, text and rich alike",
         {{"L", 4, false}},
         {},
         2,
         {{"T1", 1}, {"T5", 5}},
         {{"R6", 6}},
         {},
         {"R6", "T5"},
         3},
        {"the self-check's pasteboard text never travels",
         {},
         {},
         10,
         {{"J", 5, "Original clipboard content"}},
         {},
         {},
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QHash<QString, QUuid> ids;
        const auto id = [&](const QString& label) {
            if (!ids.contains(label))
                ids.insert(label, QUuid::createUuid());
            return ids.value(label);
        };
        ClipboardSyncMerge::MergeBase base;
        base.limit = c.limit;
        for (const QString& label : c.deleted)
            base.existingIDs.insert(id(label));
        for (const Local& local : c.local)
            base.hold(id(local.label), at(local.minute), local.pinned);
        QList<ClipboardCloudClip> texts;
        for (const Peer& peer : c.texts)
            texts.append({id(peer.label), peer.text, at(peer.minute)});
        QList<ClipboardCloudRichClip> riches;
        for (const Peer& peer : c.riches)
            riches.append({id(peer.label),
                           ClipboardRichKind::image,
                           {},
                           at(peer.minute),
                           QStringLiteral("%1.png").arg(peer.label),
                           3});
        QSet<QUuid> declined;
        for (const QString& label : c.declined)
            declined.insert(id(label));

        const auto incoming =
            ClipboardSyncMerge::incoming({{"Mac", stateWith(texts, riches)}}, base, declined);
        QStringList accepted;
        for (const QUuid& taken : incoming.accepted)
            accepted << ids.key(taken);
        accepted.sort();
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(incoming.offered, c.offered);
        EXPECT_EQ(incoming.texts.size() + incoming.riches.size(), c.offered);
    }
}

TEST(ClipboardSyncMerge, DuplicateRowsKeepThePinnedOrTheEarliest)
{
    struct Row {
        QUuid id;
        bool pinned;
        QDateTime created;
    };
    const QUuid a = QUuid::createUuid();
    const std::function<QUuid(const Row&)> id = [](const Row& r) { return r.id; };
    const std::function<bool(const Row&)> pinned = [](const Row& r) { return r.pinned; };
    const std::function<QDateTime(const Row&)> created = [](const Row& r) { return r.created; };
    EXPECT_EQ(ClipboardSyncMerge::duplicateRowsToRemove<Row>(
                  {{a, false, at(1)}, {a, true, at(2)}, {a, false, at(0)}}, id, pinned, created),
              (QList<int>{0, 2}));
    EXPECT_EQ(ClipboardSyncMerge::duplicateRowsToRemove<Row>(
                  {{a, false, at(3)}, {a, false, at(1)}, {a, false, at(2)}}, id, pinned, created),
              (QList<int>{0, 2}));
    EXPECT_TRUE(ClipboardSyncMerge::duplicateRowsToRemove<Row>(
                    {{a, false, at(1)}, {QUuid::createUuid(), false, at(1)}}, id, pinned, created)
                    .isEmpty());
}

TEST(ClipboardSyncedState, RoundTripsAndLeavesOutOnlyWhatDoesNotRead)
{
    const ClipboardCloudRichClip rich{
        QUuid::createUuid(), ClipboardRichKind::gif, "t", at(3), "abc.gif", 12};
    ClipboardSyncedState state = stateWith({{QUuid::createUuid(), "hi", at(1).addMSecs(250)}},
                                           QList<ClipboardCloudRichClip>{rich});
    EXPECT_EQ(ClipboardSyncedState::decode(state.encoded()), state);
    EXPECT_TRUE(state.encoded().contains(
        state.clips[0].id.toString(QUuid::WithoutBraces).toUpper().toUtf8()));

    const QByteArray clip =
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","text":"x","createdAt":1.5})";
    const QUuid id("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    struct Case {
        const char* name;
        QByteArray json;
        bool readable;
        int clipCount;
        int richCount; // -1: absent
        int skipped;
        QSet<QUuid> skippedIds;
    };
    const Case cases[] = {
        {"minimal",
         R"({"clips":[)" + clip + R"(],"historyLimit":20,"historyLimitUpdatedAt":0})",
         true,
         1,
         -1,
         0,
         {}},
        {"null rich",
         R"({"clips":[],"historyLimit":20,"historyLimitUpdatedAt":0,"richClips":null})",
         true,
         0,
         -1,
         0,
         {}},
        {"unknown keys",
         R"({"x":{"y":1},"clips":[],"historyLimit":10,"historyLimitUpdatedAt":0,"richClips":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"image","text":"","createdAt":1,"assetName":"a.png","byteCount":3,"extra":true}]})",
         true,
         0,
         1,
         0,
         {}},
        // The file's own keys: a fault there leaves the whole file out.
        {"limit 30",
         R"({"clips":[],"historyLimit":30,"historyLimitUpdatedAt":0})",
         false,
         0,
         0,
         0,
         {}},
        {"number as string",
         R"({"clips":[],"historyLimit":"10","historyLimitUpdatedAt":0})",
         false,
         0,
         0,
         0,
         {}},
        {"no stamp", R"({"clips":[],"historyLimit":10})", false, 0, 0, 0, {}},
        {"clips an object",
         R"({"clips":{},"historyLimit":10,"historyLimitUpdatedAt":0})",
         false,
         0,
         0,
         0,
         {}},
        {"rich clips a string",
         R"({"clips":[],"historyLimit":10,"historyLimitUpdatedAt":0,"richClips":"x"})",
         false,
         0,
         0,
         0,
         {}},
        // One record's fault costs only that record.
        {"kind video",
         R"({"clips":[)" + clip +
             R"(],"historyLimit":10,"historyLimitUpdatedAt":0,"richClips":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"video","text":"","createdAt":1,"assetName":"a.png","byteCount":3}]})",
         true,
         1,
         0,
         1,
         {id}},
        {"byte count as string",
         R"({"clips":[],"historyLimit":10,"historyLimitUpdatedAt":0,"richClips":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"gif","text":"","createdAt":1,"assetName":"a.gif","byteCount":"3"}]})",
         true,
         0,
         0,
         1,
         {id}},
        {"bad uuid beside a good clip",
         R"({"clips":[{"id":"nope","text":"x","createdAt":1},)" + clip +
             R"(],"historyLimit":10,"historyLimitUpdatedAt":0})",
         true,
         1,
         -1,
         1,
         {}},
        {"missing text",
         R"({"clips":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","createdAt":1}],"historyLimit":10,"historyLimitUpdatedAt":0})",
         true,
         0,
         -1,
         1,
         {id}},
        {"a clip that is a number",
         R"({"clips":[3,)" + clip + R"(],"historyLimit":10,"historyLimitUpdatedAt":0})",
         true,
         1,
         -1,
         1,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkippedRecords skipped;
        const auto decoded = ClipboardSyncedState::decode(c.json, &skipped);
        ASSERT_EQ(decoded.has_value(), c.readable);
        if (!decoded)
            continue;
        EXPECT_EQ(decoded->clips.size(), c.clipCount);
        if (c.richCount < 0) {
            EXPECT_FALSE(decoded->richClips);
        } else {
            ASSERT_TRUE(decoded->richClips);
            EXPECT_EQ(decoded->richClips->size(), c.richCount);
        }
        EXPECT_EQ(skipped.count, c.skipped);
        EXPECT_EQ(skipped.ids, c.skippedIds);
    }
}

class ClipboardCloudFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        storage.setContainer(std::make_shared<FolderContainer>(temp.path()));
        assets = *ClipboardCloudSync::assetDirectory(storage);
    }
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir temp;
    SyncStorage storage;
    QString assets;
};

TEST_F(ClipboardCloudFolder, AssetReadsCheckTheContentAgainstTheName)
{
    using O = ClipboardCloudSync::AssetReadOutcome;
    const QByteArray png("\x89PNG image bytes");
    const QString name = ClipboardAsset::name(png, ClipboardRichKind::image);
    EXPECT_TRUE(ClipboardCloudSync::writeAssetIfNeeded(png, name, storage));
    const auto ready = ClipboardCloudSync::readAsset(name, storage);
    EXPECT_EQ(ready.outcome, O::ready);
    EXPECT_EQ(ready.bytes, png);

    write(assets + u'/' + name, png.left(5)); // cut short
    EXPECT_EQ(ClipboardCloudSync::readAsset(name, storage).outcome, O::corrupt);

    const QString waiting = ClipboardAsset::name("other", QStringLiteral("gif"));
    write(assets + u'/' + u'.' + waiting + QStringLiteral(".icloud"), {});
    EXPECT_EQ(ClipboardCloudSync::readAsset(waiting, storage).outcome, O::downloading);
    // Only the placeholder: counts as there, nothing is written.
    EXPECT_TRUE(ClipboardCloudSync::writeAssetIfNeeded("other", waiting, storage));
    EXPECT_FALSE(QFile::exists(assets + u'/' + waiting));

    EXPECT_EQ(
        ClipboardCloudSync::readAsset(ClipboardAsset::name("x", QStringLiteral("png")), storage)
            .outcome,
        O::missing);
    for (const QString bad : {"", ".", "..", "../../etc/passwd", "a/b.png"})
        EXPECT_EQ(ClipboardCloudSync::readAsset(bad, storage).outcome, O::corrupt)
            << bad.toStdString();
    EXPECT_FALSE(ClipboardCloudSync::writeAssetIfNeeded("x", "../escape.png", storage));

    SyncStorage none;
    EXPECT_EQ(ClipboardCloudSync::readAsset(name, none).outcome, O::missing);
}

TEST_F(ClipboardCloudFolder, PublishedStatesReachTheOtherDevicesOnly)
{
    const auto state =
        stateWith({{QUuid::createUuid(), "from mac", at(1)}}, QList<ClipboardCloudRichClip>{});
    ClipboardCloudSync::publish(state, "Mac", storage);
    ClipboardCloudSync::publish(state, "Mac 2", storage);
    ClipboardCloudSync::publish(state, "Office", storage);
    const QString folder = *ClipboardCloudSync::directory(storage);
    write(folder + "/Broken.json", "{");

    const auto read = ClipboardCloudSync::readOtherDevices("Office", storage);
    EXPECT_EQ(read.keys(), QStringList{"Mac"});
    EXPECT_EQ(read.value("Mac"), state);
    EXPECT_TRUE(QFile::exists(folder + "/Assets"));
}
