#include "LaunchViewSupport.h"
#include "SteppedAnimationClock.h"

#include "Floating/Look/FadingOverlay.h"
#include "Floating/Look/Motion.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Pieces/CapsuleCollection.h"
#include "KavoLaunch/FloatingKavoLaunchView.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>
#include <functional>

namespace {

// The strongest alpha the widget paints just now, over nothing.
int strongestAlpha(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, qAlpha(line[x]));
    }
    return strongest;
}

class LaunchMotionTest : public LaunchViewTest {
protected:
    QWidget* dissolve() const
    {
        return view() ? view()->findChild<QWidget*>(FloatingKavoLaunchView::dissolveName) : nullptr;
    }
    void shown()
    {
        showLauncher();
        ASSERT_TRUE(waitFrame(QStringLiteral("launch.capsules")));
        ASSERT_TRUE(view());
        ASSERT_TRUE(view()->isVisible());
    }
    void reduceMotion(bool reduced)
    {
        auto look = sim.appearance->current;
        look.reduceMotion = reduced;
        sim.appearance->set(look);
    }
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // Every change the launcher's spring covers, in an order that keeps each one possible.
    QList<Change> changes()
    {
        const QString work = folder(home + QStringLiteral("/Work"));
        write(work + QStringLiteral("/Plan.pdf"));
        favorites->addItems({work});
        auto& layout = FloatingTools::host(FloatingToolID::kavoLaunch).layout();
        return {
            {"a section opens", [this] { state->select(LaunchSection::files); }},
            {"a folder is entered", [this, work] { state->browse(work, false); }},
            {"the folder is left", [this] { state->back(); }},
            {"another section opens", [this] { state->select(LaunchSection::apps); }},
            {"the panel moves to another edge",
             [&layout] {
                 // As the position control's menu does it.
                 FloatingToolSettings::shared().setEdgeChoice(
                     FloatingToolSettings::EdgeChoice::custom(layout.edge() ==
                                                                      FloatingCollectionEdge::bottom
                                                                  ? FloatingCollectionEdge::left
                                                                  : FloatingCollectionEdge::bottom),
                     FloatingToolID::kavoLaunch);
                 FloatingTools::host(FloatingToolID::kavoLaunch).applyPositionPreference();
             }},
            {"the section closes", [this] { state->select(LaunchSection::apps); }},
        };
    }
};

TEST_F(LaunchMotionTest, EachChangeOfSectionDepthOrEdgeDissolvesOnTheLaunchersSpring)
{
    SteppedAnimationClock clock;
    ASSERT_NO_FATAL_FAILURE(shown());
    const double response = FloatingKavoLaunchView::springResponse;
    const double damping = FloatingKavoLaunchView::springDamping;
    EXPECT_DOUBLE_EQ(response, 0.3);
    EXPECT_DOUBLE_EQ(damping, 0.85);
    // The fade ends where the spring first comes within a fifth of nothing, long before it
    // reaches it: the slow tail is the part no one follows.
    const int settle =
        qCeil(Motion::springSecondsWithin(FadingOverlay::tailShare, response, damping) * 1000);
    EXPECT_LT(settle, qCeil(Motion::springArrivalSeconds(response, damping) * 1000) - 100);
    for (const Change& change : changes()) {
        SCOPED_TRACE(change.name);
        change.apply();
        QPointer<QWidget> fade = dissolve();
        ASSERT_TRUE(fade) << "the old look lies over the new one";
        EXPECT_TRUE(view()->isSettling());
        EXPECT_TRUE(fade->testAttribute(Qt::WA_TransparentForMouseEvents))
            << "clicks reach the new look under it";
        EXPECT_EQ(fade->geometry(), view()->rect());
        const int full = strongestAlpha(fade);
        ASSERT_GT(full, 200);

        // Six frames in, it has faded as far as that spring has come, no further.
        clock.run(6 * SteppedAnimationClock::frame);
        ASSERT_TRUE(fade) << "the same change dissolves once";
        auto* spring = fade->findChild<QVariantAnimation*>();
        ASSERT_TRUE(spring);
        EXPECT_EQ(spring->duration(), settle);
        ASSERT_GT(spring->currentTime(), 0);
        const double seconds = spring->currentTime() / 1000.0;
        const double left = 1 - Motion::springProgress(seconds, response, damping);
        EXPECT_LT(left, 0.9);

        // Frame by frame to its end it only fades, and what its last frame leaves is no more
        // than the step into that frame: the old look does not vanish with a jump. (A slow run
        // whose first frame made up most of the spring's time has no frames left to look at.)
        if (fade->isVisible() && spring->currentTime() < settle - SteppedAnimationClock::frame) {
            EXPECT_NEAR(strongestAlpha(fade) / double(full),
                        FadingOverlay::opacityFor(FadingOverlay::Ending::tailTakenOff, left), 0.03);
            EXPECT_TRUE(view()->isSettling());
            double lastStep = 0;
            double last = strongestAlpha(fade) / double(full);
            for (int passed = 0; passed < settle; passed += SteppedAnimationClock::frame) {
                clock.step(SteppedAnimationClock::frame);
                if (!fade || !fade->isVisible())
                    break;
                const double now = strongestAlpha(fade) / double(full);
                EXPECT_LE(now, last + 0.01);
                lastStep = last - now;
                last = now;
            }
            if (lastStep > 0) {
                EXPECT_LE(last, lastStep + 0.01) << "the step to nothing at the end";
            }
        }

        // Once the spring has settled the old look is gone, and nothing else runs.
        clock.run(settle + 5 * SteppedAnimationClock::frame);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(dissolve());
        EXPECT_FALSE(view()->isSettling());
    }

    // A count that changes without a change of section only repaints its capsule.
    favorites->addItems({write(home + QStringLiteral("/Notes.txt"))});
    QCoreApplication::processEvents();
    EXPECT_FALSE(dissolve());
}

TEST_F(LaunchMotionTest, WhatTheLastFrameLeftGoesAtTheEndsMomentWithoutAnotherFrame)
{
    SteppedAnimationClock clock;
    ASSERT_NO_FATAL_FAILURE(shown());
    const double response = FloatingKavoLaunchView::springResponse;
    const double damping = FloatingKavoLaunchView::springDamping;
    const int due =
        qCeil(Motion::springSecondsWithin(FadingOverlay::tailShare, response, damping) * 1000);
    const auto untilDue = [due](const QElapsedTimer& since) {
        return QTest::qWaitFor([&] { return since.elapsed() > due + 50; }, due + 1000);
    };
    // Frames until the spring's own time has come to `at`: its first frame makes up the time
    // the change took, which a slow run makes longer.
    const auto stepTo = [&clock](QWidget* fade, int at) {
        for (int frames = 0; frames < 100; ++frames) {
            auto* spring = fade ? fade->findChild<QVariantAnimation*>() : nullptr;
            if (spring && spring->currentTime() >= at)
                return;
            clock.step(SteppedAnimationClock::frame);
        }
    };

    // A frame held up: the last one came more than a frame before the end, and what it left is
    // more than a frame's step, so the end's moment takes nothing away; the next frame ends it.
    QElapsedTimer since;
    since.start();
    state->select(LaunchSection::apps);
    QPointer<QWidget> fade = dissolve();
    ASSERT_TRUE(fade);
    const int full = strongestAlpha(fade);
    stepTo(fade, due - 40);
    if (since.elapsed() >= due)
        GTEST_SKIP() << "this run is too slow to reach a frame before the end's moment";
    ASSERT_TRUE(fade);
    ASSERT_GT(strongestAlpha(fade), FadingOverlay::lastFrameOpacity(response, damping) * full);
    ASSERT_TRUE(untilDue(since));
    EXPECT_TRUE(fade && fade->isVisible()) << "gone without the frame that ends it";
    clock.run(3 * SteppedAnimationClock::frame);
    EXPECT_TRUE(!fade || !fade->isVisible());

    // The last frame came less than a frame before the end: at the end's moment the old look
    // goes though no frame of the animation comes again.
    clock.run(10 * SteppedAnimationClock::frame);
    since.restart();
    state->select(LaunchSection::files);
    fade = dissolve();
    ASSERT_TRUE(fade);
    stepTo(fade, due - SteppedAnimationClock::frame);
    if (since.elapsed() >= due)
        GTEST_SKIP() << "this run is too slow to reach a frame before the end's moment";
    ASSERT_TRUE(fade && fade->isVisible());
    EXPECT_LE(strongestAlpha(fade), FadingOverlay::lastFrameOpacity(response, damping) * full);
    ASSERT_TRUE(untilDue(since));
    EXPECT_TRUE(!fade || !fade->isVisible());
    EXPECT_FALSE(view()->isSettling());
}

TEST_F(LaunchMotionTest, AChangeDuringADissolveStartsFromWhatIsShownNow)
{
    SteppedAnimationClock clock;
    ASSERT_NO_FATAL_FAILURE(shown());
    state->select(LaunchSection::apps);
    clock.step(60);
    state->select(LaunchSection::recents);
    // One old look, the newest: its picture already holds what was left of the first one.
    EXPECT_EQ(view()->findChildren<QWidget*>(FloatingKavoLaunchView::dissolveName).size(), 1);
    EXPECT_TRUE(view()->isSettling());
}

TEST_F(LaunchMotionTest, WithReducedMotionEveryChangeLandsAtOnce)
{
    SteppedAnimationClock clock;
    reduceMotion(true);
    ASSERT_NO_FATAL_FAILURE(shown());
    for (const Change& change : changes()) {
        SCOPED_TRACE(change.name);
        change.apply();
        QCoreApplication::processEvents();
        EXPECT_FALSE(dissolve());
        EXPECT_FALSE(view()->isSettling());
    }
    EXPECT_EQ(view()->collection()->edge(),
              FloatingTools::host(FloatingToolID::kavoLaunch).layout().edge());
    EXPECT_FALSE(view()->collection()->isExpanded()) << "the last change closed the section";

    // Motion comes back when the desktop allows it again.
    reduceMotion(false);
    state->select(LaunchSection::recents);
    EXPECT_TRUE(dissolve());
}

} // namespace
