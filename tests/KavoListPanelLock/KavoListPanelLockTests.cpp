#include "App/AppTestFixture.h"
#include "App/ToolTable.h"
#include "Clipboard/ClipboardModel.h"
#include "Floating/ListPanels/ListPanel.h"
#include "KavoList/KavoListListView.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListPanelController.h"
#include "Privacy/LockGateView.h"
#include "Privacy/PrivacyLockModel.h"

#include <QLabel>
#include <QTest>

class KavoListPanelLockTest : public AppTestFixture {
protected:
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

TEST_F(KavoListPanelLockTest, ALockedListShowsThePlaceholderAndPastesNothingUntilUnlocked)
{
    // An isolated run: no examples are seeded beside the one snippet.
    setEnv(QStringLiteral("APP_STORE"), scratch.filePath(QStringLiteral("store")));
    AppModel& model = AppModel::shared();
    model.kavoList().add(
        TextReplacement::text(QStringLiteral("omw"), QStringLiteral("On my way!"), QDateTime()));
    model.privacy().setKavoListLockEnabled(true);
    model.privacy().lockNow();
    sim.authentication->hold = true;
    ToolTable::forPage(SettingsTab::clipboard)->configure(model);
    ASSERT_EQ(ToolTable::listPanel(OwnModule::kavoList, model), &KavoListPanelController::shared());
    auto& controller = KavoListPanelController::shared();
    controller.configure(&model);
    Platform::PasteboardBoard& clipboard = model.clipboard().pasteboard();
    const qint64 changes = clipboard.changeCount();

    controller.toggleCentered();
    settle();
    ASSERT_NE(controller.panel(), nullptr);
    auto* gate = controller.panel()->findChild<LockGateView*>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->module(), OwnModule::kavoList);
    ASSERT_NE(gate->placeholder(), nullptr);
    EXPECT_TRUE(gate->placeholder()->isVisible());
    EXPECT_EQ(gate->placeholder()->title().text(),
              PrivacyLockModel::displayName(OwnModule::kavoList) + QStringLiteral(" Is Locked"));
    EXPECT_EQ(gate->content(), nullptr) << "no list is built while locked";
    EXPECT_TRUE(controller.panel()->findChildren<KavoListRow*>().isEmpty());
    EXPECT_EQ(sim.authentication->heldCount(), 1) << "asked once on appearing";

    // Clicks where the first row would be reach only the placeholder.
    QTest::mouseClick(gate->placeholder(), Qt::LeftButton, {}, QPoint(160, 60));
    settle();
    EXPECT_TRUE(sim.keyEvents->posts.isEmpty()) << "nothing is pasted";
    EXPECT_EQ(clipboard.changeCount(), changes) << "the clipboard is not touched";

    sim.authentication->answerHeld({Platform::Authentication::Outcome::success, {}});
    settle();
    ASSERT_NE(gate->content(), nullptr);
    const auto rows = controller.panel()->findChildren<KavoListRow*>();
    ASSERT_EQ(rows.size(), 1) << "unlocked, the list shows the snippet";
    EXPECT_EQ(rows.first()->item().phrase, QStringLiteral("On my way!"));

    controller.hide();
    controller.makeContent = {};
    controller.resetForTesting();
}
