#include "Floating/ListPanels/ListPanel.h"
#include "KavoDock/KavoDockHost.h"
#include "KavoDock/KavoDockInput.h"
#include "KavoDock/KavoDockItemTile.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoDockSettings.h"
#include "KavoDock/KavoDockView.h"
#include "Platform/PanelWindows.h"
#include "Platform/Pasteboard.h"
#include "Support/SimPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

// The app around the panel: the Shelf's button at a fixed place, the settings window whatever
// the test makes of it.
class PanelTestHost final : public KavoDockHost {
public:
    std::function<void()> opensSettings;
    std::optional<Platform::ScreenRect> shelfButtonFrame() const override
    {
        return Platform::ScreenRect{1300, 876, 28, 24};
    }
    void openSettings() override
    {
        if (opensSettings)
            opensSettings();
    }
};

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
        KavoDockHost::install(host);
        KavoDockInput::install(input);
    }
    void TearDown() override
    {
        controller().resetForTesting();
        KavoDockInput::install(nullptr);
        KavoDockHost::install(nullptr);
        model.reset();
        appModel.reset();
        SimPlatformTest::TearDown();
    }
    static KavoDockPanelController& controller() { return KavoDockPanelController::shared(); }
    void release() { sim.statusBar->simulateGlobalMouseUp(Platform::MouseButton::left); }

    std::unique_ptr<KavoDockModel> model;
    std::unique_ptr<QObject> appModel;
    std::shared_ptr<PanelTestHost> host = std::make_shared<PanelTestHost>();
    // The drag loop and Alt the tests script; unscripted, they are the real ones.
    std::shared_ptr<ScriptedKavoDockInput> input = std::make_shared<ScriptedKavoDockInput>();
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

TEST_F(KavoDockPanelTest, TheFooterOpensSettingsInPlaceOfThePanelAndClosesIt)
{
    int opened = 0;
    host->opensSettings = [&] {
        ++opened;
        EXPECT_FALSE(controller().panel()->isVisible());
    };
    for (const bool settings : {true, false}) {
        SCOPED_TRACE(settings ? "Settings" : "Close");
        controller().toggleCentered();
        auto* view = qobject_cast<KavoDockView*>(controller().panel()->content());
        ASSERT_TRUE(view);
        ASSERT_TRUE(controller().panel()->isVisible());
        (settings ? view->footer()->settings() : view->footer()->close())->click();
        EXPECT_FALSE(controller().panel()->isVisible());
    }
    EXPECT_EQ(opened, 1);
    host->opensSettings = {};
}

TEST_F(KavoDockPanelTest, ATileClickCopiesItsItemAndADragOutThatIsTakenRemovesIt)
{
    const QDateTime now = QDateTime::currentDateTime();
    model->add(KavoDockItem::fromText(QStringLiteral("first"), now));
    model->add(KavoDockItem::fromText(QStringLiteral("second"), now));
    controller().toggleCentered();
    auto* view = qobject_cast<KavoDockView*>(controller().panel()->content());
    ASSERT_TRUE(view);
    QCoreApplication::processEvents();
    ASSERT_EQ(view->tiles().size(), 2);
    QWidget* tile = view->tiles().first()->tile();
    const auto mouse = [](QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(w, &e);
    };
    mouse(tile, QEvent::MouseButtonPress, QPointF(20, 20), Qt::LeftButton);
    mouse(tile, QEvent::MouseButtonRelease, QPointF(20, 20), Qt::NoButton);
    EXPECT_EQ(sim.pasteboard->general().string(), QStringLiteral("first"));

    // Offscreen the pointer is never over the panel: a taken drag leaves it.
    input->runDrag = [](QDrag& drag) {
        EXPECT_EQ(drag.mimeData()->text(), QStringLiteral("first"));
        // A panel tile belongs to no zone.
        EXPECT_TRUE(DragTileRegistry::dragInProgress);
        EXPECT_FALSE(DragTileRegistry::dragSourceZone);
        return Qt::CopyAction;
    };
    input->altDown = [] { return false; };
    mouse(tile, QEvent::MouseButtonPress, QPointF(20, 20), Qt::LeftButton);
    mouse(tile, QEvent::MouseMove, QPointF(20, 27), Qt::LeftButton);
    input->runDrag = {};
    input->altDown = {};
    ASSERT_EQ(model->count(), 1);
    EXPECT_EQ(model->items().first().text, QStringLiteral("second"));
    EXPECT_TRUE(controller().panel()->isVisible());
}
