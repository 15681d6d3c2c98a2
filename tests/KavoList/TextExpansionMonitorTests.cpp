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

Press focusChange()
{
    Press press;
    press.isKey = false;
    press.focusChanged = true;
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
    const QStringList& sent() const { return sim.inputTap->typed; }

    // The pretend app the user types into, and the keys as the user presses them: "⌫" is
    // BackSpace, "⏎" Return, "¦" a click, "⌃" Control with the next key; anything else a key
    // that types itself. The main thread hears each press only once `lag` more have been
    // pressed, as when the user types on while a replacement is on its way.
    QString app;
    void typeInto(const QString& keys, int lag)
    {
        sim.inputTap->target = &app;
        sim.inputTap->deferred = true;
        bool control = false;
        int waiting = 0;
        for (const QChar c : keys) {
            Press press = keyPress(QString(c));
            Platform::InputTap::Typed typed{QString(c), false, control};
            if (c == u'⌃') {
                control = true;
                press.key = KeyKind::modifier;
                typed = {};
            } else if (c == u'⌫') {
                press.key = KeyKind::backSpace;
                typed.text = QStringLiteral("\b");
                app.chop(1);
            } else if (c == u'⏎') {
                press.key = KeyKind::returnKey;
                typed.text = QStringLiteral("\r");
                app += typed.text;
            } else if (c == u'¦') {
                press = click();
                typed = {};
            } else if (!control) {
                app += c;
            }
            if (c != u'⌃')
                control = false;
            sim.inputTap->feed(press, typed);
            for (++waiting; waiting > lag; --waiting)
                sim.inputTap->deliverOne();
        }
        sim.inputTap->deliver();
        sim.inputTap->deferred = false;
    }
};

TEST_F(TextExpansionMonitorTest, AShortcutAndATriggerAreReplacedByThePhraseAndTheTrigger)
{
    type(QStringLiteral("omw "));
    EXPECT_EQ(sent(), (QStringList{"BackSpace×4", "On my way! "}));
    sim.inputTap->typed.clear();
    type(QStringLiteral("Omw,"));
    EXPECT_EQ(sent(), (QStringList{"BackSpace×4", "On my way!,"}));
    sim.inputTap->typed.clear();

    type(QStringLiteral("xomw "));
    type(QStringLiteral("om"));
    sim.inputTap->feed(click());
    type(QStringLiteral("w "));
    EXPECT_TRUE(sent().isEmpty());

    type(QStringLiteral("om"));
    sim.inputTap->feed(focusChange());
    type(QStringLiteral("w "));
    EXPECT_TRUE(sent().isEmpty()) << "the word began in another window";
}

// The tap tells of a new window in its place among the presses, and the main thread may hear
// of them all only later, as one batch: a word typed first into the new window is whole, and a
// snippet whose trigger was typed before the window changed never goes into the new one.
TEST_F(TextExpansionMonitorTest, AFocusChangeCountsWhereItCameAmongTheKeys)
{
    struct Case {
        const char* before;   // typed in the old window
        const char* after;    // typed in the new one
        const char* expected; // what the new window ends with
    };
    const Case cases[] = {
        {"xy", "omw omw done", "On my way! On my way! done"},
        {"om", "w ", "w "},
        {"omw ", "done", "done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        QString old;
        sim.inputTap->deferred = true;
        sim.inputTap->target = &old;
        for (const QChar ch : QString::fromUtf8(c.before)) {
            old += ch;
            sim.inputTap->feed(keyPress(QString(ch)), {QString(ch), false, false});
        }
        sim.inputTap->feed(focusChange());
        app.clear();
        sim.inputTap->target = &app;
        for (const QChar ch : QString::fromUtf8(c.after)) {
            app += ch;
            sim.inputTap->feed(keyPress(QString(ch)), {QString(ch), false, false});
        }
        sim.inputTap->deliver();
        sim.inputTap->deferred = false;
        EXPECT_EQ(app, QString::fromUtf8(c.expected));
        EXPECT_EQ(old, QString::fromUtf8(c.before)) << "the old window is left alone";
    }
}

TEST_F(TextExpansionMonitorTest, TheAppEndsWithWhatWasTypedAndEachShortcutReplaced)
{
    kavoList->add(TextReplacement::text(QStringLiteral("brb"), QStringLiteral("Be right back!"),
                                        sim.clock->now()));
    // Held modifiers no longer hold a typed snippet back: the tap types it as stored.
    sim.keyEvents->held = Platform::KeyEvents::shift;
    const struct Case {
        const char* what;
        QString keys;
        QString expected;
    } cases[] = {
        {"a shortcut and a space", "omw ", "On my way! "},
        {"a second space", "omw  ", "On my way!  "},
        {"punctuation ends one shortcut and begins the next word", "Hi  omw.brb!",
         "Hi  On my way!.Be right back!!"},
        {"the same shortcut twice", "omw omw ", "On my way! On my way! "},
        {"a word after it", "omw on", "On my way! on"},
        {"a typo mended with BackSpace", "omx⌫w ", "On my way! "},
        {"BackSpace right after the trigger", "omw ⌫", "On my way!"},
        {"BackSpace into the snippet", "omw ⌫⌫x", "On my wayx"},
        {"Return as the trigger", "omw⏎", "On my way!\r"},
        {"Return after it", "omw ⏎brb,", "On my way! \rBe right back!,"},
        {"capitals (Caps Lock on) give the stored text", "OMW BRB ", "On my way! Be right back! "},
        {"a word that only ends in a shortcut", "xomw ", "xomw "},
        {"a click inside the word", "om¦w ", "omw "},
    };
    for (const Case& c : cases) {
        for (int lag = 0; lag <= 3; ++lag) {
            SCOPED_TRACE(testing::Message() << c.what << ", main thread " << lag << " keys behind");
            app.clear();
            typeInto(c.keys, lag);
            EXPECT_EQ(app, c.expected);
            // A trigger with nothing before it: the next case starts a word of its own.
            type(QStringLiteral(" "));
        }
    }
}

TEST_F(TextExpansionMonitorTest, AKeyThatCannotBeTypedAgainLeavesTheTextAsTyped)
{
    int leftOut = 0;
    QObject::connect(&kavoList->expansion(), &TextExpansionMonitor::leftOut,
                     [&leftOut] { ++leftOut; });
    const struct Case {
        const char* what;
        QString keys;
        QString expected;
    } cases[] = {
        {"a click", "omw ¦x", "omw x"},
        {"a chord", "omw ⌃s", "omw "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.clear();
        const int before = leftOut;
        // Heard by the main thread before the replacement: expanded as usual.
        typeInto(c.keys, 0);
        EXPECT_EQ(app.left(11), QStringLiteral("On my way! "));
        type(QStringLiteral(" "));
        // Reached the app before the replacement went out: left out, nothing lost.
        app.clear();
        typeInto(c.keys, 2);
        EXPECT_EQ(app, c.expected);
        EXPECT_EQ(leftOut, before + 1);
        type(QStringLiteral(" "));
    }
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

// Where the tap decides on its own thread, a plain snippet goes out as its trigger is heard,
// from the copy of the snippets the model hands over: the app ends with the same text however
// far behind the main thread is (a click after the trigger no longer comes first), each
// snippet is typed once, the copy follows the user's edits at once, and a snippet to paste
// still goes through the main thread.
TEST_F(TextExpansionMonitorTest, TheTapsOwnDecisionTypesEachPlainSnippetOnce)
{
    sim.inputTap->decides = true;
    int expanded = 0;
    QObject::connect(&kavoList->expansion(), &TextExpansionMonitor::expanded,
                     [&expanded] { ++expanded; });
    const TextReplacement brb = kavoList->add(TextReplacement::text(
        QStringLiteral("brb"), QStringLiteral("Be right back!"), sim.clock->now()));
    const struct Case {
        const char* what;
        QString keys;
        QString expected;
        int snippets;
    } cases[] = {
        {"a shortcut and a space", "omw ", "On my way! ", 1},
        {"two in a sentence", "Hi  omw.brb!", "Hi  On my way!.Be right back!!", 2},
        {"a typo mended with BackSpace", "omx⌫w ", "On my way! ", 1},
        {"BackSpace into the snippet", "omw ⌫⌫x", "On my wayx", 1},
        {"a click after the trigger", "omw ¦x", "On my way! x", 1},
        {"a click inside the word", "om¦w ", "omw ", 0},
        {"a chord inside the word", "om⌃sw ", "omw ", 0},
        {"a word that only ends in a shortcut", "xomw ", "xomw ", 0},
    };
    for (const Case& c : cases) {
        for (int lag = 0; lag <= 3; ++lag) {
            SCOPED_TRACE(testing::Message() << c.what << ", main thread " << lag << " keys behind");
            app.clear();
            sim.inputTap->typed.clear();
            expanded = 0;
            typeInto(c.keys, lag);
            QCoreApplication::processEvents();
            EXPECT_EQ(app, c.expected);
            EXPECT_EQ(sent().size(), 2 * c.snippets) << sent().join(u'|').toStdString();
            EXPECT_EQ(expanded, c.snippets);
            type(QStringLiteral(" "));
        }
    }

    TextReplacement omw = kavoList->items().first();
    ASSERT_EQ(omw.shortcut, QStringLiteral("omw"));
    omw.phrase = QStringLiteral("Later!");
    kavoList->edit(omw);
    // A copy: each removal changes the model's own list.
    const QList<TextReplacement> items = kavoList->items();
    for (const TextReplacement& item : items) {
        if (item.shortcut == brb.shortcut)
            kavoList->remove(item);
    }
    app.clear();
    typeInto(QStringLiteral("omw brb "), 2);
    EXPECT_EQ(app, QStringLiteral("Later! brb "));

    kavoList->add(TextReplacement::text(QStringLiteral("addr"), QStringLiteral("1 Road\nTown"),
                                        sim.clock->now()));
    sim.inputTap->typed.clear();
    type(QStringLiteral("addr."));
    EXPECT_EQ(sent(), QStringList{"BackSpace×5"}) << "pasted through the main thread";
    runWaits();
    EXPECT_EQ(sent(), (QStringList{"BackSpace×5", "."}));
}
