#include "SyncFolderKit/SyncDriver.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A policy that publishes nothing real: it records what the driver asked and hands back what
// the test put into `found`.
class FakePolicy final : public SyncPolicy {
public:
    bool canPass() override { return allowed; }
    std::function<SyncPassFound()> preparePass(const SyncPassPlan& plan) override
    {
        plans.push_back(plan);
        return [this, found = found] {
            SyncPassFound copy = found;
            copy.handBack = [this](bool merge) { merges.push_back(merge); };
            return copy;
        };
    }
    void say(const QString& line) override { said << line; }
    void skippedWhileBusy() override { ++skipped; }

    bool allowed = true;
    SyncPassFound found;
    std::vector<SyncPassPlan> plans;
    std::vector<bool> merges;
    QStringList said;
    int skipped = 0;
};

class SyncDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "SyncDriverTest";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        ASSERT_TRUE(folder.isValid());
        // A watched folder, so that a pass with nothing to do is not asked for.
        policy.found.folders = {folder.path()};
        policy.found.outcome = SyncPublishOutcome::written;
    }
    // One tick, as the timer runs it, and what it hands back.
    void tick()
    {
        driver->tick();
        driver->waitForWorkForTesting();
    }
    // Holds the worker at the start of each pass until `release` is called.
    void holdWorker()
    {
        driver->setWorkerGateForTesting([this] { gate.acquire(); });
    }
    void release() { gate.release(); }

    QTemporaryDir folder;
    FakePolicy policy;
    std::unique_ptr<SyncDriver> driver = std::make_unique<SyncDriver>(policy, 5000, "thing");
    QSemaphore gate;
};

} // namespace

TEST_F(SyncDriverTest, PassesOnlyWhileRunningAndOnlyForAChange)
{
    driver->noteLocalChange();
    EXPECT_FALSE(driver->isTickPending()) << "nothing ticks before the start";

    driver->start();
    EXPECT_TRUE(driver->isRunning());
    EXPECT_TRUE(driver->isTickPending()) << "the first tick comes one interval after the start";
    tick();
    ASSERT_EQ(policy.plans.size(), 1u);
    EXPECT_TRUE(policy.plans[0].publish);
    EXPECT_TRUE(policy.plans[0].mergeWanted);
    EXPECT_EQ(policy.merges, std::vector<bool>{true});
    // The folder watched from now on was not watched while the pass read it: one more look.
    EXPECT_TRUE(driver->isTickPending());
    tick();
    ASSERT_EQ(policy.plans.size(), 2u);
    EXPECT_FALSE(policy.plans[1].publish);
    EXPECT_FALSE(policy.plans[1].mergeWanted);
    EXPECT_FALSE(driver->isTickPending()) << "published, merged and watched: nothing to do";

    tick();
    EXPECT_EQ(driver->passesStarted(), 2) << "at rest a tick starts no pass";

    driver->noteLocalChange();
    EXPECT_TRUE(driver->isTickPending());
    tick();
    ASSERT_EQ(driver->passesStarted(), 3);
    EXPECT_TRUE(policy.plans[2].publish);

    // A start over checks this device's file again.
    driver->start();
    tick();
    ASSERT_EQ(driver->passesStarted(), 4);
    EXPECT_TRUE(policy.plans[3].publish);
    EXPECT_FALSE(policy.plans[3].mergeWanted);

    driver->stop();
    EXPECT_FALSE(driver->isRunning());
    EXPECT_FALSE(driver->isTickPending());
    driver->noteLocalChange();
    driver->passSoon();
    QCoreApplication::processEvents();
    EXPECT_FALSE(driver->isTickPending()) << "stopped: a change asks for nothing";
    EXPECT_EQ(driver->passesStarted(), 4);

    policy.allowed = false;
    driver->start();
    tick();
    EXPECT_EQ(driver->passesStarted(), 4) << "a policy that may not sync gets no pass";
}

TEST_F(SyncDriverTest, ATickWhileAPassRunsIsSkippedAndOneMorePassFollows)
{
    driver->start();
    holdWorker();
    driver->tick();
    ASSERT_TRUE(driver->isBusy());
    driver->noteLocalChange();
    driver->tick();
    driver->tick();
    EXPECT_EQ(policy.skipped, 2);
    EXPECT_EQ(driver->passesStarted(), 1) << "never two passes at once";

    release();
    release();
    driver->waitForWorkForTesting();
    EXPECT_EQ(driver->passesStarted(), 2) << "the change made meanwhile gets one more pass";
    EXPECT_TRUE(policy.plans[1].publish);
    EXPECT_FALSE(driver->isBusy());
}

// Quit leaves the syncs of a pass still at work to the process's end: the count tells it, from
// the pass's start until its hand-back, and a driver that goes with one takes it along.
TEST_F(SyncDriverTest, APassUnderwayIsCountedUntilItHandsBackOrItsDriverGoes)
{
    const int before = SyncDriver::passesUnderway();
    driver->start();
    holdWorker();
    driver->tick();
    EXPECT_EQ(SyncDriver::passesUnderway(), before + 1);
    release();
    driver->waitForWorkForTesting();
    EXPECT_EQ(SyncDriver::passesUnderway(), before) << "handed back";

    driver->noteLocalChange();
    driver->tick();
    EXPECT_EQ(SyncDriver::passesUnderway(), before + 1);
    release();
    driver.reset();
    EXPECT_EQ(SyncDriver::passesUnderway(), before) << "gone with its driver";
}

TEST_F(SyncDriverTest, APassOfTheRunBeforeAStartOverIsDropped)
{
    driver->start();
    holdWorker();
    driver->tick();
    driver->stop();
    driver->start();
    release();
    driver->waitForWorkerOnlyForTesting();
    QCoreApplication::sendPostedEvents(driver.get(), QEvent::MetaCall);
    EXPECT_FALSE(driver->isBusy());
    EXPECT_TRUE(policy.merges.empty()) << "what the old run read is not merged";

    release();
    tick();
    ASSERT_EQ(driver->passesStarted(), 2);
    EXPECT_TRUE(policy.plans[1].publish) << "nor does its publish count";
    EXPECT_EQ(policy.merges, std::vector<bool>{true});

    // Stopped without a new start, a pass under way still hands back.
    driver->noteLocalChange();
    release();
    driver->tick();
    driver->stop();
    driver->waitForWorkForTesting();
    EXPECT_EQ(policy.merges.size(), 2u);
}

TEST_F(SyncDriverTest, AProblemIsSaidOnceAndAFailedPublishIsTriedAgain)
{
    QSignalSpy full(driver.get(), &SyncDriver::storageFull);
    driver->start();
    policy.found.folders.clear();
    policy.found.outcome.reset();
    policy.found.refusal = QStringLiteral("is a file");
    tick();
    tick();
    EXPECT_EQ(policy.said, QStringList{"The thing is not synced: the sync folder is a file"});
    EXPECT_EQ(driver->passesStarted(), 2) << "without a watched folder every tick looks";

    policy.found.folders = {folder.path()};
    policy.found.refusal.clear();
    policy.found.outcome = SyncPublishOutcome::storageFull;
    tick();
    tick();
    EXPECT_EQ(full.count(), 2);
    EXPECT_EQ(policy.said.size(), 2) << policy.said.join(u'\n').toStdString();
    EXPECT_TRUE(policy.said.last().contains(QStringLiteral("the disk is full")));
    for (const auto& plan : policy.plans)
        EXPECT_TRUE(plan.publish) << "a write that did not land is made again";
    EXPECT_TRUE(driver->isTickPending());

    policy.found.outcome = SyncPublishOutcome::written;
    tick();
    const auto passes = driver->passesStarted();
    tick();
    EXPECT_EQ(driver->passesStarted(), passes) << "landed: nothing more to publish";
}
