#include "LookTestSupport.h"

#include "Floating/Look/AlphaBlur.h"
#include "Floating/Look/FloatingLayerPictures.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingRest.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolThemed.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Panels/Themed.h"
#include "Platform/sim/SimWindowing.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

QRectF onlyRegion(const FloatingHitRegions& regions, double* radius = nullptr)
{
    if (regions.shapes.size() != 1)
        return {};
    if (radius)
        *radius = regions.shapes.begin()->cornerRadius;
    return regions.shapes.begin()->rect;
}

// A list of 10 rows of 40 points in a 200 x 100 scroll area placed at (10, 10) in the panel.
struct ScrollingList {
    explicit ScrollingList(QWidget* panel)
    {
        area = new QScrollArea(panel);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setGeometry(10, 10, 200, 100);
        auto* content = new QWidget;
        content->setFixedSize(200, 400);
        for (int i = 0; i < 10; ++i) {
            auto* row = new QWidget(content);
            row->setGeometry(0, i * 40, 200, 40);
            rows.append(row);
        }
        area->setWidget(content);
        floatingScrollClip(area);
    }
    void scrollTo(int y)
    {
        area->verticalScrollBar()->setValue(y);
        QCoreApplication::processEvents();
    }
    QScrollArea* area;
    QList<QWidget*> rows;
};

QColor pixel(QWidget* widget, QPoint at)
{
    return widget->grab().toImage().pixelColor(at);
}

} // namespace

TEST_F(LookTest, HitRegionFollowsItsViewWhileShown)
{
    PanelRoot panel;
    auto* card = new QWidget(panel.widget.get());
    card->setGeometry(20, 30, 100, 40);
    floatingHitRegion(card, 12);
    EXPECT_TRUE(panel.regions.shapes.isEmpty()); // not on screen yet

    QSignalSpy written(&FloatingEnvironment::of(panel.widget.get()),
                       &FloatingEnvironment::hitRegionsChanged);
    panel.show();
    double radius = 0;
    EXPECT_EQ(onlyRegion(panel.regions, &radius), QRectF(20, 30, 100, 40));
    EXPECT_EQ(radius, 12);
    EXPECT_GE(written.count(), 1);

    card->move(50, 60);
    card->resize(80, 20);
    EXPECT_EQ(onlyRegion(panel.regions), QRectF(50, 60, 80, 20));

    card->hide();
    EXPECT_TRUE(panel.regions.shapes.isEmpty());
    card->show();
    EXPECT_EQ(onlyRegion(panel.regions), QRectF(50, 60, 80, 20));

    // A parent's move reaches the region too, in the panel's coordinates.
    auto* group = new QWidget(panel.widget.get());
    group->setGeometry(100, 100, 200, 150);
    card->setParent(group);
    card->move(5, 5);
    card->show();
    group->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(onlyRegion(panel.regions), QRectF(105, 105, 80, 20));
    group->move(120, 110);
    EXPECT_EQ(onlyRegion(panel.regions), QRectF(125, 115, 80, 20));

    delete card;
    EXPECT_TRUE(panel.regions.shapes.isEmpty());
}

TEST_F(LookTest, HitRegionsAreClippedToTheirScrollArea)
{
    PanelRoot panel;
    ScrollingList list(panel.widget.get());
    floatingHitRegion(list.rows[2], 10); // rows at 80...120 in the content: half visible
    panel.show();

    double radius = 0;
    EXPECT_EQ(onlyRegion(panel.regions, &radius), QRectF(10, 90, 200, 20));
    EXPECT_EQ(radius, 10); // kept whole although clipped

    list.scrollTo(60); // the row now sits at 20...60 of the viewport: all visible
    EXPECT_EQ(onlyRegion(panel.regions), QRectF(10, 30, 200, 40));

    list.scrollTo(200); // scrolled out entirely: clicks there fall through
    EXPECT_TRUE(panel.regions.shapes.isEmpty());

    list.scrollTo(0); // and back
    EXPECT_EQ(onlyRegion(panel.regions), QRectF(10, 90, 200, 20));

    // Moving the scroll area moves its clip.
    list.area->move(10, 40);
    EXPECT_EQ(onlyRegion(panel.regions), QRectF(10, 120, 200, 20));
}

TEST_F(LookTest, TheInnermostScrollClipWins)
{
    PanelRoot panel;
    ScrollingList outer(panel.widget.get());
    auto* inner = new QWidget(outer.rows[0]);
    inner->setGeometry(0, 0, 50, 40);
    floatingScrollClip(inner);
    auto* control = new QWidget(inner);
    control->setGeometry(30, 10, 40, 20); // reaches 20 points past the inner clip
    floatingHitRegion(control, 6);
    panel.show();
    EXPECT_EQ(onlyRegion(panel.regions), QRectF(40, 20, 20, 20));
}

TEST_F(LookTest, ViewsOutsideAPanelRegisterNothing)
{
    PanelRoot panel; // another window's regions, which a loose view must not reach
    panel.show();
    QWidget loose;
    loose.resize(100, 100);
    auto* card = new QWidget(&loose);
    card->setGeometry(0, 0, 50, 50);
    auto* region = floatingHitRegion(card, 8);
    floatingSurface(card, 18, 0.5);
    QSignalSpy written(&FloatingEnvironment::of(&loose), &FloatingEnvironment::hitRegionsChanged);
    loose.show();
    QCoreApplication::processEvents();
    region->update();
    EXPECT_EQ(FloatingEnvironment::hitRegions(card).regions, nullptr);
    EXPECT_EQ(written.count(), 0);
    EXPECT_TRUE(panel.regions.shapes.isEmpty());

    // The same views register once they stand in a panel: the silence above was theirs.
    card->setParent(panel.widget.get());
    card->move(10, 10);
    card->show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(panel.regions.shapes.isEmpty());
    for (const auto& shape : panel.regions.shapes)
        EXPECT_EQ(shape.rect, QRectF(10, 10, 50, 50));
}

TEST_F(LookTest, SurfaceRegistersItsRoundedRectangleUnlessEmpty)
{
    PanelRoot panel;
    auto* card = new QWidget(panel.widget.get());
    card->setGeometry(40, 40, 120, 80);
    auto* empty = new QWidget(panel.widget.get());
    empty->setGeometry(200, 40, 0, 0);
    auto* surface = floatingSurface(card, 18, 0.55);
    floatingSurface(empty, 18, 0.55);
    panel.show();
    double radius = 0;
    EXPECT_EQ(onlyRegion(panel.regions, &radius), QRectF(40, 40, 120, 80));
    EXPECT_EQ(radius, 18);
    EXPECT_EQ(surface->cornerRadius(), 18);
    EXPECT_DOUBLE_EQ(surface->tint()->legibility(), 0.55);
    EXPECT_NE(card->graphicsEffect(), nullptr); // the soft shadow
}

TEST_F(LookTest, TestFramesAreFoundByNameInWindowCoordinates)
{
    QWidget window;
    window.resize(300, 200);
    auto* header = new QWidget(&window);
    header->setGeometry(10, 10, 280, 40);
    auto* field = new QWidget(header);
    field->setGeometry(20, 5, 100, 30);
    floatingTestFrame(field, QStringLiteral("clipboard.composition"));
    QWidget* cards[2];
    for (int i = 0; i < 2; ++i) {
        cards[i] = new QWidget(&window);
        cards[i]->setGeometry(10 + 120 * i, 80, 100, 100);
        floatingTestFrame(cards[i], QStringLiteral("dock.card"));
    }
    EXPECT_FALSE(FloatingTestFrames::frame(QStringLiteral("clipboard.composition")));

    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(FloatingTestFrames::frame(QStringLiteral("clipboard.composition")),
              QRectF(30, 15, 100, 30));
    // Two views under one name keep an entry each.
    auto frames = FloatingTestFrames::frames(QStringLiteral("dock.card"));
    std::sort(frames.begin(), frames.end(),
              [](const QRectF& a, const QRectF& b) { return a.x() < b.x(); });
    EXPECT_EQ(frames, (QList<QRectF>{QRectF(10, 80, 100, 100), QRectF(130, 80, 100, 100)}));

    header->move(10, 20);
    EXPECT_EQ(FloatingTestFrames::frame(QStringLiteral("clipboard.composition")),
              QRectF(30, 25, 100, 30));

    // A view that disappears takes its entry along; the name stays with an empty map.
    header->hide();
    delete cards[0];
    EXPECT_FALSE(FloatingTestFrames::frame(QStringLiteral("clipboard.composition")));
    EXPECT_EQ(FloatingTestFrames::instances().count(QStringLiteral("clipboard.composition")), 1u);
    EXPECT_TRUE(FloatingTestFrames::instances()[QStringLiteral("clipboard.composition")].empty());
    EXPECT_EQ(FloatingTestFrames::frames(QStringLiteral("dock.card")).size(), 1);
}

// A strip's cards are named by position and keep their widgets when files arrive before
// them: a card moved from "card.0" to "card.2" must not answer to "card.0" any more, or a
// script aims at the wrong card; naming a view twice under one name records it once.
TEST_F(LookTest, AViewMovedToAnotherNameAnswersToItOnly)
{
    QWidget window;
    window.resize(300, 200);
    auto* card = new QWidget(&window);
    card->setGeometry(10, 10, 100, 100);
    PanelDecoration::testFrame(card, QStringLiteral("strip.card.0"));
    PanelDecoration::testFrame(card, QStringLiteral("strip.card.0"));
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(FloatingTestFrames::frames(QStringLiteral("strip.card.0")).size(), 1);

    card->move(250, 10);
    PanelDecoration::dropTestFrame(card, QStringLiteral("strip.card.0"));
    PanelDecoration::testFrame(card, QStringLiteral("strip.card.2"));
    EXPECT_TRUE(FloatingTestFrames::frames(QStringLiteral("strip.card.0")).isEmpty());
    EXPECT_EQ(FloatingTestFrames::frame(QStringLiteral("strip.card.2")), QRectF(250, 10, 100, 100));
    EXPECT_EQ(PanelDecoration::testFrameName(card), QStringLiteral("strip.card.2"));
}

TEST_F(LookTest, SurfaceTintFollowsTheToolBackgroundAndAppearance)
{
    QWidget window;
    window.resize(200, 200);
    auto* card = new QWidget(&window);
    card->setGeometry(0, 0, 100, 100);
    auto* tint = floatingTint(card, FloatingShape::roundedRect(12), 0.55);

    // Outside a tool the global background colour tints (the theme's accent: System's here).
    auto values = tint->values();
    EXPECT_EQ(values.accent, sim.appearance->accentColor());
    EXPECT_FALSE(values.dark);
    EXPECT_NEAR(values.tint.fillAlpha, 0.55, 1e-9);

    // A tool's background colour wins; the environment can ask for the dark appearance.
    settings().setBackgroundChoice(ToolBackgroundChoice::custom, FloatingToolID::timer);
    settings().setCustomBackground(QColor(0xF5, 0xB8, 0x00), FloatingToolID::timer);
    settings().setBackgroundTint(1.0);
    floatingToolThemed(&window, FloatingToolID::timer, settings(), ThemeStore::shared());
    FloatingEnvironment::of(&window).setDark(true);
    values = tint->values();
    EXPECT_EQ(values.accent, QColor(0xF5, 0xB8, 0x00));
    EXPECT_TRUE(values.dark);
    EXPECT_NEAR(values.tint.base.r, 0.358235, 1e-5); // the lowered grey under yellow
    EXPECT_NEAR(values.tint.fillAlpha, 0.5675, 1e-9);

    // The desktop's Reduce Transparency reaches the surface.
    auto state = sim.appearance->current;
    state.reduceTransparency = true;
    sim.appearance->set(state);
    EXPECT_NEAR(tint->values().tint.fillAlpha, 0.88, 1e-9);
}

TEST_F(LookTest, PanelTintWashesAndBordersInTheChosenAccent)
{
    ThemeStore::shared().setThemeID(QStringLiteral("graphite"));
    QWidget window;
    window.setAttribute(Qt::WA_StyledBackground);
    window.setStyleSheet(QStringLiteral("background: white"));
    window.resize(120, 80);
    floatingPanelTint(&window, 12);
    // 8 % of 0x7C7C84 over white in the middle; the 35 % border on the edge's midpoint.
    const QColor middle = pixel(&window, {60, 40});
    EXPECT_NEAR(middle.red(), 255 * 0.92 + 0x7C * 0.08, 1.5);
    EXPECT_NEAR(middle.blue(), 255 * 0.92 + 0x84 * 0.08, 1.5);
    const QColor edge = pixel(&window, {60, 0});
    EXPECT_LT(edge.red(), middle.red() - 20);
    // Outside the rounded corner only the white background shows.
    EXPECT_EQ(pixel(&window, {0, 0}), QColor(Qt::white));
}

TEST_F(LookTest, ThemedTintsStandardControlsExceptUnderSystem)
{
    QWidget root;
    const QColor desktopHighlight = root.palette().color(QPalette::Highlight);
    auto* child = new QWidget(&root);
    themed(&root, ThemeStore::shared());
    EXPECT_EQ(child->palette().color(QPalette::Highlight), desktopHighlight);

    ThemeStore::shared().setThemeID(QStringLiteral("teal"));
    EXPECT_EQ(child->palette().color(QPalette::Highlight), QColor(0x06, 0xB6, 0xD4));

    ThemeStore::shared().setThemeID(QStringLiteral("system"));
    EXPECT_EQ(child->palette().color(QPalette::Highlight), desktopHighlight);
}

TEST_F(LookTest, ViewsInAFloatingPanelRegisterInItsRegions)
{
    auto* content = new QWidget;
    auto* card = new QWidget(content);
    card->setGeometry(28, 28, 120, 60);
    floatingSurface(card, 18, 0.5);
    FloatingPanel panel(QSize(300, 200), content, nullptr, true);
    panel.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(panel.regions().shapes.size(), 1);
    EXPECT_EQ(panel.regions().shapes.begin()->rect, QRectF(28, 28, 120, 60));
    EXPECT_TRUE(panel.regions().contains(QPointF(80, 50)));
    EXPECT_FALSE(panel.regions().contains(QPointF(10, 10))); // the margin lets clicks through
}

namespace {

struct ShadowRow {
    const char* name;
    FloatingShape shape;
    QSizeF size;
    double blur;
    double ratio;
};

const ShadowRow shadowRows[] = {
    {"card", FloatingShape::roundedRect(18), {172, 198}, 14, 1},
    {"card, other radius", FloatingShape::roundedRect(12), {172, 198}, 14, 1},
    {"card, dense screen", FloatingShape::roundedRect(18), {172, 198}, 14, 2},
    {"card, fractional ratio", FloatingShape::roundedRect(18), {172, 198}, 14, 1.25},
    {"card, other blur", FloatingShape::roundedRect(18), {172, 198}, 8, 1},
    {"card, wider", FloatingShape::roundedRect(18), {173, 198}, 14, 1},
    {"capsule", FloatingShape::capsule(), {96, 30}, 8, 1},
    {"capsule, taller", FloatingShape::capsule(), {96, 31}, 8, 1},
    {"circle", FloatingShape::circle(), {30, 30}, 8, 1},
    {"rectangle", FloatingShape::rectangle(), {30, 30}, 8, 1},
    {"fractional size", FloatingShape::roundedRect(6), {40.5, 20.25}, 16, 1},
};

} // namespace

TEST_F(LookTest, SharedShadowPicturesEqualAFreshDrawingForEveryParameter)
{
    FloatingShadowPictures pictures;
    // Twice over: the second round finds every row among the others and must still give the
    // row's own picture, not one of a row whose key it was mistaken for.
    for (int round = 0; round < 2; ++round) {
        for (const ShadowRow& row : shadowRows) {
            SCOPED_TRACE(testing::Message() << row.name << ", round " << round);
            const QImage fresh =
                FloatingShadowPictures::draw(row.shape, row.size, row.blur, row.ratio);
            const QImage shared = pictures.picture(row.shape, row.size, row.blur, row.ratio);
            EXPECT_EQ(shared.size(), fresh.size());
            EXPECT_EQ(shared.devicePixelRatio(), row.ratio);
            EXPECT_TRUE(shared == fresh);
        }
    }
    EXPECT_EQ(pictures.drawn(), int(std::size(shadowRows)));
    EXPECT_EQ(pictures.count(), qsizetype(std::size(shadowRows)));
}

TEST_F(LookTest, ShadowPicturesBlurredByTheirCornersEqualOnesBlurredWhole)
{
    // Panels and cards at the sizes tools open with, and every row above.
    std::vector<ShadowRow> rows(std::begin(shadowRows), std::end(shadowRows));
    rows.push_back({"panel", FloatingShape::roundedRect(24), {508, 472}, 28, 1});
    rows.push_back({"panel, dense screen", FloatingShape::roundedRect(24), {508, 472}, 28, 2});
    rows.push_back(
        {"panel, fractional", FloatingShape::roundedRect(24), {507.5, 471.25}, 28, 1.25});
    rows.push_back({"wide strip", FloatingShape::roundedRect(18), {1296, 222}, 14, 1});
    rows.push_back({"square corners", FloatingShape::rectangle(), {300, 120}, 10, 1.5});
    rows.push_back({"long capsule", FloatingShape::capsule(), {400, 40}, 8, 1});
    // Long one way only: a display card, a toolbar strip, a tall narrow column.
    rows.push_back({"wide low card", FloatingShape::roundedRect(22), {296, 90}, 14, 1});
    rows.push_back({"wide low card, dense", FloatingShape::roundedRect(22), {296, 90}, 14, 2});
    rows.push_back({"thin strip", FloatingShape::roundedRect(16), {372, 38}, 14, 1});
    rows.push_back({"tall column", FloatingShape::roundedRect(18), {60.5, 400}, 14, 1.25});
    rows.push_back({"just past the corners", FloatingShape::roundedRect(18), {114, 40}, 14, 1});
    for (const ShadowRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage sliced =
            FloatingShadowPictures::draw(row.shape, row.size, row.blur, row.ratio);
        const QImage whole =
            FloatingShadowPictures::drawWhole(row.shape, row.size, row.blur, row.ratio);
        ASSERT_EQ(sliced.size(), whole.size());
        EXPECT_EQ(sliced.devicePixelRatio(), whole.devicePixelRatio());
        int worst = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x)
                worst = std::max(worst,
                                 std::abs(qAlpha(sliced.pixel(x, y)) - qAlpha(whole.pixel(x, y))));
        }
        EXPECT_TRUE(sliced == whole) << "the alpha differs by up to " << worst;
    }
}

TEST_F(LookTest, BoxBlurGivesEveryPixelTheMeanAroundItThreeTimesEachWay)
{
    // Each pass, pixel by pixel: the mean of the 2 radius + 1 pixels around it along one axis,
    // those beyond the edge counted as clear.
    const auto reference = [](QImage image, int radius) {
        const int span = 2 * radius + 1;
        for (int round = 0; round < 3; ++round) {
            for (const bool rows : {true, false}) {
                const QImage before = image.copy();
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        int sum = 0;
                        for (int d = -radius; d <= radius; ++d) {
                            const int sx = rows ? x + d : x;
                            const int sy = rows ? y : y + d;
                            if (sx >= 0 && sy >= 0 && sx < image.width() && sy < image.height())
                                sum += before.constScanLine(sy)[sx];
                        }
                        image.scanLine(y)[x] = uchar(sum / span);
                    }
                }
            }
        }
        return image;
    };
    struct Case {
        const char* name;
        QSize size;
        int radius;
        bool noise;
    };
    const Case cases[] = {
        {"one pixel", {1, 1}, 3, true},        {"a row", {23, 1}, 2, true},
        {"a column", {1, 23}, 2, true},        {"wide", {61, 17}, 6, true},
        {"tall", {17, 61}, 6, true},           {"wider than the box", {9, 7}, 12, true},
        {"a filled card", {80, 50}, 7, false}, {"odd row length", {13, 11}, 1, true},
    };
    QRandomGenerator random(68);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(c.size, QImage::Format_Alpha8);
        image.fill(0);
        for (int y = 0; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x) {
                const bool inside = x >= c.size.width() / 4 && x < c.size.width() * 3 / 4 &&
                                    y >= c.size.height() / 4 && y < c.size.height() * 3 / 4;
                image.scanLine(y)[x] = c.noise ? uchar(random.bounded(256)) : inside ? 255 : 0;
            }
        }
        const QImage expected = reference(image, c.radius);
        boxBlurAlpha(image, c.radius);
        EXPECT_TRUE(image == expected);
    }
}

TEST_F(LookTest, SharedShadowPicturesStayWithinTheirBudget)
{
    const FloatingShape shape = FloatingShape::roundedRect(18);
    const qsizetype one = FloatingShadowPictures::draw(shape, {100, 100}, 14, 1).sizeInBytes();
    FloatingShadowPictures pictures(3 * one + one / 2);
    for (int i = 0; i < 20; ++i) {
        pictures.picture(shape, {100, 100 + double(i) / 8}, 14, 1);
        EXPECT_LE(pictures.bytes(), pictures.maxBytes());
    }
    EXPECT_LE(pictures.count(), 3);
    // The picture asked for last is kept; the first went.
    const int drawn = pictures.drawn();
    pictures.picture(shape, {100, 100 + 19.0 / 8}, 14, 1);
    EXPECT_EQ(pictures.drawn(), drawn);
    pictures.picture(shape, {100, 100}, 14, 1);
    EXPECT_EQ(pictures.drawn(), drawn + 1);

    // A picture larger than the whole budget is drawn right and not kept.
    const QImage large = pictures.picture(shape, {400, 400}, 14, 1);
    EXPECT_TRUE(large == FloatingShadowPictures::draw(shape, {400, 400}, 14, 1));
    EXPECT_LE(pictures.bytes(), pictures.maxBytes());
    pictures.picture(shape, {400, 400}, 14, 1);
    EXPECT_EQ(pictures.drawn(), drawn + 3);
}

TEST_F(LookTest, SurfacesOfOneSizeShareOneShadowPicture)
{
    PanelRoot panel({600, 300});
    for (int i = 0; i < 4; ++i) {
        auto* card = new QWidget(panel.widget.get());
        card->setGeometry(30 + i * 140, 40, 117, 83);
        floatingSurface(card, 17, 0.55);
    }
    // Whatever ran before, the first of these cards draws the picture and the rest find it.
    FloatingShadowPictures::shared().clear();
    const int before = FloatingShadowPictures::shared().drawn();
    panel.show();
    const QImage shown = panel.widget->grab().toImage();
    EXPECT_EQ(FloatingShadowPictures::shared().drawn(), before + 1);
    // The shadow is painted below each card, darker than the panel around it.
    const QColor plain = shown.pixelColor(5, 5);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QColor below = shown.pixelColor(30 + i * 140 + 58, 40 + 83 + 4);
        EXPECT_LT(below.lightness(), plain.lightness());
    }
}

TEST_F(LookTest, ShadowPicturesAreLetGoAtRestAndDrawnAgainAtTheNextPaint)
{
    PanelRoot panel({300, 200});
    auto* card = new QWidget(panel.widget.get());
    card->setGeometry(40, 40, 117, 83);
    const auto shape = FloatingShape::roundedRect(17);
    applyFloatingShadow(card, shape, 14, 4);
    auto& pictures = FloatingShadowPictures::shared();
    pictures.clear();
    panel.show();
    const QImage before = panel.widget->grab().toImage();
    ASSERT_EQ(pictures.count(), 1);
    const int drawn = pictures.drawn();
    // The very picture the card painted (found, not drawn): once neither the shared pictures nor
    // the card hold it, this copy is its only owner and the pixels go with it.
    const QImage kept =
        pictures.picture(shape, QSizeF(card->size()), 14, panel.widget->devicePixelRatioF());
    ASSERT_EQ(pictures.drawn(), drawn);

    FloatingRest::shared().release();
    EXPECT_EQ(pictures.count(), 0);
    EXPECT_TRUE(kept.isDetached()) << "a hidden panel's widget still holds its shadow";

    const QImage after = panel.widget->grab().toImage();
    EXPECT_EQ(pictures.drawn(), drawn + 1);
    EXPECT_TRUE(after == before) << "the shadow drawn again looks as it did";
}

namespace {
QStringList painterWarnings;
void recordPainterWarnings(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QStringLiteral("QPainter")))
        painterWarnings.append(message);
}
} // namespace

TEST_F(LookTest, ShadowedWidgetsInsideAShadowedSurfaceStillPaint)
{
    // A graphics effect inside another one paints nothing and makes Qt's painter warn, so a
    // shadow of either kind inside a surface must give way, and the widget must still draw.
    PanelRoot panel({300, 200});
    auto* card = new QWidget(panel.widget.get());
    card->setGeometry(20, 20, 260, 160);
    floatingSurface(card, 18, 0.55);
    struct Filled : QWidget {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
    };
    auto* plain = new Filled(card);
    plain->setGeometry(20, 20, 40, 40);
    applyFloatingShadow(plain, 8, 3);
    auto* shaped = new Filled(card);
    shaped->setGeometry(100, 20, 40, 40);
    applyFloatingShadow(shaped, FloatingShape::circle(), 8, 3);

    painterWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordPainterWarnings);
    panel.show();
    const QImage shown = panel.widget->grab().toImage();
    qInstallMessageHandler(previous);

    EXPECT_EQ(painterWarnings, QStringList());
    EXPECT_EQ(shown.pixelColor(20 + 40, 20 + 40), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(20 + 120, 20 + 40), QColor(Qt::red));
}

TEST_F(LookTest, TheVeilCoversWhatIsBehindUnlessTheCompositorBlursIt)
{
    auto& panels = *sim.panelWindows;
    QSignalSpy blurred(&panels, &Platform::PanelWindows::blurChanged);
    const struct Case {
        const char* what;
        bool compositing;
        bool blurs;
        double cover;
    } cases[] = {
        {"a compositor that does not blur", true, false, 1.0},
        {"a compositor that blurs", true, true, FloatingStyle::glassCover},
        {"no compositor, though one that blurred ran", false, true, 1.0},
        {"no compositor", false, false, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        panels.setCompositing(c.compositing);
        panels.setBlurs(c.blurs);
        EXPECT_NEAR(FloatingStyle::currentGlassCover(), c.cover, 1e-9);
        for (const bool dark : {false, true})
            EXPECT_NEAR(FloatingStyle::glass(dark).alphaF(), c.cover, 1.0 / 255);
    }
    // Each start and end of the blur was told once: on, then off with the compositor.
    EXPECT_EQ(blurred.count(), 2);
}

TEST_F(LookTest, SurfaceLayersCopiedFromTheirKeptPicturesEqualOnesDrawnAfresh)
{
    QWidget window;
    auto* card = new QWidget(&window);
    card->resize(100, 100);
    FloatingTintValues light = floatingTint(card, FloatingShape::roundedRect(18), 0.5)->values();
    FloatingTintValues dark = light;
    dark.dark = true;
    dark.accent = QColor(0xF5, 0xB8, 0x00);
    dark.tint.blackBorderAlpha = 0.3;
    dark.tint.accentBorderAlpha = 0.4;
    settings().setBackgroundTint(1.0); // round controls on a backing of the accent
    struct Row {
        const char* name;
        FloatingShape shape;
        QSizeF size;
        double ratio;
        FloatingTintValues values;
    };
    const Row rows[] = {
        {"an app card", FloatingShape::roundedRect(18), {128, 150}, 1, light},
        {"a capsule, dark, every border", FloatingShape::capsule(), {92, 28}, 1, dark},
        {"a round control on a dense screen", FloatingShape::circle(), {30, 30}, 2, light},
        {"half points that fill whole pixels",
         FloatingShape::roundedRect(10),
         {30.5, 16.5},
         2,
         dark},
    };
    using Paint = std::function<void(QPainter&, const QRectF&, const Row&)>;
    const std::pair<const char*, Paint> layers[] = {
        {"glass", [](QPainter& p, const QRectF& r,
                     const Row& row) { paintFloatingGlass(p, r, row.shape, row.values.dark); }},
        {"fill", [](QPainter& p, const QRectF& r,
                    const Row& row) { paintFloatingTintFill(p, r, row.shape, row.values); }},
        {"borders", [](QPainter& p, const QRectF& r,
                       const Row& row) { paintFloatingTintBorders(p, r, row.shape, row.values); }},
        {"a control's backing",
         [card](QPainter& p, const QRectF& r, const Row& row) {
             paintFloatingControlBacking(p, r, row.shape, row.values.dark, card);
         }},
    };
    // Over a backdrop of stripes, at a whole pixel inside the image. A painter at all but full
    // opacity draws afresh, which at this opacity blends exactly as a full one does.
    const auto painted = [](const Row& row, const Paint& paint, double opacity) {
        const QSize pixels = ((row.size + QSizeF(8, 8)) * row.ratio).toSize();
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                image.setPixelColor(x, y, (x / 3 + y / 5) % 2 ? QColor(30, 90, 200) : Qt::white);
        image.setDevicePixelRatio(row.ratio);
        QPainter painter(&image);
        painter.setOpacity(opacity);
        paint(painter, QRectF(QPointF(4, 4), row.size), row);
        return image;
    };
    const auto largestDifference = [](const QImage& a, const QImage& b) {
        int largest = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                largest =
                    std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            }
        return largest;
    };
    for (const Row& row : rows) {
        for (const auto& [layer, paint] : layers) {
            SCOPED_TRACE(std::string(row.name) + ", " + layer);
            const QImage fresh = painted(row, paint, 1 - 1e-9);
            const QImage first = painted(row, paint, 1);
            const QImage again = painted(row, paint, 1);
            ASSERT_EQ(first.size(), fresh.size());
            EXPECT_LE(largestDifference(first, fresh), 2) << "only the rounding of the blends";
            EXPECT_TRUE(again == first) << "the kept picture, used again";
        }
    }
}

TEST_F(LookTest, KeptLayerPicturesLetGoComeBackTheSame)
{
    QWidget window;
    auto* card = new QWidget(&window);
    card->resize(128, 150);
    const FloatingShape shape = FloatingShape::roundedRect(18);
    const FloatingTintValues values = floatingTint(card, shape, 0.5)->values();
    const auto painted = [&] {
        QImage image(QSize(136, 158), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(30, 90, 200));
        QPainter painter(&image);
        const QRectF rect(4, 4, 128, 150);
        paintFloatingGlass(painter, rect, shape, values.dark);
        paintFloatingTintFill(painter, rect, shape, values);
        paintFloatingTintBorders(painter, rect, shape, values);
        return image;
    };
    auto& pictures = FloatingLayerPictures::shared();
    pictures.clear();
    const QImage first = painted();
    EXPECT_GT(pictures.keptBytes(), 3 * 128 * 150 * 4) << "one picture a layer";
    pictures.clear();
    EXPECT_EQ(pictures.keptBytes(), 0);
    EXPECT_TRUE(painted() == first) << "drawn afresh";
    EXPECT_TRUE(painted() == first) << "kept again and copied";
}
