#include "LookTestSupport.h"

#include "Floating/Look/DragPlate.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingPositionControl.h"

#include <QMenu>

namespace {

const Theme& theme(const char* id)
{
    return Theme::resolve(QString::fromLatin1(id));
}

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

struct MenuLine {
    QString title; // empty: a divider
    bool checked = false;
    friend bool operator==(const MenuLine&, const MenuLine&) = default;
    friend std::ostream& operator<<(std::ostream& out, const MenuLine& l)
    {
        return out << (l.title.isEmpty() ? "---" : l.title.toStdString())
                   << (l.checked ? " [x]" : "");
    }
};

QList<MenuLine> lines(QMenu* menu)
{
    QList<MenuLine> result;
    for (QAction* action : menu->actions())
        result.append({action->isSeparator() ? QString() : action->text(), action->isChecked()});
    return result;
}

} // namespace

TEST(FloatingControlColors, TintedControlsAreDiscsOfTheThemeColour)
{
    const struct Case {
        const char* theme;
        bool hovering;
        double fillAlpha;
        double borderAlpha;
        QColor glyph;
    } cases[] = {
        {"blue", false, 0.9, 0.22, Qt::white},
        {"blue", true, 1.0, 0.5, Qt::white},
        {"yellow", false, 0.9, 0.22, QColor(22, 22, 28)},
        {"mint", true, 1.0, 0.5, QColor(22, 22, 28)},
        {"teal", false, 0.9, 0.22, QColor(22, 22, 28)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.theme << (c.hovering ? " hovering" : ""));
        const auto backing = FloatingControlColors::backing(theme(c.theme), 0.5, c.hovering);
        EXPECT_FALSE(backing.usesSurfaceTint);
        EXPECT_EQ(backing.fill.rgb(), theme(c.theme).accent().rgb());
        EXPECT_NEAR(backing.fill.alphaF(), c.fillAlpha, 1e-3);
        EXPECT_EQ(backing.border.rgb(), QColor(Qt::white).rgb());
        EXPECT_NEAR(backing.border.alphaF(), c.borderAlpha, 1e-3);
        for (bool active : {false, true})
            EXPECT_EQ(FloatingControlColors::foreground(theme(c.theme), 0.5, active,
                                                        Color::Appearance::light),
                      c.glyph);
    }
}

TEST(FloatingControlColors, UntintedControlsAreNeutralWithSecondaryGlyphs)
{
    const auto backing = FloatingControlColors::backing(theme("blue"), 0, true);
    EXPECT_TRUE(backing.usesSurfaceTint); // hovering changes nothing at tint 0

    const auto light = Color::Appearance::light;
    EXPECT_EQ(FloatingControlColors::foreground(theme("yellow"), 0, false, light),
              withAlpha(Qt::black, 0.5));
    EXPECT_EQ(FloatingControlColors::foreground(theme("yellow"), 0, true, light),
              withAlpha(Qt::black, 0.85));

    // Secondary content: the theme's accent text while tinted and enabled, else hierarchical.
    const struct Case {
        double tint;
        bool active;
        bool enabled;
        QColor expected;
    } cases[] = {
        {0.5, false, true, Color::hex(0x0064D2)},
        {0.5, true, true, Color::hex(0x0064D2)},
        {0.5, false, false, withAlpha(Qt::black, 0.5)},
        {0.5, true, false, withAlpha(Qt::black, 0.85)},
        {0.0, false, true, withAlpha(Qt::black, 0.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tint << c.active << c.enabled);
        EXPECT_EQ(FloatingControlColors::secondaryForeground(theme("blue"), c.tint, c.active,
                                                             c.enabled, light),
                  c.expected);
    }
    EXPECT_EQ(FloatingControlColors::secondaryForeground(theme("blue"), 1, false, true,
                                                         Color::Appearance::dark),
              Color::hex(0x7CC0FF));
}

TEST_F(LookTest, PositionMenuListsTheChoicesOfEachKindOfTool)
{
    settings().setGlobalPosition(FloatingOpeningPosition::topRight);
    settings().setGlobalCollectionEdge(FloatingCollectionEdge::right);
    const struct Case {
        FloatingToolID tool;
        QList<MenuLine> lines;
    } cases[] = {
        {FloatingToolID::clipboard,
         {{"Tolvane Default (Top Right)", false},
          {},
          {"Center", false},
          {"Below the Bar", true}, // its default with nothing stored
          {"Top Left", false},
          {"Top Right", false},
          {"Bottom Left", false},
          {"Bottom Right", false},
          {"Last Position", false}}},
        {FloatingToolID::calculator,
         {{"Tolvane Default (Top Right)", true},
          {},
          {"Center", false},
          {"Top Left", false},
          {"Top Right", false},
          {"Bottom Left", false},
          {"Bottom Right", false},
          {"Last Position", false}}},
        // Right maps to Bottom for the tool that sits only along top or bottom.
        {FloatingToolID::weatherCalendar,
         {{"Tolvane Default (Bottom)", true}, {}, {"Top", false}, {"Bottom", false}}},
        {FloatingToolID::worldClock,
         {{"Tolvane Default (Right)", true},
          {},
          {"Top", false},
          {"Bottom", false},
          {"Left", false},
          {"Right", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FloatingToolIDs::rawValue(c.tool).toStdString());
        FloatingPositionControl control(c.tool);
        EXPECT_EQ(lines(control.menu()), c.lines);
    }

    // Stored choices are what the check marks show.
    settings().setPositionChoice(
        FloatingToolSettings::PositionChoice::custom(FloatingOpeningPosition::lastPosition),
        FloatingToolID::calculator);
    settings().setEdgeChoice(FloatingToolSettings::EdgeChoice::custom(FloatingCollectionEdge::top),
                             FloatingToolID::weatherCalendar);
    FloatingPositionControl calculator(FloatingToolID::calculator);
    EXPECT_EQ(lines(calculator.menu()).first(), (MenuLine{"Tolvane Default (Top Right)", false}));
    EXPECT_EQ(lines(calculator.menu()).last(), (MenuLine{"Last Position", true}));
    FloatingPositionControl weather(FloatingToolID::weatherCalendar);
    EXPECT_EQ(lines(weather.menu()),
              (QList<MenuLine>{
                  {"Tolvane Default (Bottom)", false}, {}, {"Top", true}, {"Bottom", false}}));
}

TEST_F(LookTest, ChoosingAPositionStoresItAndReplacesTheOpenTool)
{
    QWidget panel;
    int applied = 0;
    bool storedBeforeApplying = false;
    FloatingEnvironment::of(&panel).setToolHost(FloatingEnvironment::ToolHost{[&] {
        ++applied;
        storedBeforeApplying = settings().positionChoice(FloatingToolID::timer).customValue ==
                               FloatingOpeningPosition::bottomLeft;
    }});
    auto* control = new FloatingPositionControl(FloatingToolID::timer, &panel);
    for (QAction* action : control->menu()->actions()) {
        if (action->text() == QLatin1String("Bottom Left"))
            action->trigger();
    }
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(storedBeforeApplying);
    EXPECT_EQ(
        Platform::userDefaults().string(QStringLiteral("floatingTools.timer.openingPosition")),
        QStringLiteral("bottomLeft"));

    // Outside a panel the choice is still stored; nothing is re-placed.
    FloatingPositionControl loose(FloatingToolID::clipboard);
    loose.menu()->actions().first()->trigger();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(
        Platform::userDefaults().string(QStringLiteral("floatingTools.clipboard.openingPosition")),
        QStringLiteral("tolvaneDefault"));
}

TEST_F(LookTest, RoundControlTakesClicksOnlyInsideItsCircle)
{
    PanelRoot panel;
    int clicks = 0;
    auto* close = new FloatingControl(
        QStringLiteral("xmark"), QStringLiteral("Close Currency (Esc)"), [&] { ++clicks; },
        panel.widget.get());
    close->move(100, 50);
    panel.show();
    EXPECT_EQ(close->size(), QSize(30, 30));
    EXPECT_EQ(close->toolTip(), QStringLiteral("Close Currency (Esc)"));
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Close Currency (Esc)"));
    ASSERT_EQ(panel.regions.shapes.size(), 1);
    EXPECT_EQ(panel.regions.shapes.begin()->rect, QRectF(100, 50, 30, 30));
    EXPECT_EQ(panel.regions.shapes.begin()->cornerRadius, 15);
    EXPECT_FALSE(panel.regions.contains(QPointF(101, 51))); // the square's corner

    QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(15, 15));
    QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks, 1);

    FloatingPositionControl position(FloatingToolID::timer);
    EXPECT_EQ(position.toolTip(), QStringLiteral("Position"));
    EXPECT_EQ(position.systemImage(), QStringLiteral("rectangle.portrait.and.arrow.forward"));
}

TEST_F(LookTest, RoundControlRepaintsItsGlyphUnderThePointer)
{
    settings().setBackgroundTint(0);
    QWidget header;
    header.resize(60, 60);
    auto* control = new FloatingControl(QStringLiteral("gearshape"),
                                        QStringLiteral("Timer Settings"), {}, &header);
    control->move(15, 10);
    header.show();
    QCoreApplication::processEvents();
    const QImage resting = header.grab().toImage();
    QEnterEvent enter(QPointF(15, 15), QPointF(15, 15), QPointF(15, 15));
    QCoreApplication::sendEvent(control, &enter);
    QCoreApplication::processEvents();
    EXPECT_TRUE(control->isHovering());
    EXPECT_NE(header.grab().toImage(), resting); // secondary turns primary
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(control, &leave);
    QCoreApplication::processEvents();
    EXPECT_FALSE(control->isHovering());
    EXPECT_EQ(header.grab().toImage(), resting);
}

TEST_F(LookTest, DragPlateMovesItsWindow)
{
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto* plate = new DragPlate(&window);
    plate->setGeometry(0, 0, 300, 40);
    window.show();
    QCoreApplication::processEvents();
    const QPoint start = window.pos();
    QTest::mousePress(plate, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), plate->mapToGlobal(QPointF(40, 30)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(plate, &move);
    QTest::mouseRelease(plate, Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
}
