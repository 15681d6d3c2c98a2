#include "Floating/Look/Color.h"
#include "Floating/Pieces/CollectionCapsule.h"
#include "Floating/Pieces/ListCategoryCapsules.h"
#include "PanelWidgetSupport.h"

#include <QSignalSpy>
#include <QTest>

TEST(CollectionCapsuleRules, TooltipAndAccessibleName)
{
    EXPECT_EQ(CollectionCapsule::toolTipFor(QStringLiteral("Images"), std::nullopt),
              QStringLiteral("Images"));
    EXPECT_EQ(CollectionCapsule::toolTipFor(QStringLiteral("Images"), QStringLiteral("Only")),
              QStringLiteral("Only"));
    EXPECT_EQ(CollectionCapsule::accessibleNameFor(QStringLiteral("Images"), std::nullopt),
              QStringLiteral("Images"));
    EXPECT_EQ(CollectionCapsule::accessibleNameFor(QStringLiteral("Images"), 0),
              QStringLiteral("Images, 0"));
    EXPECT_EQ(CollectionCapsule::accessibleNameFor(QStringLiteral("Images"), 12),
              QStringLiteral("Images, 12"));
}

TEST(CollectionCapsuleRules, ColoursFollowTheThemeAndTheSelection)
{
    const QColor primary(Qt::black);
    const QColor secondary(90, 90, 90);
    struct Case {
        bool darkText;
        bool selected;
        QColor symbol;
        QColor title;
    };
    const QColor accent(0x33, 0x66, 0xCC);
    const QColor ink(22, 22, 28);
    const Case cases[] = {
        {true, true, ink, ink},
        {false, true, Qt::white, Qt::white},
        {true, false, accent, primary},
        {false, false, accent, primary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.darkText << c.selected);
        const Theme theme{QStringLiteral("t"), QStringLiteral("T"), Theme::Shades{0, 0x3366CC, 0},
                          c.darkText};
        const auto colours = CollectionCapsule::colors(theme, c.selected, primary, secondary);
        EXPECT_EQ(colours.symbol.rgb(), c.symbol.rgb());
        EXPECT_EQ(colours.title.rgb(), c.title.rgb());
        if (c.selected) {
            EXPECT_EQ(colours.background.rgb(), accent.rgb());
            EXPECT_NEAR(colours.background.alphaF(), 0.92, 0.005);
            EXPECT_EQ(colours.count.rgb(), c.title.rgb());
            EXPECT_NEAR(colours.count.alphaF(), 0.85, 0.005);
        } else {
            EXPECT_EQ(colours.background.alpha(), 0);
            EXPECT_EQ(colours.count, secondary);
        }
    }
}

TEST_F(PanelWidgetTest, CapsuleRunsItsActionWithoutChangingItsSelection)
{
    int runs = 0;
    CollectionCapsule capsule(QStringLiteral("Photos"), QStringLiteral("photo"), std::nullopt,
                              false, false, std::nullopt, [&runs] { ++runs; });
    capsule.show();
    EXPECT_EQ(capsule.height(), 32);
    EXPECT_EQ(capsule.toolTip(), QStringLiteral("Photos"));
    EXPECT_EQ(capsule.accessibleName(), QStringLiteral("Photos"));
    EXPECT_TRUE(capsule.countText().isEmpty());
    EXPECT_EQ(PanelDecoration::surfaceStyle(&capsule).cornerRadius, 16);
    EXPECT_EQ(PanelDecoration::surfaceStyle(&capsule).legibility, 0.42);

    QTest::mouseClick(&capsule, Qt::LeftButton, {}, capsule.rect().center());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(capsule.isSelected());
    EXPECT_FALSE(capsule.isChecked());
    // The cut-away corner of the capsule takes no click.
    QTest::mouseClick(&capsule, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(runs, 1);
}

TEST_F(PanelWidgetTest, CapsuleWidthHugsContentOrFillsAColumn)
{
    CollectionCapsule bare(QStringLiteral("Docs"), QStringLiteral("doc"), std::nullopt, false,
                           false, std::nullopt, {});
    CollectionCapsule counted(QStringLiteral("Docs"), QStringLiteral("doc"), 0, false, false,
                              std::nullopt, {});
    CollectionCapsule column(QStringLiteral("Docs"), QStringLiteral("doc"), 0, false, true,
                             std::nullopt, {});
    EXPECT_EQ(counted.countText(), QStringLiteral("0"));
    EXPECT_GT(counted.sizeHint().width(), bare.sizeHint().width());
    EXPECT_EQ(column.sizeHint().width() - counted.sizeHint().width(),
              CollectionCapsule::minimumSpacer + CollectionCapsule::spacing);
    EXPECT_EQ(bare.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(column.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

TEST_F(PanelWidgetTest, SelectedCapsuleIsFilledWithTheHighlight)
{
    theme.darkText = true;
    CollectionCapsule capsule(QStringLiteral("Apps"), QStringLiteral("square.stack"), 3, true,
                              false, std::nullopt, {});
    capsule.show();
    EXPECT_TRUE(capsule.isChecked());
    // Between the symbol and the title, clear of both and of the surface's rim.
    const QPoint inPadding(CollectionCapsule::horizontalPadding + CollectionCapsule::symbolSize +
                               CollectionCapsule::spacing / 2,
                           CollectionCapsule::capsuleHeight / 4);
    const QColor filled = capsule.grab().toImage().pixelColor(inPadding);
    capsule.setSelected(false);
    const QColor cleared = capsule.grab().toImage().pixelColor(inPadding);
    // The highlight at 0.92 over whatever lies behind the capsule; the surface's overlay, drawn
    // above the content, shifts it by a few levels.
    const auto blend = [](int accent, int behind) { return 0.92 * accent + 0.08 * behind; };
    EXPECT_NEAR(filled.red(), blend(0x33, cleared.red()), 6);
    EXPECT_NEAR(filled.green(), blend(0x66, cleared.green()), 6);
    EXPECT_NEAR(filled.blue(), blend(0xCC, cleared.blue()), 6);
}

TEST(CategoryCapsuleRules, TitlesSymbolsHelpAndFrames)
{
    struct Case {
        KavoListCategory category;
        const char* title;
        const char* symbol;
        const char* help;
        const char* frame;
    };
    const Case cases[] = {
        {KavoListCategory::all, "All", "square.stack", "Show everything", "clipboard.category.all"},
        {KavoListCategory::text, "Text", "text.alignleft", "Show only Text",
         "clipboard.category.text"},
        {KavoListCategory::images, "Images", "photo", "Show only Images",
         "clipboard.category.images"},
        {KavoListCategory::gifs, "GIFs", "sparkles.rectangle.stack", "Show only GIFs",
         "clipboard.category.gifs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto capsule = ListCategoryCapsules::capsule(c.category);
        EXPECT_EQ(capsule.title, QLatin1String(c.title));
        EXPECT_EQ(capsule.symbol, QLatin1String(c.symbol));
        EXPECT_EQ(capsule.help, QLatin1String(c.help));
        EXPECT_EQ(ListCategoryCapsules::testFrameName(QStringLiteral("clipboard"), c.category),
                  QLatin1String(c.frame));
    }
}

TEST(CategoryCapsuleRules, MissingCountIsZero)
{
    const ListCategoryCapsules::Counts counts{{KavoListCategory::all, 7},
                                              {KavoListCategory::text, 5}};
    EXPECT_EQ(ListCategoryCapsules::count(counts, KavoListCategory::all), 7);
    EXPECT_EQ(ListCategoryCapsules::count(counts, KavoListCategory::images), 0);
    EXPECT_EQ(ListCategoryCapsules::count({}, KavoListCategory::gifs), 0);
}

TEST_F(PanelWidgetTest, CategoryCapsulesShowCountsAndRegisterTheirFrames)
{
    ListCategoryCapsules row(
        {{KavoListCategory::all, 9}, {KavoListCategory::text, 6}, {KavoListCategory::gifs, 3}},
        KavoListCategory::text, QStringLiteral("clipboard"));
    ASSERT_EQ(row.capsules().size(), 4);
    const QStringList expectedCounts{"9", "6", "0", "3"};
    const QStringList expectedTitles{"All", "Text", "Images", "GIFs"};
    QStringList registered;
    for (const auto& frame : frames)
        registered.append(frame.second);
    EXPECT_EQ(registered, (QStringList{"clipboard.category.all", "clipboard.category.text",
                                       "clipboard.category.images", "clipboard.category.gifs"}));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CollectionCapsule* capsule = row.capsules().at(i);
        EXPECT_EQ(frames.at(i).first, capsule);
        EXPECT_EQ(PanelDecoration::testFrameName(capsule), registered.at(i));
        EXPECT_EQ(capsule->title(), expectedTitles.at(i));
        EXPECT_EQ(capsule->countText(), expectedCounts.at(i));
        EXPECT_EQ(capsule->isSelected(), i == 1);
        EXPECT_FALSE(capsule->isFullWidth());
        EXPECT_DOUBLE_EQ(capsule->drawScale(), 0.9);
    }
    EXPECT_EQ(row.capsuleFor(KavoListCategory::images)->accessibleName(),
              QStringLiteral("Images, 0"));
    EXPECT_EQ(row.capsuleFor(KavoListCategory::images)->toolTip(),
              QStringLiteral("Show only Images"));

    row.setCounts({{KavoListCategory::images, 4}});
    EXPECT_EQ(row.capsuleFor(KavoListCategory::images)->countText(), QStringLiteral("4"));
    EXPECT_EQ(row.capsuleFor(KavoListCategory::all)->countText(), QStringLiteral("0"));
}

TEST_F(PanelWidgetTest, PressingACategoryChoosesIt)
{
    ListCategoryCapsules row({}, KavoListCategory::all, QStringLiteral("kavolist"));
    QSignalSpy chosen(&row, &ListCategoryCapsules::categoryChosen);
    row.show();
    CollectionCapsule* gifs = row.capsuleFor(KavoListCategory::gifs);
    QTest::mouseClick(gifs, Qt::LeftButton, {}, gifs->rect().center());
    EXPECT_EQ(row.selected(), KavoListCategory::gifs);
    EXPECT_TRUE(gifs->isSelected());
    EXPECT_FALSE(row.capsuleFor(KavoListCategory::all)->isSelected());
    // Pressing the chosen capsule again chooses it again.
    QTest::mouseClick(gifs, Qt::LeftButton, {}, gifs->rect().center());
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.at(1).at(0).value<KavoListCategory>(), KavoListCategory::gifs);
    EXPECT_EQ(row.selected(), KavoListCategory::gifs);
    EXPECT_EQ(PanelDecoration::testFrameName(gifs), QStringLiteral("kavolist.category.gifs"));
}

TEST_F(PanelLookTest, CategoryCapsulesAreFoundByTheSelfCheckRunner)
{
    QWidget window;
    auto* row = new ListCategoryCapsules({{KavoListCategory::images, 2}}, KavoListCategory::all,
                                         QStringLiteral("clipboard"), &window);
    row->move(10, 20);
    window.resize(600, 80);
    window.show();
    QCoreApplication::processEvents();
    for (KavoListCategory category : allKavoListCategories) {
        const QString name =
            ListCategoryCapsules::testFrameName(QStringLiteral("clipboard"), category);
        SCOPED_TRACE(name.toStdString());
        const std::optional<QRectF> frame = FloatingTestFrames::frame(name);
        ASSERT_TRUE(frame.has_value());
        const QWidget* capsule = row->capsuleFor(category);
        EXPECT_EQ(frame->toRect(), QRect(capsule->mapTo(&window, QPoint(0, 0)), capsule->size()));
    }
}
