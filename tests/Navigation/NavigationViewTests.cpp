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
    EXPECT_LT(main->geometry().x(), sub->geometry().x());
    EXPECT_LT(sub->geometry().x(), sound->geometry().x());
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

    state.setSubmenuOnLeft(true);
    root()->update();
    main = root()->column(QStringLiteral("nav.main"));
    sub = root()->column(QStringLiteral("nav.sub"));
    sound = root()->column(QStringLiteral("nav.sound"));
    EXPECT_GT(main->geometry().x(), sub->geometry().x());
    EXPECT_GT(sub->geometry().x(), sound->geometry().x());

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
}
