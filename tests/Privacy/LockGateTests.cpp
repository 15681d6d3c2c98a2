#include "PrivacyTestSupport.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Privacy/LockGateView.h"
#include "Privacy/PrivacyLockSection.h"
#include "Privacy/PrivacySettings.h"
#include "Privacy/UnlockPolicyPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

using Outcome = Platform::Authentication::Outcome;

class LockGateTest : public PrivacyTest {
protected:
    LockGateView* gate(PrivacyLockModel& model, OwnModule module)
    {
        auto* view = new LockGateView(module, model, [this] {
            ++built;
            return new QLabel(QStringLiteral("secret items"));
        });
        view->resize(320, 420);
        owned.reset(view);
        return view;
    }
    static bool waitFor(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(condition, 5000);
    }
    int built = 0;
    std::unique_ptr<QWidget> owned;
};

TEST_F(LockGateTest, ALockedGateAsksOnAppearAndShowsTheFailureUntilAnUnlock)
{
    PrivacyLockModel model;
    model.setClipboardLockEnabled(true);
    LockGateView* view = gate(model, OwnModule::clipboard);
    view->show();
    ASSERT_TRUE(view->placeholder());
    EXPECT_EQ(built, 0); // nothing of the content exists while locked
    EXPECT_EQ(view->placeholder()->title().text(), QStringLiteral("Clipboard Is Locked"));
    EXPECT_EQ(view->placeholder()->description().text(),
              QStringLiteral("Unlock with your login password."));
    EXPECT_EQ(PanelDecoration::testFrameName(view->placeholder()),
              QStringLiteral("lock.placeholder.clipboard"));
    EXPECT_EQ(PanelDecoration::testFrameName(&view->placeholder()->unlockButton()),
              QStringLiteral("lock.unlock.clipboard"));

    // The appear prompt fails (the simulation's default answer).
    ASSERT_TRUE(waitFor([&] { return view->placeholder()->failed(); }));
    EXPECT_EQ(sim.authentication->reasons, QStringList{QStringLiteral("Unlock Clipboard")});
    EXPECT_EQ(view->placeholder()->description().text(),
              QString::fromUtf8("That didn't work — try again."));

    sim.authentication->scripted = {{Outcome::success, {}}};
    view->placeholder()->unlockButton().click();
    EXPECT_TRUE(view->showsContent());
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(view->placeholder());
}

TEST_F(LockGateTest, ExpiryAndScreenLockHideShownContentAndAFreshPlaceholderAsksAgain)
{
    PrivacyLockModel model;
    model.setKavoListLockEnabled(true);
    model.setUnlockPolicy(UnlockPolicy::timed(1));
    model.authenticateOverrideForTesting = [] { return true; };
    model.authenticate(QStringLiteral("Unlock Kavo List"), {});
    LockGateView* view = gate(model, OwnModule::kavoList);
    view->show();
    ASSERT_TRUE(view->showsContent());

    int asked = 0;
    model.authenticateOverrideForTesting = [&] {
        ++asked;
        return false;
    };
    advance(60);
    model.tick();
    EXPECT_FALSE(view->showsContent());
    EXPECT_FALSE(view->content()->isVisible());
    ASSERT_TRUE(view->placeholder());
    ASSERT_TRUE(waitFor([&] { return asked == 1; }));

    // Reopened: the failure text is gone and it asks again.
    view->hide();
    view->show();
    ASSERT_TRUE(view->placeholder());
    EXPECT_FALSE(view->placeholder()->failed());
    ASSERT_TRUE(waitFor([&] { return asked == 2; }));
}

TEST_F(LockGateTest, AGateWithTheFlagOffShowsTheContent)
{
    PrivacyLockModel model;
    model.setClipboardLockEnabled(false);
    LockGateView* view = gate(model, OwnModule::clipboard);
    view->show();
    EXPECT_TRUE(view->showsContent());
    model.setUnlockPolicy(UnlockPolicy::timed(1));
    EXPECT_TRUE(view->showsContent());
    EXPECT_TRUE(sim.authentication->reasons.isEmpty());
}

TEST_F(LockGateTest, ThePanesEditTheOneModel)
{
    PrivacyLockModel model;
    PrivacySettings pane(model);
    PrivacyLockSection section(model, OwnModule::clipboard);
    EXPECT_EQ(section.title(), QStringLiteral("Privacy"));
    EXPECT_EQ(section.toggle().text(), QStringLiteral("Require Password"));

    using Outcome = Platform::Authentication::Outcome;
    pane.clipboardToggle().setChecked(true);
    EXPECT_TRUE(model.clipboardLockEnabled());
    EXPECT_TRUE(section.toggle().isChecked());
    EXPECT_TRUE(sim.authentication->reasons.isEmpty()); // turning a lock on never asks

    // Unchecking asks for the password; a wrong one leaves the lock and both switches on.
    sim.authentication->scripted = {{Outcome::failure, QStringLiteral("wrong")},
                                    {Outcome::success, {}}};
    section.toggle().setChecked(false);
    EXPECT_EQ(sim.authentication->reasons,
              QStringList{QStringLiteral("Turn Off the Password for Clipboard")});
    EXPECT_TRUE(model.clipboardLockEnabled());
    EXPECT_TRUE(section.toggle().isChecked());
    EXPECT_TRUE(pane.clipboardToggle().isChecked());
    section.toggle().setChecked(false);
    EXPECT_FALSE(model.clipboardLockEnabled());
    EXPECT_FALSE(pane.clipboardToggle().isChecked());
    pane.kavoListToggle().setChecked(true);
    EXPECT_TRUE(model.kavoListLockEnabled());
    EXPECT_EQ(sim.authentication->reasons.size(), 2);

    // A shorter unlock applies at once, a longer one only with the password.
    sim.authentication->fallback = {Outcome::success, {}};
    QComboBox& picker = pane.policyPicker().picker();
    EXPECT_EQ(picker.itemText(1), QStringLiteral("Until my computer sleeps"));
    picker.setCurrentIndex(2);
    emit picker.activated(2);
    EXPECT_EQ(model.unlockPolicy(), UnlockPolicy::timed(5));
    EXPECT_EQ(section.policyPicker().minutes().value(), 5);
    EXPECT_EQ(sim.authentication->reasons.size(), 2);
    pane.policyPicker().minutes().setValue(20);
    EXPECT_EQ(model.unlockPolicy(), UnlockPolicy::timed(20));
    pane.policyPicker().minutes().setValue(99);
    EXPECT_EQ(model.unlockPolicy(), UnlockPolicy::timed(60));
    emit picker.activated(1);
    EXPECT_EQ(model.unlockPolicy(), UnlockPolicy::untilSleep());
    EXPECT_EQ(section.policyPicker().picker().currentIndex(), 1);
    EXPECT_EQ(sim.authentication->reasons.size(), 5);
    sim.authentication->fallback = {Outcome::failure, QStringLiteral("wrong")};
    picker.setCurrentIndex(0);
    emit picker.activated(0);
    EXPECT_EQ(model.unlockPolicy(), UnlockPolicy::untilSleep());
    EXPECT_EQ(picker.currentIndex(), 1);
    emit picker.activated(2);
    EXPECT_EQ(model.unlockPolicy(), UnlockPolicy::timed(5));
    EXPECT_EQ(sim.authentication->reasons.size(), 6);
    EXPECT_EQ(PrivacyPreferencesStore::decode(contents())->unlockPolicy, UnlockPolicy::timed(5));
}

} // namespace
