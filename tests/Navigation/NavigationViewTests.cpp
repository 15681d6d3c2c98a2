#include "Navigation/NavCapsule.h"
#include "Navigation/NavGearFace.h"
#include "Navigation/NavigationRoot.h"
#include "Navigation/NavigationTestSupport.h"

#include <QLabel>

using C = NavCategory;
using Focus = NavigationState::Focus;

class NavigationViewTest : public NavigationTest {
protected:
    CapsuleNavigation& nav() { return CapsuleNavigation::shared(); }
    NavigationRoot* root()
    {
        return nav().panel() ? qobject_cast<NavigationRoot*>(nav().panel()->contentView())
                             : nullptr;
    }
    NavCapsule::Config config(NavCapsuleSize size, bool fills)
    {
        NavCapsule::Config c;
        c.title = QStringLiteral("Timer");
        c.symbol = QStringLiteral("timer");
        c.tint = Qt::red;
        c.size = size;
        c.hint = QStringLiteral("Set countdowns and reminders");
        c.shortcut = KeyCombo{21, 0x900};
        c.fillsWidth = fills;
        return c;
    }
};

TEST_F(NavigationViewTest, CapsulesMeasureAndFillByTheirState)
{
    const struct {
        NavCapsuleSize size;
        int height;
        int gear;
    } sizes[] = {{NavCapsuleSize::small, 28, 24},
                 {NavCapsuleSize::medium, 34, 30},
                 {NavCapsuleSize::large, 42, 38}};
    int lastWidth = 0;
    for (const auto& s : sizes) {
        NavCapsule capsule(config(s.size, false));
        EXPECT_EQ(capsule.sizeHint().height(), s.height);
        EXPECT_GT(capsule.sizeHint().width(), lastWidth) << "larger sizes are wider";
        lastWidth = capsule.sizeHint().width();
        NavGearFace gear(s.size, false, {});
        EXPECT_EQ(gear.sizeHint(), QSize(s.gear, s.gear));
    }
    const struct {
        bool selected, hovering, contrast;
        double top, bottom;
    } fills[] = {
        {false, false, false, 0.20, 0.105},
        {false, false, true, 0.26, 0.18},
        {false, true, false, 0.29, 0.168},
        {true, false, false, 0.39, 0.238},
    };
    for (const auto& f : fills) {
        const auto [top, bottom] = NavCapsule::fillOpacities(f.selected, f.hovering, f.contrast);
        EXPECT_NEAR(top, f.top, 1e-9);
        EXPECT_NEAR(bottom, f.bottom, 1e-9);
    }
}

// The menu is made anew under a resting pointer as it changes (a key, a click): the capsule
// that appears under the pointer is not hovered until the pointer moves.
TEST_F(NavigationViewTest, ACapsuleMadeUnderARestingPointerIsHoveredOnlyOnceItMoves)
{
    QWidget parent;
    parent.resize(300, 120);
    parent.show();
    QList<bool> heard;
    auto withCallback = config(NavCapsuleSize::medium, false);
    withCallback.onHoverChange = [&heard](bool inside) { heard.append(inside); };
    const auto send = [](QWidget* to, QEvent& event) { QCoreApplication::sendEvent(to, &event); };
    const QPoint resting(40, 40);
    QCursor::setPos(resting);
    if (QCursor::pos() != resting)
        GTEST_SKIP() << "this platform does not place the cursor";
    auto* capsule = new NavCapsule(withCallback, &parent);
    capsule->show();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(resting));
    send(capsule, enter);
    EXPECT_TRUE(heard.isEmpty()) << "the pointer has not moved";
    QCursor::setPos(resting + QPoint(3, 0));
    QMouseEvent move(QEvent::MouseMove, QPointF(8, 5), QPointF(8, 5),
                     QPointF(resting) + QPointF(3, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    send(capsule, move);
    EXPECT_EQ(heard, QList<bool>{true});
    QEvent leave(QEvent::Leave);
    send(capsule, leave);
    EXPECT_EQ(heard, (QList<bool>{true, false}));

    // Entered after a move: hovered at once; a leave without a hover tells nothing.
    heard.clear();
    send(capsule, enter);
    EXPECT_EQ(heard, QList<bool>{true});
    send(capsule, leave);
    auto* fresh = new NavCapsule(withCallback, &parent);
    send(fresh, leave);
    EXPECT_EQ(heard, (QList<bool>{true, false}));
}

TEST_F(NavigationViewTest, TheOwnBadgeShowsAfterARestOnlyWhileHintsAreOff)
{
    QWidget parent;
    auto* capsule = new NavCapsule(config(NavCapsuleSize::medium, false), &parent);
    parent.resize(300, 120);
    parent.show();
    HoverHints::shared().setUsageHintsSwitch([] { return false; });
    capsule->setHovering(true);
    advance(0.44);
    capsule->tick();
    EXPECT_FALSE(capsule->showsShortcut());
    advance(0.01);
    capsule->tick();
    EXPECT_TRUE(capsule->showsShortcut());
    ASSERT_TRUE(capsule->badge());
    EXPECT_TRUE(capsule->badge()->isVisible());
    EXPECT_EQ(qobject_cast<QLabel*>(capsule->badge())->text(), QStringLiteral("Super+Alt+4"));
    capsule->setHovering(false);
    EXPECT_FALSE(capsule->badge()->isVisible());

    // Leaving early shows nothing.
    capsule->setHovering(true);
    advance(0.3);
    capsule->setHovering(false);
    capsule->setHovering(true);
    advance(0.3);
    capsule->tick();
    EXPECT_FALSE(capsule->showsShortcut());
    capsule->setHovering(false);

    // With hints on, the hint service gets the text; the own badge waits for focus.
    HoverHints::shared().setUsageHintsSwitch([] { return true; });
    capsule->setHovering(true);
    advance(1);
    capsule->tick();
    EXPECT_FALSE(capsule->showsShortcut());
    EXPECT_TRUE(HoverHints::shared().owner().has_value());
    capsule->setFocused(true);
    EXPECT_TRUE(capsule->showsShortcut());
    EXPECT_EQ(capsule->accessibleLabel(), QStringLiteral("Timer, Super+Alt+4"));
    EXPECT_EQ(capsule->accessibleHint(),
              QStringLiteral("Set countdowns and reminders. Shortcut: Super+Alt+4"));
    capsule->setShortcut(std::nullopt);
    EXPECT_FALSE(capsule->showsShortcut());
    EXPECT_EQ(capsule->accessibleLabel(), QStringLiteral("Timer"));
}

TEST_F(NavigationViewTest, ChevronsFollowTheFormAndSelection)
{
    auto c = config(NavCapsuleSize::small, false);
    c.opens = true;
    NavCapsule row(c);
    EXPECT_EQ(row.chevronSymbol(), QStringLiteral("chevron.down"));
    row.setSelected(true);
    EXPECT_EQ(row.chevronSymbol(), QStringLiteral("chevron.up"));
    c.fillsWidth = true;
    NavCapsule filling(c);
    EXPECT_EQ(filling.chevronSymbol(), QStringLiteral("chevron.right"));
    EXPECT_TRUE(filling.accessibleHint().contains(QStringLiteral(". Shows more. Shortcut: ")));
}

TEST_F(NavigationViewTest, TheVerticalListOpensDeeperColumnsAwayFromTheMainOne)
{
    NavigationLinks::shared().soundIsOn = [](SoundUtility) { return false; };
    GlobalShortcuts::shared().installHandler();
    GlobalShortcuts::shared().registerAll();
    nav().show(false);
    ASSERT_TRUE(root());
    auto& state = nav().state();
    QCoreApplication::processEvents();
    EXPECT_EQ(root()->column(QStringLiteral("nav.sub")), nullptr);
    ASSERT_TRUE(root()->capsule(QStringLiteral("nav.clipboard")));
    EXPECT_EQ(root()->capsule(QStringLiteral("nav.clipboard"))->config().shortcut,
              (KeyCombo{22, 0x900}));
    EXPECT_EQ(root()->capsule(QStringLiteral("nav.utilities"))->config().shortcut, std::nullopt);
    EXPECT_TRUE(root()->capsule(QStringLiteral("nav.desktop"))->config().opens);
    EXPECT_FALSE(root()->capsule(QStringLiteral("nav.weatherCalendar"))->config().opens);

    state.setSubmenuOnLeft(false);
    state.setExpanded(C::utilities);
    state.setExpandedSound(SoundUtility::keyboard);
    root()->update();
    auto* main = root()->column(QStringLiteral("nav.main"));
    auto* sub = root()->column(QStringLiteral("nav.sub"));
    auto* sound = root()->column(QStringLiteral("nav.sound"));
    ASSERT_TRUE(main && sub && sound);
    const auto x = [this](QWidget* w) { return w->mapTo(root(), QPoint()).x(); };
    const auto top = [this](QWidget* w) { return w->mapTo(root(), QPoint()).y(); };
    EXPECT_LT(x(main), x(sub));
    EXPECT_LT(x(sub), x(sound));
    auto* keyboard = root()->capsule(QStringLiteral("nav.item.keyboard"));
    ASSERT_TRUE(keyboard);
    EXPECT_TRUE(keyboard->config().selected);
    EXPECT_EQ(root()->capsule(QStringLiteral("nav.sound.toggle"))->config().title,
              QStringLiteral("Sounds Off"));
    EXPECT_EQ(root()->capsule(QStringLiteral("nav.item.timer"))->config().shortcut,
              (KeyCombo{21, 0x900}));
    // The submenu's first row is level with Utilities, the sound menu's with Keyboard.
    auto* utilities = root()->capsule(QStringLiteral("nav.utilities"));
    auto* calculator = root()->capsule(QStringLiteral("nav.item.calculator"));
    EXPECT_EQ(calculator->mapTo(root(), QPoint()).y(), utilities->mapTo(root(), QPoint()).y());
    EXPECT_EQ(root()->capsule(QStringLiteral("nav.sound.toggle"))->mapTo(root(), QPoint()).y(),
              keyboard->mapTo(root(), QPoint()).y());
    // The menus themselves start there too: what lies above a menu is not part of it.
    EXPECT_EQ(top(sub), top(utilities));
    EXPECT_EQ(top(sound), top(keyboard));

    state.setSubmenuOnLeft(true);
    root()->update();
    main = root()->column(QStringLiteral("nav.main"));
    sub = root()->column(QStringLiteral("nav.sub"));
    sound = root()->column(QStringLiteral("nav.sound"));
    EXPECT_GT(x(main), x(sub));
    EXPECT_GT(x(sub), x(sound));

    // Focus marks exactly its capsule, without rebuilding.
    auto* before = root()->capsule(QStringLiteral("nav.clipboard"));
    state.setFocus(Focus::mainAt(0));
    root()->update();
    EXPECT_EQ(root()->capsule(QStringLiteral("nav.clipboard")), before);
    EXPECT_TRUE(before->config().focused);
    state.setFocus(Focus::settings());
    root()->update();
    EXPECT_FALSE(before->config().focused);
    EXPECT_TRUE(root()->gear()->isFocused());
}

TEST_F(NavigationViewTest, TheHorizontalRowWrapsAndPlacesItsItemsUnderTheirCapsule)
{
    auto& state = nav().state();
    state.setLayout(NavLayout::horizontal);
    nav().show(false);
    ASSERT_TRUE(root());
    state.setExpanded(C::utilities);
    root()->update();
    auto* main = root()->column(QStringLiteral("nav.main"));
    auto* sub = root()->column(QStringLiteral("nav.sub"));
    ASSERT_TRUE(main && sub);
    EXPECT_GT(sub->mapTo(root(), QPoint()).y(), main->mapTo(root(), QPoint()).y());
    EXPECT_LE(sub->mapTo(root(), QPoint()).x() + sub->width(),
              main->mapTo(root(), QPoint()).x() + main->width() + 1);
    EXPECT_TRUE(root()->capsule(QStringLiteral("nav.utilities"))->config().selected);
    const int oneLine = main->height();
    state.setAvailableWidth(320);
    root()->update();
    main = root()->column(QStringLiteral("nav.main"));
    EXPECT_GT(main->height(), oneLine) << "wrapped into two lines";

    // Lines fill up to the width there is, and no line is wider: more width, fewer lines.
    int previous = 0;
    for (const int width : {600, 900}) {
        SCOPED_TRACE(width);
        state.setAvailableWidth(width);
        root()->update();
        main = root()->column(QStringLiteral("nav.main"));
        ASSERT_TRUE(main);
        EXPECT_LE(main->sizeHint().width(), width);
        EXPECT_GT(main->height(), oneLine);
        if (previous) {
            EXPECT_LT(main->height(), previous);
        }
        previous = main->height();
    }
}
