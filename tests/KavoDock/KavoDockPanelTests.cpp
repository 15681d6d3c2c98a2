#include "Floating/ListPanels/ListPanel.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "Platform/PanelWindows.h"
#include "Support/SimPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

class KavoDockPanelTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        controller().resetForTesting();
        model = std::make_unique<KavoDockModel>();
        appModel = std::make_unique<QObject>();
        controller().configure(appModel.get());
        controller().setModel(model.get());
        KavoDockPanelController::shelfButtonFrame = [] {
            return std::optional<Platform::ScreenRect>(Platform::ScreenRect{1300, 876, 28, 24});
        };
    }
    void TearDown() override
    {
        controller().resetForTesting();
        KavoDockPanelController::shelfButtonFrame = {};
        model.reset();
        appModel.reset();
        SimPlatformTest::TearDown();
    }
    static KavoDockPanelController& controller() { return KavoDockPanelController::shared(); }
    void release() { sim.statusBar->simulateGlobalMouseUp(Platform::MouseButton::left); }

    std::unique_ptr<KavoDockModel> model;
    std::unique_ptr<QObject> appModel;
};

} // namespace

TEST_F(KavoDockPanelTest, ADragOpensThePanelUnderTheShelfsButtonAtTheDraggingLevel)
{
    controller().showForDrag();
    ListPanel* panel = controller().panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(controller().level(), KavoDockPanelController::draggingLevel);
    const auto frame = panel->frame();
    EXPECT_DOUBLE_EQ(frame.maxX(), 1328);
    EXPECT_DOUBLE_EQ(frame.maxY(), 876 - 4);
    EXPECT_FALSE(sim.panelWindows->isKey(panel));
    // A second drag start while it is up changes nothing and keeps one watch.
    EXPECT_EQ(sim.statusBar->globalMouseUpMonitorCount(), 1);
    controller().showForDrag();
    EXPECT_EQ(sim.statusBar->globalMouseUpMonitorCount(), 1);

    // Released with nothing added: back to level 3, gone 0.25 s later.
    release();
    EXPECT_EQ(sim.statusBar->globalMouseUpMonitorCount(), 0);
    EXPECT_EQ(controller().level(), KavoDockPanelController::restingLevel);
    ASSERT_TRUE(controller().closeTimer().isActive());
    EXPECT_EQ(controller().closeTimer().interval(), 250);
    EXPECT_TRUE(panel->isVisible());
    controller().checkAfterDrag();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(KavoDockPanelTest, ADropThatAddsKeepsThePanelAndTheLastRemovalClosesIt)
{
    controller().showForDrag();
    auto* view = qobject_cast<KavoDockView*>(controller().panel()->content());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->tiles().isEmpty());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/b.pdf"))});
    EXPECT_TRUE(view->drop(data));
    EXPECT_EQ(model->count(), 2);
    release();
    controller().checkAfterDrag();
    EXPECT_TRUE(controller().panel()->isVisible());
    QCoreApplication::processEvents();
    ASSERT_EQ(view->tiles().size(), 2);

    view->tiles().first()->removeClosingWhenEmpty();
    EXPECT_TRUE(controller().panel()->isVisible());
    QCoreApplication::processEvents();
    ASSERT_EQ(view->tiles().size(), 1);
    view->tiles().first()->removeClosingWhenEmpty();
    EXPECT_FALSE(controller().panel()->isVisible());
}

TEST_F(KavoDockPanelTest, TheSettingsSwitchEmptiesTheDockAndTellsTheModuleBar)
{
    model->add(KavoDockItem::fromText(QStringLiteral("a"), QDateTime::currentDateTime()));
    int switched = 0;
    KavoDockSettings pane(*model, [&] { ++switched; });
    auto* toggle = qobject_cast<QAbstractButton*>(pane.toggle());
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggle->text(), QStringLiteral("Enable Kavo Dock"));
    toggle->click();
    EXPECT_FALSE(model->isEnabled());
    EXPECT_EQ(model->count(), 0);
    EXPECT_EQ(switched, 1);
}
