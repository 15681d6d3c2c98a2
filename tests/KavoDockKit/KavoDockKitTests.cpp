#include "KavoDockKit/DockPlacement.h"
#include "KavoDockKit/DockSelection.h"
#include "KavoDockKit/DockUndoHistory.h"
#include "KavoDockKit/KavoDockDragExport.h"
#include "KavoDockKit/KavoDockDropReading.h"
#include "KavoDockKit/KavoDockItem.h"
#include "KavoDockKit/KavoDockSyncPolicy.h"

#include <QMimeData>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const QDateTime stamp(QDate(2025, 1, 31), QTime(14, 5, 9), QTimeZone::systemTimeZone());

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

} // namespace

TEST(KavoDockItemTest, DisplayNamesFollowKindAndPayload)
{
    struct Case {
        KavoDockItem item;
        QString expected;
    };
    const QDateTime now = stamp;
    KavoDockItem noURL;
    noURL.kind = KavoDockKind::file;
    KavoDockItem noText;
    noText.kind = KavoDockKind::text;
    const Case cases[] = {
        {KavoDockItem::file(QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf")), now),
         QStringLiteral("report.pdf")},
        {noURL, QStringLiteral("File")},
        {KavoDockItem::image(QByteArray("x"), now), QStringLiteral("Image")},
        {KavoDockItem::fromText(QStringLiteral("  a dragged   snippet  "), now),
         QStringLiteral("a dragged snippet")},
        {KavoDockItem::fromText(QString(40, u'a'), now), QString(40, u'a')},
        {KavoDockItem::fromText(QString(41, u'a'), now), QString(40, u'a') + u'…'},
        {KavoDockItem::fromText(QStringLiteral(" \n "), now), QStringLiteral("Empty")},
        {noText, QStringLiteral("Text")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(c.item.displayName(), c.expected);
    }
}

TEST(KavoDockItemTest, EveryNewItemHasItsOwnIdAndOnePayload)
{
    const auto a = KavoDockItem::fromText(QStringLiteral("x"), stamp);
    const auto b = KavoDockItem::fromText(QStringLiteral("x"), stamp);
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.fileURL || a.imageData);
    const auto f = KavoDockItem::file(QUrl::fromLocalFile(QStringLiteral("/a")), stamp);
    EXPECT_FALSE(f.text || f.imageData);
}

TEST(KavoDockDragExportTest, ImageExtensionsFromLeadingBytes)
{
    struct Case {
        const char* name;
        QByteArray data;
        const char* expected;
    };
    const Case cases[] = {
        {"png", bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A}), "png"},
        {"jpeg", bytes({0xFF, 0xD8, 0xFF, 0xE0}), "jpg"},
        {"gif", QByteArray("GIF89a"), "gif"},
        {"tiff little", bytes({0x49, 0x49, 0x2A, 0x00}), "tiff"},
        {"tiff big", bytes({0x4D, 0x4D, 0x00, 0x2A}), "tiff"},
        {"bmp", QByteArray("BM"), "bmp"},
        {"webp", QByteArray("RIFF\1\2\3\4WEBP"), "webp"},
        {"heic",
         QByteArray("\0\0\0\x18"
                    "ftypmif1",
                    12),
         "heic"},
        {"avif",
         QByteArray("\0\0\0\x18"
                    "ftypavif",
                    12),
         "avif"},
        {"other brand",
         QByteArray("\0\0\0\x18"
                    "ftypisom",
                    12),
         "png"},
        {"empty", QByteArray(), "png"},
        {"short riff", QByteArray("RIFF\1\2\3\4WEB"), "png"},
        {"unknown bytes", QByteArray("hello world!"), "png"},
        {"one byte", QByteArray("B"), "png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KavoDockDragExport::imageFileExtension(c.data), QLatin1String(c.expected));
    }
}

TEST(KavoDockDragExportTest, ImageFileNamesCarryStampIdAndTypeAndRepeat)
{
    const QUuid id(QStringLiteral("{1a2b3c4d-0000-4000-8000-000000000000}"));
    struct Case {
        const char* name;
        QByteArray data;
        const char* expected;
    };
    const Case cases[] = {
        {"png", bytes({0x89, 0x50, 0x4E, 0x47}), "Kavo Dock Image 2025-01-31 at 14.05.09 1A2B.png"},
        {"jpeg", bytes({0xFF, 0xD8, 0xFF}), "Kavo Dock Image 2025-01-31 at 14.05.09 1A2B.jpg"},
        {"gif", QByteArray("GIF87a"), "Kavo Dock Image 2025-01-31 at 14.05.09 1A2B.gif"},
        {"tiff", bytes({0x49, 0x49, 0x2A, 0x00}),
         "Kavo Dock Image 2025-01-31 at 14.05.09 1A2B.tiff"},
        {"unknown", QByteArray("zzzz"), "Kavo Dock Image 2025-01-31 at 14.05.09 1A2B.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString first = KavoDockDragExport::imageFileName(id, c.data, stamp);
        EXPECT_EQ(first, QLatin1String(c.expected));
        EXPECT_EQ(KavoDockDragExport::imageFileName(id, c.data, stamp), first);
    }
    const QUuid other(QStringLiteral("{9f000000-0000-4000-8000-000000000000}"));
    EXPECT_NE(KavoDockDragExport::imageFileName(other, QByteArray("zzzz"), stamp),
              KavoDockDragExport::imageFileName(id, QByteArray("zzzz"), stamp));
}

TEST(KavoDockDragExportTest, OnlyAnAcceptedPlainDropElsewhereRemovesTheItem)
{
    for (int bits = 0; bits < 8; ++bits) {
        const bool accepted = bits & 1, alt = bits & 2, onDock = bits & 4;
        SCOPED_TRACE(bits);
        EXPECT_EQ(KavoDockDragExport::removesItemAfterDrag(accepted, alt, onDock),
                  accepted && !alt && !onDock);
    }
    EXPECT_TRUE(KavoDockDragExport::allowsMove(false));
    EXPECT_FALSE(KavoDockDragExport::allowsMove(true));
}

TEST(KavoDockSyncPolicyTest, CapsWindowsAndKinds)
{
    EXPECT_TRUE(KavoDockSyncPolicy::fits(25000000, 25));
    EXPECT_FALSE(KavoDockSyncPolicy::fits(25000001, 25));
    const QDateTime added = stamp;
    const QDateTime expires =
        KavoDockSyncPolicy::expiresAt(added, KavoDockSyncPolicy::defaultExpirationHours);
    EXPECT_EQ(added.secsTo(expires), 172800);
    EXPECT_TRUE(KavoDockSyncPolicy::isExpired(expires, expires));
    EXPECT_FALSE(KavoDockSyncPolicy::isExpired(expires, expires.addSecs(-1)));
    EXPECT_EQ(KavoDockSyncedKinds::fromRawValue(QStringLiteral("image")),
              KavoDockSyncedKind::image);
    EXPECT_FALSE(KavoDockSyncedKinds::fromRawValue(QStringLiteral("Image")));
    EXPECT_EQ(KavoDockSyncedStore::fileNames(),
              (QStringList{QStringLiteral("KavoDockSynced.store"),
                           QStringLiteral("KavoDockSynced.store-shm"),
                           QStringLiteral("KavoDockSynced.store-wal")}));
}

TEST(KavoDockDropReadingTest, ReadingOrderOverWhatTheDragOffers)
{
    using Way = KavoDockDropReading::Result::Way;
    const QUrl fileA = QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"));
    const QUrl fileB = QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"));
    const QByteArray png = bytes({0x89, 0x50, 0x4E, 0x47, 1, 2});
    const QByteArray jpeg = bytes({0xFF, 0xD8, 0xFF, 1});
    struct Case {
        const char* name;
        std::function<void(QMimeData&)> fill;
        Way way;
        int files = 0;
        QByteArray image = {};
        QString text = {};
        bool unreadable = false;
    };
    const Case cases[] = {
        {"two files keep their order",
         [&](QMimeData& m) {
             m.setUrls({fileA, fileB});
         },
         Way::files, 2},
        {"files beat image data",
         [&](QMimeData& m) {
             m.setUrls({fileA});
             m.setData(QStringLiteral("image/png"), png);
         },
         Way::files, 1},
        {"rich text selection beats files and pictures",
         [&](QMimeData& m) {
             m.setText(QStringLiteral(" word "));
             m.setData(QStringLiteral("text/rtf"), "{\\rtf1 word}");
             m.setData(QStringLiteral("image/png"), png);
             m.setUrls({fileA});
         },
         Way::textSelection,
         0,
         {},
         QStringLiteral(" word ")},
        {"png kept over jpeg",
         [&](QMimeData& m) {
             m.setData(QStringLiteral("image/jpeg"), jpeg);
             m.setData(QStringLiteral("image/png"), png);
         },
         Way::image, 0, png},
        {"jpeg alone", [&](QMimeData& m) { m.setData(QStringLiteral("image/jpeg"), jpeg); },
         Way::image, 0, jpeg},
        {"tiff kept",
         [&](QMimeData& m) { m.setData(QStringLiteral("image/tiff"), QByteArray("II*\0x", 5)); },
         Way::image, 0, QByteArray("II*\0x", 5)},
        {"another image format is decoded",
         [&](QMimeData& m) { m.setData(QStringLiteral("image/bmp"), "BMxx"); }, Way::decodeImage, 0,
         QByteArray("BMxx")},
        {"a web link is text",
         [&](QMimeData& m) {
             m.setUrls({QUrl(QStringLiteral("https://example.org/x"))});
             m.setText(QStringLiteral("https://example.org/x"));
         },
         Way::text,
         0,
         {},
         QStringLiteral("https://example.org/x")},
        {"plain text kept with its spaces",
         [&](QMimeData& m) { m.setText(QStringLiteral("  hi  ")); },
         Way::text,
         0,
         {},
         QStringLiteral("  hi  ")},
        {"only white space takes nothing",
         [&](QMimeData& m) { m.setText(QStringLiteral(" \n\t ")); }, Way::nothing},
        {"nothing readable", [&](QMimeData& m) { m.setData(QStringLiteral("x-custom/a"), "z"); },
         Way::nothing},
        {"offered text that never came",
         [&](QMimeData& m) { m.setData(QStringLiteral("text/plain"), QByteArray()); },
         Way::nothing,
         0,
         {},
         {},
         true},
        {"an offered picture that never came",
         [&](QMimeData& m) { m.setData(QStringLiteral("image/png"), QByteArray()); },
         Way::nothing,
         0,
         {},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        c.fill(data);
        const auto r = KavoDockDropReading::read(data);
        EXPECT_EQ(r.way, c.way);
        EXPECT_EQ(r.files.size(), c.files);
        if (c.way == Way::files) {
            EXPECT_EQ(r.files.first(), fileA);
        }
        EXPECT_EQ(r.imageBytes, c.image);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.unreadable, c.unreadable);
    }
}

TEST(KavoDockDropReadingTest, WhitespaceTextIsAcceptableWhileMovingAndSupportedTypes)
{
    QMimeData spaces;
    spaces.setText(QStringLiteral("   "));
    EXPECT_TRUE(KavoDockDropReading::canAccept(spaces));
    QMimeData custom;
    custom.setData(QStringLiteral("x-custom/a"), "z");
    EXPECT_FALSE(KavoDockDropReading::canAccept(custom));

    struct Case {
        std::optional<QStringList> types;
        bool supported;
    };
    const Case cases[] = {
        {QStringList{QStringLiteral("text/uri-list")}, true},
        {QStringList{QStringLiteral("text/plain;charset=utf-8")}, true},
        {QStringList{QStringLiteral("UTF8_STRING")}, true},
        {QStringList{QStringLiteral("image/png")}, true},
        {QStringList{QStringLiteral("x-special/gnome-icon-list"), QStringLiteral("image/jpeg")},
         true},
        {QStringList{QStringLiteral("XdndDirectSave0")}, true},
        {QStringList{QStringLiteral("application/x-shelf-tile")}, false},
        {QStringList{}, false},
        {std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types ? c.types->join(u',').toStdString() : "unreadable");
        EXPECT_EQ(KavoDockDropReading::supportsDrag(c.types), c.supported);
    }
}

namespace {
// Drag data as another program's drag offers it: the formats are known at once, the content
// only by asking the source, which is counted here.
class AskedDragData final : public QMimeData {
public:
    explicit AskedDragData(QStringList offered) : offered_(std::move(offered)) {}
    QStringList formats() const override { return offered_; }
    bool hasFormat(const QString& format) const override { return offered_.contains(format); }
    mutable int asked = 0;

protected:
    QVariant retrieveData(const QString& format, QMetaType) const override
    {
        ++asked;
        if (format == QLatin1String("text/uri-list"))
            return QVariant::fromValue(QList<QVariant>{QUrl(QStringLiteral("file:///d/a.png"))});
        return QVariant(QStringLiteral("text"));
    }

private:
    QStringList offered_;
};
} // namespace

TEST(KavoDockDropReadingTest, AcceptingAMovingDragNeverAsksItsSourceForContent)
{
    struct Case {
        const char* name;
        QStringList formats;
        bool acceptable;
    } cases[] = {
        {"files", {QStringLiteral("text/uri-list")}, true},
        {"a picture", {QStringLiteral("image/png")}, true},
        {"a picture to decode", {QStringLiteral("image/bmp")}, true},
        {"text", {QStringLiteral("text/plain")}, true},
        {"a promised file", {QStringLiteral("XdndDirectSave0")}, true},
        {"nothing the dock holds", {QStringLiteral("x-custom/a")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AskedDragData data(c.formats);
        EXPECT_EQ(KavoDockDropReading::canAccept(data), c.acceptable);
        EXPECT_EQ(data.asked, 0);
    }
}

TEST(DockSelectionTest, PressesFollowFileManagerRules)
{
    QList<QUuid> ids;
    for (int i = 0; i < 7; ++i)
        ids.append(QUuid::createUuid());
    auto set = [&](std::initializer_list<int> at) {
        QSet<QUuid> s;
        for (int i : at)
            s.insert(ids[i]);
        return s;
    };
    using DockSelection::pressed;
    DockSelectionValue v;
    // Click 3rd, Shift-click 1st: the first three.
    v = pressed(v, ids, ids[2], false, false);
    v = pressed(v, ids, ids[0], true, false);
    EXPECT_EQ(v.selection, set({0, 1, 2}));
    EXPECT_EQ(v.anchor, ids[2]);
    // Ctrl-Shift-click the 6th adds third to sixth.
    v = pressed(v, ids, ids[5], true, true);
    EXPECT_EQ(v.selection, set({0, 1, 2, 3, 4, 5}));
    // A plain press on a selected card keeps the selection.
    EXPECT_EQ(pressed(v, ids, ids[4], false, false), v);
    // Ctrl-press on a selected card takes it out and makes it the anchor.
    const auto toggled = pressed(v, ids, ids[4], false, true);
    EXPECT_EQ(toggled.selection, set({0, 1, 2, 3, 5}));
    EXPECT_EQ(toggled.anchor, ids[4]);
    // Shift with nothing selected and no anchor selects the card and anchors there.
    const auto fresh = pressed({}, ids, ids[3], true, false);
    EXPECT_EQ(fresh.selection, set({3}));
    EXPECT_EQ(fresh.anchor, ids[3]);
    // An id not shown changes nothing.
    EXPECT_EQ(pressed(v, ids, QUuid::createUuid(), false, false), v);
    // Select-all and pruning.
    const auto all = DockSelection::selectAll({}, ids);
    EXPECT_EQ(all.selection.size(), 7);
    EXPECT_EQ(all.anchor, ids[0]);
    EXPECT_EQ(DockSelection::selectAll(v, {}), v);
    const auto kept = DockSelection::pruned(all, set({1, 2}));
    EXPECT_EQ(kept.selection, set({1, 2}));
    EXPECT_FALSE(kept.anchor);
}

TEST(DockSelectionTest, RubberBandTouchesCardsInTheVisibleStripOnly)
{
    const QList<QUuid> ids{QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid()};
    const QHash<QUuid, QRectF> frames{{ids[0], QRectF(10, 10, 118, 132)},
                                      {ids[1], QRectF(140, 10, 118, 132)},
                                      {ids[2], QRectF(600, 10, 118, 132)}};
    const QRectF strip(0, 0, 300, 150);
    const auto band = DockSelection::bandRect(QPointF(200, 140), QPointF(100, 100));
    EXPECT_EQ(band, QRectF(100, 100, 100, 40));
    EXPECT_EQ(DockSelection::banded(band, strip, frames, ids), (QList<QUuid>{ids[0], ids[1]}));
    EXPECT_TRUE(DockSelection::banded(QRectF(500, 0, 300, 50), strip, frames, ids).isEmpty());
    const auto added = DockSelection::bandSelection({}, {ids[2]}, {ids[1]}, ids);
    EXPECT_EQ(added.selection, (QSet<QUuid>{ids[1], ids[2]}));
    EXPECT_EQ(added.anchor, ids[1]);

    const QRectF surface(0, 0, 320, 160);
    EXPECT_TRUE(DockSelection::isBackground(QPointF(5, 5), surface, strip, frames, {}));
    EXPECT_FALSE(DockSelection::isBackground(QPointF(20, 20), surface, strip, frames, {}));
    EXPECT_FALSE(DockSelection::isBackground(QPointF(310, 5), surface, strip, frames,
                                             {QRectF(300, 0, 20, 20)}));
    EXPECT_FALSE(DockSelection::isBackground(QPointF(400, 5), surface, strip, frames, {}));
}

TEST(DockUndoHistoryTest, PuttingBackAGroupMatchesPuttingBackEachEntryInTurn)
{
    // The list as it stands when Undo comes (it may have changed since the removal), and the
    // places of the entries put back; items named "k…" are still held, so they stay once.
    const struct {
        const char* name;
        QStringList now;
        QList<QPair<int, QString>> entries;
    } cases[] = {
        {"into an empty dock", {}, {{0, "a"}, {1, "b"}, {2, "c"}}},
        {"between the held", {"x", "y", "z"}, {{0, "a"}, {2, "b"}, {5, "c"}}},
        {"past the end", {"x"}, {{3, "a"}, {7, "b"}}},
        {"one still held", {"x", "k1"}, {{0, "a"}, {1, "k1"}, {2, "b"}}},
        {"out of order", {"x", "y"}, {{2, "a"}, {0, "b"}, {2, "c"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QHash<QString, KavoDockItem> made;
        const auto item = [&made](const QString& name) {
            if (!made.contains(name))
                made.insert(name, KavoDockItem::fromText(name, stamp));
            return made.value(name);
        };
        QList<KavoDockItem> now;
        for (const QString& name : c.now)
            now.append(item(name));
        RemovalGroup group;
        for (const auto& [index, name] : c.entries)
            group.append({index, item(name)});
        QList<KavoDockItem> expected = now;
        QList<QUuid> expectedIDs;
        for (const RemovalEntry& e : group) {
            if (std::any_of(expected.begin(), expected.end(),
                            [&](const KavoDockItem& i) { return i.id == e.item.id; }))
                continue;
            expected.insert(std::clamp<qsizetype>(e.index, 0, expected.size()), e.item);
            expectedIDs.append(e.item.id);
        }
        QList<KavoDockItem> restored = now;
        EXPECT_EQ(DockUndoHistory::restore(restored, group), expectedIDs);
        ASSERT_EQ(restored.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_EQ(restored[i].id, expected[i].id) << "at " << i;
    }
}

TEST(DockUndoHistoryTest, TwentyOneRemovalsKeepTheLastTwentyAndGroupsSortByPosition)
{
    QList<KavoDockItem> items;
    for (int i = 0; i < 6; ++i)
        items.append(KavoDockItem::fromText(QString::number(i), stamp));
    const RemovalGroup group = DockUndoHistory::makeGroup(items, {items[4], items[1], items[2]});
    ASSERT_EQ(group.size(), 3);
    EXPECT_EQ(group[0].index, 1);
    EXPECT_EQ(group[1].index, 2);
    EXPECT_EQ(group[2].index, 4);
    EXPECT_TRUE(
        DockUndoHistory::makeGroup(items, {KavoDockItem::fromText(QStringLiteral("gone"), stamp)})
            .isEmpty());

    QList<KavoDockItem> after = items;
    for (const auto& e : group)
        after.removeIf([&](const KavoDockItem& i) { return i.id == e.item.id; });
    const QList<QUuid> restored = DockUndoHistory::restore(after, group);
    EXPECT_EQ(restored.size(), 3);
    ASSERT_EQ(after.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(after[i].id, items[i].id);
    EXPECT_TRUE(DockUndoHistory::restore(after, group).isEmpty());

    DockUndoHistory history;
    for (int i = 0; i < 21; ++i)
        history.pushRemoval({{i, items[0]}});
    EXPECT_EQ(history.undoCount(), 20);
    int undone = 0;
    std::optional<int> oldest;
    while (auto g = history.takeUndo()) {
        ++undone;
        oldest = g->first().index;
    }
    EXPECT_EQ(undone, 20);
    EXPECT_EQ(oldest, 1);
    EXPECT_EQ(history.redoCount(), 20);
    EXPECT_TRUE(history.takeRedo());
    EXPECT_EQ(history.undoCount(), 1);
    history.pushRemoval({});
    EXPECT_EQ(history.redoCount(), 0);
}

TEST(DockPlacementTest, OffsetsAndClamps)
{
    using namespace DockPlacement;
    const Frame visible{0, 0, 1440, 876};
    struct Case {
        const char* name;
        Offset offset;
        double w, h;
        Frame expected;
    };
    const Case cases[] = {
        {"default", offset(std::nullopt, 40.0), 300, 200, {1124, 666, 300, 200}},
        {"zero zero", offset(0.0, 0.0), 300, 200, {1132, 676, 300, 200}},
        {"off the left", offset(2000.0, 10.0), 300, 200, {8, 666, 300, 200}},
        {"off the bottom", offset(16.0, 2000.0), 300, 200, {1124, 8, 300, 200}},
        {"wider than the frame", offset(16.0, 10.0), 1500, 200, {-68, 666, 1500, 200}},
        {"taller than the frame", offset(16.0, 10.0), 300, 1000, {1124, -124, 300, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compositionFrame(c.w, c.h, visible, c.offset), c.expected);
    }
    EXPECT_EQ(offset(5.0, std::nullopt), (Offset{5, 0}));
    EXPECT_EQ(offsetAfterMove(visible, {1200, 700, 300, 200}), (Offset{0, 0}));
    EXPECT_EQ(offsetAfterMove(visible, {1000, 600, 300, 200}), (Offset{140, 76}));
    EXPECT_EQ(maxLength(1600), 900);
    EXPECT_DOUBLE_EQ(maxLength(1000), 620);
}

TEST(DockTextsTest, StatusAndShareNote)
{
    EXPECT_EQ(DockTexts::statusToolTip(1),
              QStringLiteral("Kavo Dock and Kavo Share — 1 item. Click to show."));
    EXPECT_EQ(DockTexts::statusToolTip(3),
              QStringLiteral("Kavo Dock and Kavo Share — 3 items. Click to show."));
    EXPECT_EQ(DockTexts::shareNote(QStringLiteral("oops"), true, {}), QStringLiteral("oops"));
    EXPECT_EQ(DockTexts::shareNote(std::nullopt, false, {QStringLiteral("a.txt")}),
              QStringLiteral("Adding “a.txt”…"));
    EXPECT_EQ(DockTexts::shareNote(std::nullopt, false, {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("Adding 2 items…"));
    EXPECT_FALSE(DockTexts::shareNote(std::nullopt, false, {}));
}
