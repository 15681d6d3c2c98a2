#include "FloatingTestSupport.h"

#include "Floating/Look/FloatingLayerPictures.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingLayer.h"
#include "Floating/Panels/FloatingRest.h"
#include "Platform/PanelWindows.h"

#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

class FloatingPanelTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        recorder = new Recorder(QSize(300, 200));
        regions = std::make_shared<FloatingHitRegions>();
        regions->setShape(QStringLiteral("plate"), QRectF(50, 50, 200, 100), 12);
        panel = std::make_unique<FloatingPanel>(QSize(300, 200), recorder, regions, true);
        panel->setWindowTitle(QStringLiteral("Probe"));
        panel->setFrame({100, 100, 300, 200});
        panel->orderFrontRegardless();
    }
    void TearDown() override
    {
        panel.reset();
        FloatingTest::TearDown();
    }
    bool send(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton,
              Qt::MouseButtons held = Qt::NoButton)
    {
        auto event = mouse(type, at, button, held);
        return panel->sendEvent(event.get());
    }

    Recorder* recorder = nullptr;
    std::shared_ptr<FloatingHitRegions> regions;
    std::unique_ptr<FloatingPanel> panel;
};

TEST(FloatingHitRegions, RoundedCornersLetClicksThrough)
{
    FloatingHitRegions regions;
    regions.setShape(QStringLiteral("card"), QRectF(0, 0, 100, 40), 10);
    regions.setShape(QStringLiteral("pill"), QRectF(200, 0, 100, 20), 50);
    const struct {
        const char* name;
        QPointF point;
        bool inside;
    } cases[] = {
        {"middle of the card", {50, 20}, true},        {"cut-away corner", {1, 1}, false},
        {"inside the corner's curve", {4, 4}, true},   {"outside every shape", {150, 20}, false},
        {"pill tested as a capsule", {201, 1}, false}, {"middle of the pill", {250, 10}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(regions.contains(c.point), c.inside);
    }
    regions.setShape(QStringLiteral("card"), QRectF(), 10); // an empty rectangle removes it
    EXPECT_FALSE(regions.contains({50, 20}));
}

TEST(FloatingHitRegions, TheWindowSystemRegionHoldsThePixelsWhoseCentresAreInside)
{
    const struct {
        const char* name;
        QRectF rect;
        double radius;
    } shapes[] = {
        {"square", {3, 2, 20, 10}, 0},
        {"rounded card", {0, 0, 40, 30}, 10},
        {"capsule", {5, 5, 40, 12}, 50},
        {"fractional edges", {2.4, 3.6, 17.3, 9.2}, 4},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        FloatingHitRegions regions;
        regions.setShape(QStringLiteral("one"), shape.rect, shape.radius);
        const QRegion region = regions.region();
        int mismatches = 0;
        for (int y = -1; y < 45; ++y) {
            for (int x = -1; x < 50; ++x) {
                const QPointF centre(x + 0.5, y + 0.5);
                // Exactly on the boundary the two may round either way.
                const bool inside = regions.contains(centre);
                if (region.contains(QPoint(x, y)) != inside)
                    ++mismatches;
            }
        }
        EXPECT_LE(mismatches, 4);
        EXPECT_FALSE(region.isEmpty());
    }
    FloatingHitRegions two;
    two.setShape(QStringLiteral("a"), QRectF(0, 0, 10, 10), 0);
    two.setShape(QStringLiteral("b"), QRectF(20, 0, 10, 10), 0);
    EXPECT_EQ(two.region(), QRegion(0, 0, 10, 10) + QRegion(20, 0, 10, 10));
    EXPECT_TRUE(FloatingHitRegions().region().isEmpty());
}

TEST_F(FloatingPanelTest, WhileClickThroughItsRegionsStillTakeAPressFromTheWindowSystem)
{
    // The pointer has not reached the plate yet: the panel lets clicks through, but the window
    // system is told the plate is clickable, so a press that arrives with the pointer's first
    // move onto it reaches the panel.
    sim.screens->pointer = {120, 120};
    panel->updateMouseCapture();
    ASSERT_TRUE(panel->ignoresMouseEvents());
    auto& panels = Platform::panelWindows();
    EXPECT_TRUE(panels.clickableRegion(panel.get()).contains(QPoint(150, 100)));
    EXPECT_FALSE(panels.clickableRegion(panel.get()).contains(QPoint(10, 10)));

    // A plate that grows or a new one is clickable from the next update on.
    regions->setShape(QStringLiteral("button"), QRectF(0, 0, 20, 20), 0);
    panel->updateMouseCapture();
    EXPECT_TRUE(panels.clickableRegion(panel.get()).contains(QPoint(10, 10)));
    regions->removeShape(QStringLiteral("button"));
    panel->updateMouseCapture();
    EXPECT_FALSE(panels.clickableRegion(panel.get()).contains(QPoint(10, 10)));
}

TEST_F(FloatingPanelTest, ADragAreaTakesPressesButIsNoPlate)
{
    // A header's drag area takes the mouse, but without a compositor the window shows its
    // plates only, and the area draws nothing to show.
    regions->setShape(QStringLiteral("header"), QRectF(0, 0, 300, 30), 0, false);
    panel->updateMouseCapture();
    auto& panels = Platform::panelWindows();
    EXPECT_TRUE(panels.clickableRegion(panel.get()).contains(QPoint(10, 10)));
    const auto plates = panels.plateRegion(panel.get());
    ASSERT_TRUE(plates.has_value());
    EXPECT_FALSE(plates->contains(QPoint(10, 10)));
    EXPECT_TRUE(plates->contains(QPoint(150, 100)));
}

TEST_F(FloatingPanelTest, ANewPanelLetsClicksThroughUntilThePointerIsInARegion)
{
    EXPECT_TRUE(panel->ignoresMouseEvents());
    EXPECT_EQ(panel->level(), FloatingLayers::level(FloatingLayer::collections));

    sim.screens->pointer = {120, 120}; // panel margin (content 50..250 x 50..150 from the top)
    panel->updateMouseCapture();
    EXPECT_TRUE(panel->ignoresMouseEvents());

    sim.screens->pointer = {250, 200}; // inside the plate
    sim.pointer->moved();
    EXPECT_FALSE(panel->ignoresMouseEvents());

    // A press in progress freezes capture, wherever the pointer goes.
    sim.pointer->buttons = Qt::LeftButton;
    sim.screens->pointer = {120, 120};
    panel->updateMouseCapture();
    EXPECT_FALSE(panel->ignoresMouseEvents());
    sim.pointer->buttons = Qt::NoButton;
    panel->updateMouseCapture();
    EXPECT_TRUE(panel->ignoresMouseEvents());

    panel->setHoldsMouse(true);
    EXPECT_FALSE(panel->ignoresMouseEvents());
    panel->setHoldsMouse(false);
    EXPECT_TRUE(panel->ignoresMouseEvents());
}

TEST_F(FloatingPanelTest, AMouseDownOutsideTheRegionsIsDroppedWithTheRestOfItsClick)
{
    for (auto button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(int(button));
        recorder->events.clear();
        EXPECT_FALSE(send(QEvent::MouseButtonPress, {10, 10}, button));
        EXPECT_TRUE(panel->swallowingClick());
        EXPECT_FALSE(send(QEvent::MouseMove, {60, 60}, Qt::NoButton, Qt::LeftButton));
        EXPECT_FALSE(send(QEvent::MouseButtonRelease, {60, 60}, button));
        EXPECT_FALSE(panel->swallowingClick());
        EXPECT_TRUE(recorder->events.isEmpty());
    }
    EXPECT_TRUE(send(QEvent::MouseButtonPress, {100, 100}));
    EXPECT_TRUE(send(QEvent::MouseButtonRelease, {100, 100}));
    EXPECT_EQ(recorder->events, (QStringList{"press 1", "release 1"}));
}

TEST_F(FloatingPanelTest, ADeferredFirstClickIsReplayedLaterInOrder)
{
    panel->defersFirstClick = true;
    ASSERT_FALSE(panel->isKey());
    EXPECT_FALSE(send(QEvent::MouseButtonPress, {100, 100}));
    EXPECT_TRUE(panel->isKey()); // it became key first
    EXPECT_FALSE(send(QEvent::MouseMove, {102, 100}, Qt::NoButton, Qt::LeftButton));
    // A right mouse-up is not part of the held click: it is delivered at once.
    EXPECT_TRUE(send(QEvent::MouseButtonRelease, {102, 100}, Qt::RightButton));
    EXPECT_FALSE(send(QEvent::MouseButtonRelease, {102, 100}));
    EXPECT_TRUE(recorder->events.isEmpty());

    ASSERT_TRUE(waitFor([&] { return panel->replayedFirstClicks() == 1; }));
    EXPECT_EQ(recorder->events, (QStringList{"press 1", "move 0", "release 1"}));
    // Each where it happened: a press replayed where the pointer went meanwhile moves a
    // drag's starting point and can land a click on the neighbouring button.
    EXPECT_EQ(recorder->positions, (QList<QPointF>{{100, 100}, {102, 100}, {102, 100}}));
    EXPECT_FALSE(panel->hasDeferredClick());

    // The panel is key now: the next click goes through at once.
    recorder->events.clear();
    EXPECT_TRUE(send(QEvent::MouseButtonPress, {100, 100}));
    EXPECT_EQ(recorder->events, QStringList{"press 1"});
    EXPECT_EQ(panel->replayedFirstClicks(), 1);
}

TEST_F(FloatingPanelTest, AFirstClickWaitsForAKeyboardThatArrivesLater)
{
    panel->defersFirstClick = true;
    sim.panelWindows->keyArrivesLater = true;
    EXPECT_FALSE(send(QEvent::MouseButtonPress, {100, 100}));
    EXPECT_FALSE(send(QEvent::MouseButtonRelease, {100, 100}));
    EXPECT_FALSE(panel->isKey());
    EXPECT_TRUE(panel->hasDeferredClick()) << "kept while the keyboard is on its way";
    sim.panelWindows->grantPendingKey();
    ASSERT_TRUE(waitFor([&] { return panel->replayedFirstClicks() == 1; }));
    EXPECT_TRUE(panel->isKey());
    EXPECT_EQ(recorder->events, (QStringList{"press 1", "release 1"}));
}

TEST_F(FloatingPanelTest, AHeldClickIsDroppedWhenThePanelHidesOrTheClickIsDiscarded)
{
    panel->defersFirstClick = true;
    send(QEvent::MouseButtonPress, {100, 100});
    send(QEvent::MouseButtonRelease, {100, 100});
    panel->orderOut();
    panel->replayDeferredClick(); // the 0.05 s tick, now
    EXPECT_TRUE(recorder->events.isEmpty());
    EXPECT_EQ(panel->replayedFirstClicks(), 0);

    panel->orderFrontRegardless();
    sim.panelWindows->resignKey();
    send(QEvent::MouseButtonPress, {100, 100});
    ASSERT_TRUE(panel->hasDeferredClick());
    panel->discardDeferredClick(); // a drag started from it
    panel->replayDeferredClick();
    EXPECT_TRUE(recorder->events.isEmpty());
    EXPECT_EQ(panel->replayedFirstClicks(), 0);
}

TEST_F(FloatingPanelTest, SizeChangesOfAPointOrLessAtTheSameOriginAreIgnored)
{
    QList<QPair<Platform::ScreenRect, QSize>> reports;
    panel->onOutsideResize = [&](const Platform::ScreenRect& old, QSize size) {
        reports.append({old, size});
    };
    const Platform::ScreenRect start = panel->frame();
    panel->setFrame({start.x, start.y, start.width + 1, start.height - 1});
    EXPECT_EQ(panel->frame(), start);

    panel->hostIsSizing = true; // the owner's own change: applied and never reported
    panel->setFrame({start.x, start.y, start.width + 1, start.height});
    panel->hostIsSizing = false;
    EXPECT_EQ(panel->frame().width, start.width + 1);

    const Platform::ScreenRect owned = panel->frame();
    panel->setFrame({owned.x, owned.y, owned.width + 2, owned.height});
    EXPECT_EQ(panel->frame().width, owned.width + 2);
    EXPECT_EQ(panel->outsideResizes(), 1);
    EXPECT_TRUE(reports.isEmpty()); // told on a later turn, never inside the change
    ASSERT_TRUE(waitFor([&] { return !reports.isEmpty(); }));
    EXPECT_EQ(reports.first().first, owned);
    EXPECT_EQ(reports.first().second, QSize(int(owned.width) + 2, int(owned.height)));

    // A move alone is no resize.
    panel->setFrame({owned.x + 40, owned.y, owned.width + 2, owned.height});
    EXPECT_EQ(panel->outsideResizes(), 1);
}

TEST_F(FloatingPanelTest, StepAsideKeepsTheFirstLevelUntilAClickOrKey)
{
    panel->setLevel(4);
    panel->stepAside();
    panel->stepAside();
    EXPECT_EQ(panel->level(), 0);
    EXPECT_EQ(panel->levelBeforeStepAside(), 4);
    send(QEvent::MouseButtonPress, {10, 10}); // even one outside the regions
    EXPECT_EQ(panel->level(), 4);
    EXPECT_EQ(panel->levelBeforeStepAside(), std::nullopt);

    panel->stepAside();
    panel->requestKey();
    EXPECT_TRUE(panel->isKey());
    EXPECT_EQ(panel->level(), 4);
}

TEST_F(FloatingPanelTest, KeysGoToTheHandlerAndEscapeToTheCancelHandler)
{
    QStringList handled;
    panel->keyHandler = [&](const QKeyEvent& e) {
        handled << e.text();
        return e.key() == Qt::Key_A;
    };
    auto a = key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    panel->sendEvent(a.get());
    EXPECT_EQ(handled, QStringList{"a"});

    auto escape = key(Qt::Key_Escape);
    panel->sendEvent(escape.get()); // no cancel handler: nothing happens
    int cancels = 0;
    panel->cancelHandler = [&] { ++cancels; };
    panel->sendEvent(escape.get());
    EXPECT_EQ(cancels, 1);
}

TEST_F(FloatingPanelTest, AKeyHandlerFirstTakesKeysFromATextFieldNotFocusedByAClick)
{
    auto* field = new QLineEdit(recorder);
    field->setGeometry(60, 60, 100, 24);
    field->show();
    panel->keyHandlerFirst = true;
    int handled = 0;
    panel->keyHandler = [&](const QKeyEvent&) {
        ++handled;
        return true;
    };
    field->setFocus();
    auto x = key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    panel->sendEvent(x.get());
    EXPECT_EQ(handled, 1);
    EXPECT_NE(panel->focusWidget(), field);
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(FloatingPanelTest, TrackingRunsOnlyWhileThePanelIsOnScreen)
{
    EXPECT_TRUE(panel->isTracking());
    EXPECT_EQ(sim.pointer->monitorCount(), 2);
    panel->startTracking(); // again: the monitors are kept, not doubled
    EXPECT_EQ(sim.pointer->monitorCount(), 2);
    panel->orderOut();
    EXPECT_FALSE(panel->isTracking());
    EXPECT_EQ(sim.pointer->monitorCount(), 0);
}

// A view that counts the times it is painted and the asks to paint it again later, which an X
// server's expose of the new window comes before: each is a second full frame there.
class PaintCounter final : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;
    int laterPaints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
    bool event(QEvent* e) override
    {
        laterPaints += e->type() == QEvent::UpdateLater ? 1 : 0;
        return QWidget::event(e);
    }
};

TEST_F(FloatingPanelTest, APanelShownAgainPaintsItsViewsOnceAndAMovePaintsNothing)
{
    auto* content = new QWidget;
    content->setFixedSize(300, 200);
    auto* view = new PaintCounter(content);
    view->setGeometry(20, 20, 100, 60);
    auto* inner = new PaintCounter(view);
    inner->setGeometry(10, 10, 40, 20);
    FloatingPanel shown(QSize(300, 200), content, nullptr, false);
    shown.setFrame({200, 200, 300, 200});
    // Until no posted update is left: a second frame would come from one.
    auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        for (PaintCounter* counter : {view, inner}) {
            counter->paints = 0;
            counter->laterPaints = 0;
        }
        shown.orderFrontRegardless();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
        settle();
        for (PaintCounter* counter : {view, inner}) {
            EXPECT_EQ(counter->paints, 1);
            EXPECT_EQ(counter->laterPaints, 0);
        }
        if (opening == 1) {
            shown.hostIsSizing = true;
            shown.setFrame({240, 180, 300, 200});
            shown.hostIsSizing = false;
            settle();
            EXPECT_EQ(view->paints, 1);
        }
        shown.orderOut();
        settle();
    }
}

TEST_F(FloatingPanelTest, LevelsStackOurPanelsWhateverTheOrderOfShowing)
{
    auto high =
        std::make_unique<FloatingPanel>(QSize(100, 100), new Recorder({100, 100}), nullptr, false);
    high->setLevel(FloatingLayers::level(FloatingLayer::lists));
    high->orderFrontRegardless();
    panel->setLevel(FloatingLayers::level(FloatingLayer::utilities));
    panel->orderFrontRegardless(); // brought forward, but stays below the higher level
    const auto order = sim.panelWindows->stackingOrder();
    ASSERT_EQ(order.size(), 2);
    EXPECT_EQ(order.first(), panel.get());
    EXPECT_EQ(order.last(), high.get());
    EXPECT_EQ(sim.panelWindows->lastRaised, (QList<QWidget*>{panel.get(), high.get()}));
}

// What the user asks for comes above the other tools whatever their tiers, and no higher:
// the navigation stays above it, and the covered tool comes back on top when it comes forward.
TEST_F(FloatingPanelTest, APanelTheUserAsksForComesAboveEveryToolTier)
{
    const auto made = [](FloatingLayer layer) {
        auto p = std::make_unique<FloatingPanel>(QSize(100, 100), new Recorder({100, 100}), nullptr,
                                                 false);
        p->setLevel(FloatingLayers::level(layer));
        p->orderFrontRegardless();
        return p;
    };
    auto list = made(FloatingLayer::lists);
    auto navigation = made(FloatingLayer::navigation);
    panel->setLevel(FloatingLayers::level(FloatingLayer::utilities));
    panel->orderFrontRegardless();
    auto order = sim.panelWindows->stackingOrder();
    EXPECT_EQ(order, (QList<QWidget*>{panel.get(), list.get(), navigation.get()}));

    panel->orderFrontAsked();
    order = sim.panelWindows->stackingOrder();
    EXPECT_EQ(order, (QList<QWidget*>{list.get(), panel.get(), navigation.get()}));
    EXPECT_EQ(sim.panelWindows->lastRaised, (QList<QWidget*>{panel.get(), navigation.get()}));
    EXPECT_EQ(panel->level(), FloatingLayers::level(FloatingLayer::utilities));

    // Another panel of the same tier coming forward comes above the one asked for.
    auto utility = made(FloatingLayer::utilities);
    order = sim.panelWindows->stackingOrder();
    EXPECT_EQ(order, (QList<QWidget*>{list.get(), panel.get(), utility.get(), navigation.get()}));
    utility->orderOut();

    list->orderFrontRegardless();
    order = sim.panelWindows->stackingOrder();
    EXPECT_EQ(order, (QList<QWidget*>{panel.get(), list.get(), navigation.get()}));
}

// A press is the user's own act: the pressed tool comes above the tool that covered it, whatever
// the tiers of the two, and what belongs to it (its event editor) comes along above it. The
// navigation keeps its place above every tool.
TEST_F(FloatingPanelTest, APressBringsTheCoveredToolAboveTheOneThatCoveredIt)
{
    const FloatingLayer tiers[] = {FloatingLayer::collections, FloatingLayer::utilities,
                                   FloatingLayer::lists};
    auto navigation =
        std::make_unique<FloatingPanel>(QSize(100, 100), new Recorder({100, 100}), nullptr, false);
    navigation->setLevel(FloatingLayers::level(FloatingLayer::navigation));
    navigation->orderFrontRegardless();
    for (const FloatingLayer pressed : tiers) {
        for (const FloatingLayer covering : tiers) {
            SCOPED_TRACE(testing::Message()
                         << "pressed tier " << FloatingLayers::level(pressed) << ", covering tier "
                         << FloatingLayers::level(covering));
            panel->setLevel(FloatingLayers::level(pressed));
            panel->orderFrontAsked();
            auto cover = std::make_unique<FloatingPanel>(QSize(100, 100), new Recorder({100, 100}),
                                                         nullptr, false);
            cover->setLevel(FloatingLayers::level(covering));
            cover->orderFrontAsked();
            ASSERT_EQ(sim.panelWindows->stackingOrder(),
                      (QList<QWidget*>{panel.get(), cover.get(), navigation.get()}));

            ASSERT_TRUE(send(QEvent::MouseButtonPress, {150, 100}));
            send(QEvent::MouseButtonRelease, {150, 100});
            EXPECT_EQ(sim.panelWindows->stackingOrder(),
                      (QList<QWidget*>{cover.get(), panel.get(), navigation.get()}));
            EXPECT_EQ(sim.panelWindows->lastRaised.value(0), panel.get());
            EXPECT_EQ(panel->level(), FloatingLayers::level(pressed)) << "its tier is kept";
        }
    }

    // A tool's own window, one tier above it, comes forward with it.
    panel->setLevel(FloatingLayers::level(FloatingLayer::collections));
    panel->orderFrontAsked();
    auto editor =
        std::make_unique<FloatingPanel>(QSize(100, 100), new Recorder({100, 100}), nullptr, false);
    editor->setLevel(FloatingLayers::level(FloatingLayer::utilities));
    sim.panelWindows->setOwner(editor.get(), panel.get());
    editor->orderFrontRegardless();
    auto cover =
        std::make_unique<FloatingPanel>(QSize(100, 100), new Recorder({100, 100}), nullptr, false);
    cover->setLevel(FloatingLayers::level(FloatingLayer::lists));
    cover->orderFrontAsked();
    ASSERT_EQ(sim.panelWindows->stackingOrder(),
              (QList<QWidget*>{panel.get(), editor.get(), cover.get(), navigation.get()}));
    ASSERT_TRUE(send(QEvent::MouseButtonPress, {150, 100}));
    send(QEvent::MouseButtonRelease, {150, 100});
    EXPECT_EQ(sim.panelWindows->stackingOrder(),
              (QList<QWidget*>{cover.get(), panel.get(), editor.get(), navigation.get()}));
}

TEST_F(FloatingPanelTest, WhatThePanelsKeptIsLetGoOnlyOnceNoneShows)
{
    auto& rest = FloatingRest::shared();
    auto& pictures = FloatingLayerPictures::shared();
    {
        QImage image(QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        pictures.paint(painter, QRectF(0, 0, 40, 40), FloatingLayerPictures::Layer::glass,
                       FloatingShape::roundedRect(8), {1},
                       [](QPainter& p, const QRectF& r) { p.fillRect(r, Qt::white); });
    }
    auto other =
        std::make_unique<FloatingPanel>(QSize(100, 100), new Recorder({100, 100}), nullptr, false);
    other->orderFrontRegardless();
    panel->orderOut();
    EXPECT_FALSE(rest.isReleasePending()) << "another panel still shows";
    other->orderOut();
    EXPECT_TRUE(rest.isReleasePending());
    panel->orderFrontRegardless();
    EXPECT_FALSE(rest.isReleasePending()) << "a showing stops the release";
    other->orderFrontRegardless();
    other.reset();
    EXPECT_FALSE(rest.isReleasePending());
    panel->orderOut();
    ASSERT_TRUE(rest.isReleasePending()) << "the last shown panel, hidden";
    EXPECT_GT(pictures.keptBytes(), 0);
    rest.release(); // the single-shot, now
    EXPECT_FALSE(rest.isReleasePending());
    EXPECT_EQ(pictures.keptBytes(), 0);

    panel->orderFrontRegardless();
    other =
        std::make_unique<FloatingPanel>(QSize(100, 100), new Recorder({100, 100}), nullptr, false);
    other->orderFrontRegardless();
    panel->orderOut();
    other.reset(); // a shown panel that ends counts as hidden
    EXPECT_TRUE(rest.isReleasePending());
}

} // namespace
