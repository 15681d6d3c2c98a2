#include "ShelfFixture.h"

#include "Shelf/OwnModuleItems.h"
#include "Shelf/ShelfGlyphExtractor.h"
#include "Shelf/ShelfIconCache.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPainter>

namespace {

QImage bar(int w, int h, QColor colour = QColor(200, 200, 200))
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QImage withGlyph(QImage image, QRect glyph, QColor colour)
{
    QPainter painter(&image);
    painter.fillRect(glyph, colour);
    return image;
}

QJsonArray index()
{
    QFile file(ShelfIconCache::directory() + "/index.json");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

} // namespace

TEST(ShelfGlyphExtractor, KeepsOnlyRealGlyphsTrimmedWithAMargin)
{
    struct Case {
        const char* name;
        QImage capture;
        std::optional<QSize> size;
        bool isTemplate;
    };
    const Case cases[] = {
        {"2 px high", withGlyph(bar(10, 2), {2, 0, 4, 2}, Qt::black), std::nullopt, false},
        {"flat", bar(12, 12), std::nullopt, false},
        {"one pixel", withGlyph(bar(12, 12), {5, 5, 1, 1}, Qt::black), std::nullopt, false},
        {"five opaque pixels", withGlyph(bar(12, 12), {3, 5, 5, 1}, Qt::black), QSize(7, 3), true},
        {"white on grey", withGlyph(bar(20, 20, QColor(90, 90, 90)), {6, 6, 8, 8}, Qt::white),
         QSize(10, 10), true},
        {"colour",
         withGlyph(withGlyph(bar(20, 20), {2, 2, 5, 5}, Qt::red), {10, 10, 5, 5}, Qt::blue),
         QSize(15, 15), false},
        {"touching the edge", withGlyph(bar(10, 10), {0, 0, 4, 4}, Qt::black), QSize(5, 5), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto glyph = ShelfGlyphExtractor::extract(c.capture);
        ASSERT_EQ(glyph.has_value(), c.size.has_value());
        if (!glyph)
            continue;
        EXPECT_EQ(glyph->first.size(), *c.size);
        EXPECT_EQ(glyph->second, c.isTemplate);
    }
    const auto red = ShelfGlyphExtractor::extract(
        withGlyph(withGlyph(bar(20, 20), {2, 2, 5, 5}, Qt::red), {10, 10, 5, 5}, Qt::blue));
    const QColor inside = red->first.pixelColor(2, 2);
    EXPECT_EQ(inside.red(), 255);
    EXPECT_EQ(inside.alpha(), 255);
    const auto black =
        ShelfGlyphExtractor::extract(withGlyph(bar(12, 12), {3, 5, 5, 1}, Qt::black));
    EXPECT_EQ(black->first.pixelColor(1, 1), QColor(0, 0, 0, 255));
    EXPECT_EQ(black->first.pixelColor(0, 0).alpha(), 0);
}

TEST_F(ShelfTest, StoredGlyphsOutliveTheRunAndWinForTheirApp)
{
    auto& cache = ShelfIconCache::shared();
    cache.resetForTesting();
    const MenuBarItemID id{"x.y-z", "Wi-Fi 2"};
    const QImage capture = withGlyph(bar(20, 20), {6, 6, 8, 8}, Qt::black);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(cache.store(capture, id));
    EXPECT_TRUE(cache.hasGlyph(id));
    EXPECT_TRUE(QFile::exists(ShelfIconCache::directory() + "/x.y_z_Wi_Fi_2.png"));
    ASSERT_EQ(index().size(), 1);
    EXPECT_EQ(index().first().toObject().value("template"), QJsonValue(true));
    EXPECT_FALSE(cache.store(bar(20, 20), MenuBarItemID{"flat", "#0"}));

    // A new run finds it in the folder, template flag and all.
    cache.forgetForTesting();
    EXPECT_TRUE(cache.hasGlyph(id));
    const auto icon = cache.icon(id, std::nullopt);
    EXPECT_EQ(icon.kind, ShelfIcon::Kind::glyph);
    EXPECT_TRUE(icon.isTemplate);
    EXPECT_EQ(icon.image.size(), QSize(10, 10));

    cache.resetForTesting();
    EXPECT_FALSE(QDir(ShelfIconCache::directory()).exists());
    EXPECT_FALSE(cache.hasGlyph(id));
}

TEST_F(ShelfTest, IconsComeFromGlyphsSymbolsOrOnceRenderedAppIcons)
{
    auto& cache = ShelfIconCache::shared();
    cache.resetForTesting();
    const MenuBarItemID stored{"app.glyph", "a"};
    cache.store(withGlyph(bar(20, 20), {6, 6, 8, 8}, Qt::black), stored);
    EXPECT_EQ(cache.icon(stored, std::nullopt).kind, ShelfIcon::Kind::glyph);
    EXPECT_TRUE(cache.icon(stored, std::nullopt).isTemplate);
    EXPECT_EQ(cache.icon({"app.glyph", "other label"}, std::nullopt).kind, ShelfIcon::Kind::glyph);

    const auto timer = cache.icon(OwnModuleItems::itemID(OwnModule::timer), std::nullopt);
    EXPECT_EQ(timer.kind, ShelfIcon::Kind::symbol);
    EXPECT_EQ(timer.symbol, "timer");
    EXPECT_EQ(cache.icon({"com.tolvane.module.timer", "other"}, std::nullopt).kind,
              ShelfIcon::Kind::placeholder);

    DiscoveredItem info{{"app.icon", "one"}, "App", bar(64, 64, Qt::green), {}, 5, {}};
    const auto first = cache.icon(info.itemID, info);
    const auto second = cache.icon({"app.icon", "two"}, info);
    EXPECT_EQ(first.kind, ShelfIcon::Kind::app);
    EXPECT_EQ(first.image.size(), QSize(52, 52));
    EXPECT_EQ(first, second);
    EXPECT_EQ(cache.renders(), 1);
}

TEST_F(ShelfTest, GlyphFileNamesAreCutAndNeverClash)
{
    struct Case {
        MenuBarItemID id;
        QString name;
    };
    const Case cases[] = {
        {{"x.y-z", "Wi-Fi 2"}, "x.y_z_Wi_Fi_2.png"},
        {{"a/b", QString::fromUtf8("ü ☃ /..")}, QString::fromUtf8("a_b_ü____...png")},
        {{QString(150, u'a'), "l"}, QString(120, u'a') + ".png"},
        {{QString(150, QChar(0x00e9)), "l"}, QString(100, QChar(0x00e9)) + ".png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(ShelfIconCache::fileName(c.id), c.name);
    }
    auto& cache = ShelfIconCache::shared();
    cache.resetForTesting();
    const QImage capture = withGlyph(bar(20, 20), {6, 6, 8, 8}, Qt::black);
    cache.store(capture, {"a b", "c"});
    cache.store(capture, {"a_b", "c"});
    QStringList files;
    for (const auto& v : index())
        files << v.toObject().value("file").toString();
    EXPECT_EQ(files, (QStringList{"a_b_c.png", "a_b_c_2.png"}));
}

TEST_F(ShelfTest, AnIndexNamingAPathOutsideTheFolderIsSkipped)
{
    auto& cache = ShelfIconCache::shared();
    cache.resetForTesting();
    QDir().mkpath(ShelfIconCache::directory());
    withGlyph(bar(20, 20), {6, 6, 8, 8}, Qt::black).save(dir.filePath("outside.png"));
    QFile file(ShelfIconCache::directory() + "/index.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"bundleID":"a","itemLabel":"b","file":"../outside.png","template":true}])");
    file.close();
    cache.forgetForTesting();
    EXPECT_FALSE(cache.hasGlyph({"a", "b"}));
}
