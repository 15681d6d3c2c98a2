#include "KavoListFixture.h"

#include "Platform/sim/SimKeyEvents.h"

namespace {

using Press = Platform::InputTap::Press;
using KeyKind = Platform::InputTap::KeyKind;

Press keyPress(const QString& text)
{
    Press press;
    press.key = text == u" " ? KeyKind::space : KeyKind::ordinary;
    return press;
}

Press click()
{
    Press press;
    press.isKey = false;
    return press;
}

} // namespace

class TextExpansionMonitorTest : public KavoListTest {
protected:
    void SetUp() override
    {
        KavoListTest::SetUp();
        makeModel();
        ASSERT_TRUE(kavoList->expansion().isRunning());
    }
    void type(const QString& text)
    {
        for (const QChar c : text)
            sim.inputTap->feed(keyPress(QString(c)), {QString(c), false, false});
    }
    const QStringList& sent() const { return sim.keyEvents->typed; }
};

TEST_F(TextExpansionMonitorTest, AShortcutAndATriggerAreReplacedByThePhraseAndTheTrigger)
{
    type(QStringLiteral("omw "));
    EXPECT_EQ(sent(), (QStringList{"BackSpace×4", "On my way! "}));
    sim.keyEvents->typed.clear();
    type(QStringLiteral("Omw,"));
    EXPECT_EQ(sent(), (QStringList{"BackSpace×4", "On my way!,"}));
    sim.keyEvents->typed.clear();

    type(QStringLiteral("xomw "));
    type(QStringLiteral("om"));
    sim.inputTap->feed(click());
    type(QStringLiteral("w "));
    EXPECT_TRUE(sent().isEmpty());

    type(QStringLiteral("om"));
    sim.activeApps->watching = true;
    sim.activeApps->activateOther({42, 7, false});
    type(QStringLiteral("w "));
    EXPECT_TRUE(sent().isEmpty()) << "the word began in another window";
}

TEST_F(TextExpansionMonitorTest, TheKeysWaitForTheModifiersAndAKeyMeanwhileDropsThem)
{
    sim.keyEvents->heldAnswers = {Platform::KeyEvents::shift, Platform::KeyEvents::shift};
    type(QStringLiteral("omw "));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(kavoList->expansion().hasPendingExpansion());
    runWaits();
    EXPECT_EQ(sent(), (QStringList{"BackSpace×4", "On my way! "}));

    sim.keyEvents->typed.clear();
    sim.keyEvents->heldAnswers = {Platform::KeyEvents::control};
    type(QStringLiteral("omw "));
    type(QStringLiteral("x"));
    runWaits();
    EXPECT_TRUE(sent().isEmpty());

    sim.keyEvents->held = Platform::KeyEvents::alt;
    type(QStringLiteral(" omw "));
    runWaits();
    EXPECT_TRUE(sent().isEmpty()) << "held for more than a second: given up";
    EXPECT_FALSE(kavoList->expansion().hasPendingExpansion());
}

TEST_F(TextExpansionMonitorTest, LongOrFormattedSnippetsArePastedAndTheClipboardComesBack)
{
    TextReplacement lines = TextReplacement::text(QStringLiteral("addr"),
                                                  QStringLiteral("1 Road\nTown"), sim.clock->now());
    kavoList->add(lines);
    copyText(QStringLiteral("the user's copy"));
    type(QStringLiteral("addr."));
    EXPECT_EQ(sent(), QStringList{"BackSpace×5"});
    runWaits();
    ASSERT_FALSE(sim.keyEvents->posts.isEmpty());
    EXPECT_EQ(sim.keyEvents->posts.last(),
              (Platform::sim::SimKeyEvents::Post{"v", Platform::KeyEvents::control}));
    EXPECT_EQ(sent(), (QStringList{"BackSpace×5", "."})) << "the trigger follows the paste";
    EXPECT_EQ(sim.pasteboard->general().string(), QStringLiteral("the user's copy"));
}
