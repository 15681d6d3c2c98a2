#include "ClipboardFixture.h"

#include "Clipboard/ClipboardMobileStore.h"

#include <QDir>

namespace {

class ClipboardMobileStoreTest : public ClipboardTest {};

} // namespace

TEST_F(ClipboardMobileStoreTest, KeepsEveryFieldOfItsClipsAcrossAReopen)
{
    EXPECT_EQ(ClipboardMobileStore::path(),
              sim.paths->dataHome() + QStringLiteral("/ClipboardMobile.sqlite"));
    QString error;
    auto store = ClipboardMobileStore::makeContainer(&error);
    ASSERT_TRUE(store) << error.toStdString();

    ClipMobileItem text(QStringLiteral("héllo"));
    text.isStarred = true;
    text.createdAt = QDateTime::fromMSecsSinceEpoch(1'800'000'000'123, Qt::UTC);
    const ClipMobileItem gif(ClipboardRichKind::gif, QByteArray(1000, 'g'), QStringLiteral("x"),
                             QStringLiteral("abc.gif"));
    const ClipMobileItem empty(ClipboardRichKind::image, QByteArray(""), QStringLiteral("plain"),
                               QStringLiteral("e.png"));
    const auto textId = store->insert(text);
    const auto gifId = store->insert(gif);
    const auto emptyId = store->insert(empty);
    ASSERT_TRUE(textId && gifId && emptyId);
    // The same clip twice is two rows: nothing is unique but the row.
    ASSERT_TRUE(store->insert(text));

    auto row = store->rows()[1];
    row.item.isStarred = true;
    ASSERT_TRUE(store->save(row));
    ASSERT_TRUE(store->remove(store->rows()[3].id));
    EXPECT_FALSE(store->remove(9999));

    store.reset();
    store = ClipboardMobileStore::makeContainer();
    ASSERT_TRUE(store);
    const auto rows = store->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].id, *textId);
    const ClipMobileItem& back = rows[0].item;
    EXPECT_EQ(back.text, QStringLiteral("héllo"));
    EXPECT_TRUE(back.isStarred);
    EXPECT_EQ(back.createdAt, text.createdAt);
    EXPECT_EQ(back.uuid, text.uuid);
    EXPECT_EQ(back.kindRaw, QStringLiteral("text"));
    EXPECT_FALSE(back.assetData);
    EXPECT_FALSE(back.assetName);
    EXPECT_EQ(back.storedBytes(), 6);

    EXPECT_EQ(rows[1].item.richKind(), ClipboardRichKind::gif);
    EXPECT_TRUE(rows[1].item.isStarred) << "saved";
    EXPECT_EQ(rows[1].item.assetData, QByteArray(1000, 'g'));
    EXPECT_EQ(rows[1].item.assetName, QStringLiteral("abc.gif"));
    ASSERT_TRUE(rows[2].item.assetData) << "present but empty stays present";
    EXPECT_EQ(rows[2].item.storedBytes(), 0);
}

TEST_F(ClipboardMobileStoreTest, AStoreThatCannotBeOpenedSaysWhy)
{
    const QString folder = scratch.filePath(QStringLiteral("a folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString error;
    EXPECT_FALSE(ClipboardMobileStore::open(folder, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Could not open the Clipboard store: ")))
        << error.toStdString();
    EXPECT_GT(error.size(), QStringLiteral("Could not open the Clipboard store: ").size());
}
