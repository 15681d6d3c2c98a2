#include "KavoListKit/TextExpansionEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Press = TextExpansionEngine::KeyPress;
using Kind = Press::Kind;

// One step of typing: a key's text, or a key of another kind, or a reset (a click or a change
// of the focused window).
struct Step {
    Kind kind = Kind::text;
    QString text;
    bool chord = false;
    bool reset = false;
};

Step key(const QString& text)
{
    return {Kind::text, text};
}
Step chord(const QString& text)
{
    return {Kind::text, text, true};
}
Step other(Kind kind)
{
    return {kind, {}};
}
Step resetStep()
{
    return {Kind::text, {}, false, true};
}

std::vector<Step> typing(const QString& text)
{
    std::vector<Step> steps;
    for (const QChar c : text)
        steps.push_back(key(QString(c)));
    return steps;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(TextExpansionEngine, ATriggerHandsOverTheWholeWordTypedSinceTheLastBoundary)
{
    const QString forty = QString(40, u'k');
    const QString emoji = QString::fromUcs4(U"\U0001F44D\U0001F3FD", 2); // thumbs up, skin tone
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::optional<TextExpansionEngine::Trigger> expected;
    } cases[] = {
        {"space", typing("omw "), {{"omw", 3, " "}}},
        {"comma", typing("omw,"), {{"omw", 3, ","}}},
        {"return", typing("omw\r"), {{"omw", 3, "\r"}}},
        {"shift makes no chord", typing("Omw "), {{"Omw", 3, " "}}},
        {"back space edits",
         typing("om") + std::vector{other(Kind::backSpace)} + typing("mw "),
         {{"omw", 3, " "}}},
        {"modifier alone changes nothing",
         typing("om") + std::vector{other(Kind::modifier)} + typing("w "),
         {{"omw", 3, " "}}},
        {"an arrow starts over",
         typing("om") + std::vector{other(Kind::noText)} + typing("w "),
         {{"w", 1, " "}}},
        {"a click starts over",
         typing("om") + std::vector{resetStep()} + typing("w "),
         {{"w", 1, " "}}},
        {"a chord starts over",
         typing("om") + std::vector{chord("s")} + typing("w "),
         {{"w", 1, " "}}},
        {"escape types nothing",
         typing("om") + std::vector{key("\x1b")} + typing("w "),
         {{"w", 1, " "}}},
        {"a trigger with nothing before", typing(" "), std::nullopt},
        {"no trigger yet", typing("omw"), std::nullopt},
        {"40 characters after others keep the last 40",
         typing("xy" + forty + " "),
         {{forty, 40, " "}}},
        {"an emoji is one character",
         std::vector{key("e"), key(emoji), key(".")},
         {{"e" + emoji, 2, "."}}},
        {"AltGr types its character", std::vector{key("@"), key("a"), key(" ")}, {{"@a", 2, " "}}},
        {"a dead key waits for its letter",
         std::vector{key("c"), Step{Kind::text, QString()}, key(QStringLiteral("\u00e9")),
                     key(" ")},
         {{QStringLiteral("c\u00e9"), 2, " "}}},
        {"several characters are no trigger",
         std::vector{key("a"), key(".."), key(" ")},
         {{"a..", 3, " "}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextExpansionEngine engine;
        std::optional<TextExpansionEngine::Trigger> last;
        for (const Step& step : c.steps) {
            if (step.reset) {
                engine.reset();
                continue;
            }
            last = engine.keyPressed({step.kind, step.text, step.chord});
        }
        EXPECT_EQ(last, c.expected);
        EXPECT_TRUE(engine.buffer().isEmpty() || !c.expected) << "a trigger starts the word over";
    }
}

TEST(TextExpansionEngine, BackSpaceRemovesOneWholeCharacter)
{
    TextExpansionEngine engine;
    engine.keyPressed({Kind::text, QStringLiteral("a")});
    engine.keyPressed({Kind::text, QString::fromUcs4(U"\U0001F602", 1)});
    engine.keyPressed({Kind::backSpace, {}});
    EXPECT_EQ(engine.buffer(), QStringLiteral("a"));
    engine.keyPressed({Kind::backSpace, {}});
    engine.keyPressed({Kind::backSpace, {}});
    EXPECT_TRUE(engine.buffer().isEmpty());
}
