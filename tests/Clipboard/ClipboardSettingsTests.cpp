#include "ClipboardFixture.h"

#include "Clipboard/ClipboardSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

class ClipboardSettingsTest : public ClipboardTest {
protected:
    std::unique_ptr<ClipboardSettings> makePane(bool floatingTool)
    {
        ClipboardSettings::Options options;
        options.floatingTool = floatingTool;
        options.applyModuleVisibility = [this] { ++visibilityUpdates; };
        options.isTrusted = [this] { return trusted; };
        return std::make_unique<ClipboardSettings>(*model, std::move(options));
    }
    void SetUp() override
    {
        ClipboardTest::SetUp();
        model = makeModel();
    }
    void TearDown() override
    {
        model.reset();
        ClipboardTest::TearDown();
    }
    std::unique_ptr<ClipboardModel> model;
    int visibilityUpdates = 0;
    bool trusted = true;
};

} // namespace

TEST_F(ClipboardSettingsTest, TheRunKindDecidesBetweenCloseAfterPasteAndTheOwnHotKey)
{
    auto shipping = makePane(true);
    EXPECT_NE(shipping->closeAfterPasteToggle(), nullptr);
    EXPECT_EQ(shipping->hotkeyPicker(), nullptr);

    auto other = makePane(false);
    EXPECT_EQ(other->closeAfterPasteToggle(), nullptr);
    ASSERT_NE(other->hotkeyPicker(), nullptr);
    EXPECT_EQ(other->hotkeyPicker()->count(), 4);
    EXPECT_TRUE(other->hotkeyWarning()->isHidden());
}

TEST_F(ClipboardSettingsTest, ControlsWriteTheModelAndTheSwitchRefreshesTheIcons)
{
    auto pane = makePane(true);
    EXPECT_EQ(visibilityUpdates, 0);
    pane->enableToggle()->setChecked(false);
    EXPECT_FALSE(model->isEnabled());
    pane->enableToggle()->setChecked(true);
    EXPECT_TRUE(model->isEnabled());
    EXPECT_EQ(visibilityUpdates, 2);

    pane->closeAfterPasteToggle()->setChecked(false);
    EXPECT_FALSE(model->closeAfterPaste());

    const int thousand = pane->totalPicker()->findData(QVariant::fromValue(qint64(1000)));
    ASSERT_GE(thousand, 0);
    EXPECT_EQ(pane->totalPicker()->itemText(thousand), QStringLiteral("1 GB"));
    pane->totalPicker()->activated(thousand);
    EXPECT_EQ(model->storageLimits().maxTotalMB, 1000);
    EXPECT_EQ(model->storageLimits().maxCaptureMB, 25);

    const int ten = pane->historyPicker()->findData(int(ClipboardHistoryLimit::ten));
    pane->historyPicker()->activated(ten);
    EXPECT_EQ(model->historyLimit(), ClipboardHistoryLimit::ten);
    EXPECT_EQ(pane->historyPicker()->currentText(), QStringLiteral("10 items"));
}

TEST_F(ClipboardSettingsTest, WarningsFollowTrustAndStorage)
{
    trusted = false;
    auto pane = makePane(true);
    EXPECT_FALSE(pane->accessibilityWarning()->isHidden());
    pane->autoPasteToggle()->setChecked(false);
    EXPECT_TRUE(pane->accessibilityWarning()->isHidden());

    EXPECT_TRUE(pane->skippedLabel()->isHidden());
    EXPECT_TRUE(pane->pinnedLabel()->isHidden());
    EXPECT_EQ(ClipboardSettings::sizeText(500), QStringLiteral("500 MB"));
    EXPECT_EQ(ClipboardSettings::skippedText(30'000'000, 25),
              QStringLiteral("Last skipped copy: 30 MB, over the 25 MB limit."));
    EXPECT_EQ(ClipboardSettings::approvalText(600'000'000, 3),
              QStringLiteral("History uses 600 MB. Applying the storage limit would remove the 3 "
                             "oldest unpinned items."));
}
