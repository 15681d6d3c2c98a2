// The fixtures, shared conditions and collection passes the UI self-check suites build on.

#include "Clipboard/ClipboardStore.h"
#include "Floating/FloatingTestSupport.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "KavoListKit/TextReplacement.h"
#include "SelfCheck/CollectionPasses.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/RunnerFixtures.h"
#include "SelfCheck/SuiteConditions.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonObject>

namespace FloatingCalculatorSelfTest {

namespace {

class SuiteHelperTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        FloatingTestFrames::resetForTesting();
    }
    void TearDown() override
    {
        FloatingTestFrames::resetForTesting();
        FloatingTest::TearDown();
    }
    static void record(const QString& name)
    {
        FloatingTestFrames::instances()[name][QStringLiteral("view")] = QRectF(0, 0, 10, 10);
    }
};

bool isSolid(const QImage& image, const QColor& colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixelColor(x, y) != colour)
                return false;
    return true;
}

} // namespace

TEST_F(SuiteHelperTest, TheGIFFixtureIsThreeSolidFramesThatLoopForever)
{
    QByteArray bytes = makeGIF();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.imageCount(), 3);
    EXPECT_EQ(reader.loopCount(), -1) << "repeats forever";
    const QColor colours[] = {SystemColor::red, SystemColor::green, SystemColor::blue};
    for (const QColor& colour : colours) {
        SCOPED_TRACE(colour.name().toStdString());
        const QImage frame = reader.read();
        ASSERT_FALSE(frame.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(frame.size(), QSize(160, 100));
        EXPECT_TRUE(isSolid(frame, colour));
        EXPECT_EQ(reader.nextImageDelay(), 300);
    }
    EXPECT_FALSE(reader.canRead());
}

TEST_F(SuiteHelperTest, ShelfFixturesAreMadeUpAppsThatTakeThePaletteInTurn)
{
    const auto ids = shelfFixtureIDs(QStringLiteral("many"), 0, 24);
    ASSERT_EQ(ids.size(), 24);
    EXPECT_EQ(ids.first(), (MenuBarItemID{shelfFixturePrefix + "many0", QStringLiteral("#0")}));
    EXPECT_EQ(ids.last(), (MenuBarItemID{shelfFixturePrefix + "many23", QStringLiteral("#0")}));
    EXPECT_EQ(shelfFixtureID(QStringLiteral("many"), 12).bundleID, shelfFixturePrefix + "many12");

    const auto items = shelfFixtureItems(ids, QStringLiteral("Lots "));
    ASSERT_EQ(items.size(), 24);
    EXPECT_EQ(items.at(7).itemID, ids.at(7));
    EXPECT_EQ(items.at(7).appName, QStringLiteral("Lots 7"));
    EXPECT_EQ(items.at(7).pid, 0);
    EXPECT_TRUE(items.at(7).frame.isEmpty());
    // Six colours: the seventh app is drawn like the first, the eighth like the second.
    const auto fill = [](const DiscoveredItem& item) { return item.icon.pixelColor(10, 32); };
    EXPECT_EQ(fill(items.at(0)), SystemColor::blue);
    EXPECT_EQ(fill(items.at(1)), SystemColor::orange);
    EXPECT_EQ(fill(items.at(6)), fill(items.at(0)));
    EXPECT_EQ(fill(items.at(7)), fill(items.at(1)));

    const auto leading = shelfFixtureItems(ids, QStringLiteral("Position "), 3);
    ASSERT_EQ(leading.size(), 3);
    EXPECT_EQ(leading.last().appName, QStringLiteral("Position 2"));
    EXPECT_TRUE(shelfFixtureItems({}, QStringLiteral("App ")).isEmpty());
}

TEST_F(SuiteHelperTest, TheFakeAppIconIsARoundedSquareWithAWhiteDot)
{
    const QImage icon = fakeAppIcon(SystemColor::teal);
    EXPECT_EQ(icon.size(), QSize(64, 64));
    EXPECT_EQ(icon.pixelColor(1, 1).alpha(), 0) << "outside the square";
    EXPECT_EQ(icon.pixelColor(5, 5).alpha(), 0) << "in the rounded corner";
    EXPECT_EQ(icon.pixelColor(10, 32), SystemColor::teal);
    EXPECT_EQ(icon.pixelColor(32, 32), QColor(Qt::white));
}

TEST_F(SuiteHelperTest, TheSavedShortcutTableReadsBackEntryByEntry)
{
    QJsonObject table;
    table.insert(QStringLiteral("calculator"), QJsonObject{{QStringLiteral("enabled"), false}});
    table.insert(QStringLiteral("timer"), QJsonObject{{QStringLiteral("combo"), 12}}); // damaged
    sim.defaults->standardSuite.values.insert(GlobalShortcuts::storeKey, table);
    const auto saved = savedShortcuts();
    EXPECT_EQ(saved.keys(), QStringList{QStringLiteral("calculator")});
    EXPECT_EQ(saved.value(QStringLiteral("calculator")),
              (GlobalShortcuts::Stored{std::nullopt, false}));

    sim.defaults->standardSuite.values = {};
    EXPECT_TRUE(savedShortcuts().isEmpty());
}

TEST_F(SuiteHelperTest, AHintSitsBelowItsAnchorInsideTheScreenOnWholePoints)
{
    using Rect = Platform::ScreenRect;
    const Rect screen{0, 0, 1440, 900};
    const Platform::ScreenSize hint{300, 30};
    struct Case {
        const char* name;
        Rect anchor;
        Rect expected;
    };
    const Case cases[] = {
        {"below, centred", {600, 500, 100, 40}, {500, 464, 300, 30}},
        {"above at the bottom edge", {600, 10, 100, 40}, {500, 56, 300, 30}},
        {"6 pt inside the right edge", {1400, 500, 40, 40}, {1134, 464, 300, 30}},
        {"6 pt inside the left edge", {0, 500, 40, 40}, {6, 464, 300, 30}},
        {"above a tall anchor, kept under the top edge", {600, 20, 100, 870}, {500, 864, 300, 30}},
        {"fractions widen to whole points", {600.5, 500.25, 100, 40}, {500, 464, 301, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(expectedHintFrame(c.anchor, hint, screen), c.expected);
    }
}

TEST_F(SuiteHelperTest, RoundingGoesHalfAwayFromZero)
{
    const std::pair<double, int> cases[] = {{12.5, 13}, {-12.5, -13}, {12.49, 12}, {-0.4, 0}};
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(rounded(value), expected);
    }
}

TEST_F(SuiteHelperTest, ClipboardCardsCountOnlyTheFirstFortyAndOnlyWithAPanel)
{
    FloatingTools::configure(
        {{FloatingToolID::clipboard, [] { return new Recorder; }, {}, {}, {}}});
    for (int index : {0, 3, 39, 40, 41})
        record(QStringLiteral("clipboard.card.") + QString::number(index));
    record(QStringLiteral("clipboard.category.all"));
    record(QStringLiteral("clipboard.category.text"));
    record(QStringLiteral("clipboard.category.images"));
    EXPECT_EQ(clipCards(), 0) << "no panel yet";
    EXPECT_FALSE(allCategoryCapsulesRecorded());

    FloatingTools::host(FloatingToolID::clipboard).show();
    ASSERT_TRUE(FloatingTools::host(FloatingToolID::clipboard).panel());
    EXPECT_EQ(clipCards(), 3);
    EXPECT_FALSE(allCategoryCapsulesRecorded()) << "the GIFs capsule has no frame";
    record(QStringLiteral("clipboard.category.gifs"));
    EXPECT_TRUE(allCategoryCapsulesRecorded());
}

TEST_F(SuiteHelperTest, DetailPiecesWriteWhatIsMissingAsTheSuitesExpect)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    KavoDockItem nameless = KavoDockItem::file(QUrl(), now);
    nameless.fileURL.reset();
    KavoDockItem textless = KavoDockItem::fromText(QString(), now);
    textless.text.reset();
    const QList<KavoDockItem> dock{
        KavoDockItem::file(QUrl::fromLocalFile(QStringLiteral("/tmp/Plan.txt")), now),
        nameless,
        KavoDockItem::image(QByteArray("x"), now),
        KavoDockItem::fromText(QStringLiteral("a long line of text that goes on past forty"), now),
        textless,
    };
    struct Case {
        const char* name;
        QString written;
        QString expected;
    };
    const Case cases[] = {
        {"no frame", text(std::optional<Platform::ScreenRect>()), QStringLiteral("-")},
        {"a frame", text(std::optional<Platform::ScreenRect>({1, 2, 3.5, 4})),
         QStringLiteral("{{1, 2}, {3.5, 4}}")},
        {"no number", text(std::optional<int>(), -1), QStringLiteral("-1")},
        {"no window", zText(nullptr, 999), QStringLiteral("999")},
        {"booleans", text(true) + text(false), QStringLiteral("truefalse")},
        {"kinds", kindsText({ClipKind::gif, ClipKind::richText, ClipKind::text}),
         QStringLiteral(R"(["gif", "richText", "text"])")},
        {"milliseconds", millisecondsText(0.01234), QStringLiteral("12.3 ms")},
        {"cpu", cpuText(1.2, 0.805), QStringLiteral("1.20% vs 0.81%")},
        {"dock", dockItemsText(dock),
         QStringLiteral("Plan.txt, File, Image, a long line of text that goes on past fo…, Text")},
        {"no dock", dockItemsText({}), QString()},
        {"indices", indicesText({0, 2, 3}), QStringLiteral("0,2,3")},
        {"writers", writersText({QStringLiteral("a"), QStringLiteral("b")}),
         QStringLiteral("a | b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.written, c.expected);
    }
}

TEST_F(SuiteHelperTest, HiddenFeaturesCountAsFlatWithinFifteenPercentOrHalfAPoint)
{
    struct Case {
        double before;
        double after;
        bool flat;
    };
    const Case cases[] = {
        {0.2, 0.69, true}, {0.2, 0.7, false}, // half a point over a quiet start
        {10, 11.4, true},  {10, 11.5, false}, // fifteen percent over a busy one
        {1, 0.1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after);
        EXPECT_EQ(cpuStayedFlat(c.before, c.after), c.flat);
    }
}

TEST_F(SuiteHelperTest, ShelfEntriesSayHowTheyAreDrawnAndWhichAreTheAppsOwn)
{
    const auto entry = [](ShelfIcon icon) {
        ShelfState::Entry e;
        e.icon = std::move(icon);
        return e;
    };
    const QImage image(4, 4, QImage::Format_ARGB32);
    const QList<ShelfState::Entry> entries{
        entry(ShelfIcon::glyph(image, true)), entry(ShelfIcon::glyph(image, false)),
        entry(ShelfIcon::app(image)), entry(ShelfIcon::named(QStringLiteral("clock"))),
        entry(ShelfIcon::placeholder())};
    EXPECT_EQ(iconKinds(entries),
              (QList<QString>{"glyph-template", "glyph-colour", "app", "symbol", "placeholder"}));

    EXPECT_TRUE(isOwnShelfItem({QStringLiteral("com.tolvane.module.timer"), {}}));
    EXPECT_TRUE(isOwnShelfItem({QStringLiteral("com.varnoli.tolvane.floatingproto"), {}}));
    EXPECT_FALSE(isOwnShelfItem({shelfFixturePrefix + "app0", QStringLiteral("#0")}));
}

TEST_F(SuiteHelperTest, PassesKeepTheOrderAndSearchesTreatEmptyListsAsTheyShould)
{
    const QList<int> none;
    EXPECT_TRUE(mapped(none, [](int n) { return n * 2; }).isEmpty());
    EXPECT_FALSE(firstWhere(none, [](int) { return true; }));
    EXPECT_FALSE(anyWhere(none, [](int) { return true; }));
    EXPECT_TRUE(allWhere(none, [](int) { return false; }));

    const QList<int> some = numbers(3, 7);
    EXPECT_EQ(some, (QList<int>{3, 4, 5, 6}));
    EXPECT_EQ(firstWhere(some, [](int n) { return n % 2 == 0; }), 4);
    EXPECT_EQ(
        compactMapped(some, [](int n) { return n % 2 ? std::optional<int>(n) : std::nullopt; }),
        (QList<int>{3, 5}));
    EXPECT_EQ(enumeratedMapped(
                  some, [](int offset, int n) { return offset * 10 + n; }, 2),
              (QList<int>{3, 14}));

    // kavoList is served by the clipboard's window, so both count the same panels.
    const auto both = hosts({FloatingToolID::clipboard, FloatingToolID::kavoList});
    EXPECT_EQ(both.at(0), both.at(1));
    EXPECT_EQ(compositionFrames(both),
              (QList<std::optional<Platform::ScreenRect>>{std::nullopt, std::nullopt}));
    EXPECT_TRUE(zIndices(both).isEmpty()) << "a host without a panel on screen is left out";
    EXPECT_EQ(panelCounts({FloatingToolID::clipboard, FloatingToolID::kavoList}),
              (QList<int>{0, 0}));
}

TEST_F(SuiteHelperTest, SoundSamplesAreNamedByStyleAndMeasuredByTheirLoudestSample)
{
    EXPECT_EQ(sampleKeys(KeyboardSoundStyle::typewriter, {"key", "wide", "return"}),
              (QList<QString>{"keyboard.typewriter.key", "keyboard.typewriter.wide",
                              "keyboard.typewriter.return"}));
    EXPECT_EQ(peak({}), 0.0f);
    EXPECT_EQ(peak({0.1f, -0.7f, 0.5f}), 0.7f) << "a negative swing counts by its size";
}

TEST_F(SuiteHelperTest, KavoListItemsShowUnderTheTabOfTheirKind)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    struct Case {
        const char* name;
        TextReplacement item;
        KavoListCategory category;
    };
    const Case cases[] = {
        {"text", TextReplacement::text("sig", "Best", now), KavoListCategory::text},
        {"picture", TextReplacement::image("pic", "x", KavoListTypes::png, now),
         KavoListCategory::images},
        {"animation", TextReplacement::image("wave", makeGIF(), KavoListTypes::gif, now),
         KavoListCategory::gifs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(category(c.item), c.category);
    }
}

} // namespace FloatingCalculatorSelfTest
