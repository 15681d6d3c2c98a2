// The floating timer in its own panel, as the shortcut shows and hides it: in every state the
// timer can reach, however often the panel is hidden and shown, with and without a compositor,
// the body is there, on the panel's plates and painted.
#include "Timer/FloatingTimerState.h"
#include "Timer/FloatingTimerView.h"
#include "Timer/LabeledTimerButton.h"
#include "Timer/SavePresetCard.h"
#include "Timer/TimerCapsuleMenu.h"
#include "Timer/TimerDial.h"
#include "Timer/TimerMenuBar.h"
#include "Timer/TimerModel.h"
#include "Timer/TimerSetupCard.h"
#include "TimerFixture.h"

#include "Floating/Panels/FloatingLayer.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/PanelWindows.h"
#include "Support/WaitFor.h"

#include <QAbstractButton>
#include <QImage>
#include <QTest>

#include <functional>
#include <memory>

using Mode = FloatingTimerState::Mode;

namespace {

class TimerPanelTest : public TimerFixture {
protected:
    void SetUp() override
    {
        TimerFixture::SetUp();
        model = std::make_unique<TimerModel>();
        auto& host = FloatingTools::host(FloatingToolID::timer);
        host.makeContent = [this] {
            return new FloatingTimerView(*model, FloatingTimerState::shared());
        };
    }
    void TearDown() override
    {
        FloatingTools::resetForTesting();
        FloatingTimerState::resetSharedForTesting();
        model.reset();
        TimerFixture::TearDown();
    }
    static FloatingTimerState& state() { return FloatingTimerState::shared(); }
    static FloatingToolHost& host() { return FloatingTools::host(FloatingToolID::timer); }
    static bool shown() { return host().panel() && host().panel()->isVisible(); }
    static FloatingTimerView& view() { return *host().panel()->findChild<FloatingTimerView*>(); }

    // What a shortcut press does, and the layout and paint that follow it.
    static void show()
    {
        host().show();
        ASSERT_TRUE(waitFor(
            [] { return shown() && !host().isClosing() && host().panel()->alphaValue() == 1; }));
        settle();
    }
    static void close()
    {
        host().close();
        ASSERT_TRUE(waitFor([] { return !shown(); }));
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The countdown's end as the model's one-second tick meets it.
    void finish(double after)
    {
        advance(after);
        model->tick();
        settle();
    }

    // The panel above the ordinary windows, and in it the dial, the main button, the menu row
    // and one card, and Reset unless the focused countdown has ended: each shown, inside the
    // panel, on its plates and drawn.
    void expectWhole(bool finished)
    {
        FloatingPanel* panel = host().panel();
        ASSERT_NE(panel, nullptr);
        // A panel left at the ordinary level goes under the window the user works in.
        EXPECT_EQ(panel->level(), FloatingLayers::level(FloatingLayer::utilities));
        EXPECT_FALSE(panel->levelBeforeStepAside());
        auto* view = panel->findChild<FloatingTimerView*>();
        ASSERT_NE(view, nullptr);
        QWidget* card = nullptr;
        int cards = 0;
        for (QWidget* c : {static_cast<QWidget*>(view->setupCard()),
                           static_cast<QWidget*>(view->savePresetCard()),
                           static_cast<QWidget*>(view->collapsedBar())}) {
            if (c) {
                card = c;
                ++cards;
            }
        }
        EXPECT_EQ(cards, 1);
        ASSERT_NE(card, nullptr);
        QList<std::pair<const char*, QWidget*>> parts{{"dial", &view->dial()},
                                                      {"main button", &view->mainButton()},
                                                      {"presets", &view->menuBar().presets()},
                                                      {"card", card}};
        if (finished)
            EXPECT_FALSE(view->resetButton().isVisible()) << "the main button is the Reset";
        else
            parts.append({"reset", &view->resetButton()});

        const QRegion plates = Platform::panelWindows().plateRegion(panel).value_or(QRegion());
        const QImage picture = view->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        for (const auto& [name, widget] : parts) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(widget->isVisible());
            const QRect inPanel(widget->mapTo(panel, QPoint(0, 0)), widget->size());
            EXPECT_FALSE(inPanel.isEmpty());
            EXPECT_TRUE(panel->rect().contains(inPanel)) << "outside the panel";
            // Without a compositor only the plates are on screen.
            EXPECT_TRUE(plates.contains(inPanel.center())) << "not on the panel's plates";
            const QPoint middle = widget->mapTo(view, widget->rect().center());
            EXPECT_GT(qAlpha(picture.pixel((QPointF(middle) * ratio).toPoint())), 0) << "not drawn";
        }
    }
    // Hidden and shown again as often as a user toggles it, whole each time.
    void expectWholeAcrossReopenings(bool finished)
    {
        expectWhole(finished);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i + 1);
            close();
            show();
            expectWhole(finished);
        }
    }

    std::unique_ptr<TimerModel> model;
};

} // namespace

TEST_F(TimerPanelTest, TheBodyStaysWholeInEveryStateHoweverOftenTheShortcutTogglesIt)
{
    struct Step {
        const char* name;
        std::function<void()> enter;
        bool finished;
    };
    const QList<Step> steps{
        {"set up", [] { state().setSetupDuration(5); }, false},
        // Started by a click on Start, the user's way, the first countdown of the run.
        {"running", [] { QTest::mouseClick(&view().mainButton(), Qt::LeftButton); }, false},
        {"paused", [this] { state().primaryAction(*model, now()); }, false},
        {"finished",
         [this] {
             state().primaryAction(*model, now());
             finish(6);
         },
         true},
        {"reset", [this] { state().primaryAction(*model, now()); }, false},
        {"finished while hidden",
         [this] {
             state().startFromSetup(*model);
             close();
             finish(6);
             show();
         },
         true},
        {"several timers",
         [this] {
             state().reset(*model);
             state().startFromSetup(*model);
             state().setSetupExpanded(true);
             state().setSetupDuration(60);
             state().startFromSetup(*model);
         },
         false},
        {"the setup open beside them", [] { state().setSetupExpanded(true); }, false},
        {"one of several finished", [this] { finish(6); }, false},
        {"saving a preset", [] { state().setSavingPreset(true); }, false},
        {"a stopwatch",
         [this] {
             state().setSavingPreset(false);
             while (state().focused(*model))
                 state().reset(*model);
             state().startStopwatch(*model);
         },
         false},
    };
    // With a compositor every showing and hiding fades, so only the report's own path runs
    // there: a countdown to its end, the panel toggled, then reset.
    const QList<Step> faded{
        {"finished",
         [this] {
             state().startFromSetup(*model);
             finish(6);
         },
         true},
        {"reset", [this] { state().primaryAction(*model, now()); }, false},
    };
    for (const bool compositing : {false, true}) {
        SCOPED_TRACE(compositing ? "with a compositor" : "without a compositor");
        sim.panelWindows->setCompositing(compositing);
        show();
        for (const Step& step : compositing ? faded : steps) {
            SCOPED_TRACE(step.name);
            step.enter();
            settle();
            expectWholeAcrossReopenings(step.finished);
        }
        close();
        state().reset(*model);
        state().setMode(Mode::timer);
        state().setSetupDuration(5);
    }
}
