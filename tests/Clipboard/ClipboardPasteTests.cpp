#include "ClipboardFixture.h"

#include "Clipboard/ClipboardPaster.h"
#include "Clipboard/QuickPaste.h"
#include "Platform/KeyEvents.h"
#include "Platform/KeyboardFocus.h"

#include <deque>
#include <memory>

namespace {

using App = Platform::ActiveApps::App;
using Kind = QuickPaste::Outcome::Kind;
using Post = Platform::sim::SimKeyEvents::Post;

const App editor{101, 4001, false};
const App terminal{202, 4002, false};
const App ownPanel{303, 9999, true};
const Post ctrlV{QStringLiteral("v"), Platform::KeyEvents::control};

// The paste's waits, recorded and run one at a time by the test instead of by a timer.
struct SteppedWaits {
    QList<int> asked;
    std::deque<std::function<void()>> pending;
    void install()
    {
        ClipboardPasteWaits::install(std::make_shared<ScriptedClipboardPasteWaits>(
            [this](int ms, std::function<void()> then) {
                asked.append(ms);
                pending.push_back(std::move(then));
            }));
    }
    bool runNext()
    {
        if (pending.empty())
            return false;
        auto next = std::move(pending.front());
        pending.pop_front();
        next();
        return true;
    }
    void runAll()
    {
        while (runNext()) {
        }
    }
};

class PasteTest : public ClipboardTest {
protected:
    void SetUp() override
    {
        ClipboardTest::SetUp();
        waits.install();
    }
    void TearDown() override
    {
        QuickPaste::resetForTesting();
        ClipboardPaster::resetForTesting();
        ClipboardTest::TearDown();
    }
    // The model with these texts recorded, the last one newest.
    std::unique_ptr<ClipboardModel> modelWith(const QStringList& texts)
    {
        auto model = makeModel();
        for (const QString& text : texts) {
            later(1);
            copyText(text);
            model->monitor().poll();
        }
        return model;
    }
    QList<QString> texts(const ClipboardModel& model) const
    {
        QList<QString> result;
        for (const auto& item : model.items())
            result.append(item->text());
        return result;
    }
    SteppedWaits waits;
};

TEST_F(PasteTest, PasteAtCursorHandsTheKeyboardBackWhenOurPanelHoldsItOrNobodyDoes)
{
    struct Case {
        const char* name;
        bool nothingActive;
        bool panelHoldsKeyboard;
        bool activationTakesKeyboard;
        bool targetGone;
        QList<App> activations;
        QList<int> waits;
    };
    QList<int> slowHandBack(ClipboardPaster::handBackChecks,
                            ClipboardPaster::handBackCheckMilliseconds);
    slowHandBack << ClipboardPaster::handBackSettleMilliseconds << 50;
    // clang-format off
    const Case cases[] = {
        {"no key window of ours: keys only",
         false, false, true, false, {}, {50}},
        {"our panel has the keyboard: the editor gets it back",
         false, true, true, false, {editor}, {60, 50}},
        {"our closed panel left nobody active: the editor gets it back",
         true, false, true, false, {editor}, {60, 50}},
        {"the keyboard stays with us: twenty short waits, then the keys",
         false, true, false, false, {editor}, slowHandBack},
        {"the editor has quit: the keys go where the keyboard is",
         false, true, true, true, {}, {50}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardPaster::resetForTesting();
        waits = {};
        waits.install();
        sim.activeApps->activations.clear();
        sim.activeApps->gone.clear();
        sim.keyEvents->posts.clear();
        sim.activeApps->front = editor;
        ClipboardPaster::startTrackingOtherApps();
        sim.activeApps->activateOther(ownPanel);
        if (c.nothingActive)
            sim.activeApps->front.reset();
        sim.activeApps->ownKeyboard = c.panelHoldsKeyboard;
        sim.activeApps->activationTakesKeyboard = c.activationTakesKeyboard;
        if (c.targetGone)
            sim.activeApps->gone.append(editor.window);

        bool done = false;
        ClipboardPaster::pasteAtCursorAwaiting([&] { done = true; });
        EXPECT_TRUE(sim.keyEvents->posts.isEmpty()) << "the keys wait";
        waits.runAll();
        EXPECT_TRUE(done);
        EXPECT_EQ(sim.activeApps->activations, c.activations);
        EXPECT_EQ(waits.asked, c.waits);
        EXPECT_EQ(sim.keyEvents->posts, QList<Post>{ctrlV});
    }
}

TEST_F(PasteTest, TheKeysWaitForTheTargetToHoldTheKeyboardAndAreSentOnceMoreWhenNotDelivered)
{
    using Focus = std::optional<bool>;
    constexpr int check = ClipboardPaster::focusCheckMilliseconds;
    constexpr int resend = ClipboardPaster::resendMilliseconds;
    struct Case {
        const char* name;
        // What the focus checks answer, in turn; the last answer stands from then on.
        QList<Focus> focus;
        int failedSends;
        QList<App> activations;
        QList<int> waits;
        int posted;
    };
    // clang-format off
    const Case cases[] = {
        {"focus unknown, keys sent: as before", {std::nullopt}, 0, {}, {50}, 1},
        {"the target holds the keyboard before and after", {true}, 0, {}, {50}, 1},
        {"another window took it: the keys wait until the target has it",
         {false, false, true}, 0, {editor}, {50, check, check}, 1},
        {"keys not sent once: sent again", {true}, 1, {}, {50, resend}, 1},
        {"keys not sent twice: given up", {true}, 2, {}, {50, resend}, 0},
        {"the target lost the keyboard as the keys went: sent once more",
         {true, false, true}, 0, {}, {50, resend}, 2},
        {"lost it twice: not a third time", {true, false, true, false}, 0, {}, {50, resend}, 2},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardPaster::resetForTesting();
        waits = {};
        waits.install();
        sim.activeApps->activations.clear();
        sim.activeApps->front = editor;
        sim.activeApps->ownKeyboard = false;
        sim.keyEvents->posts.clear();
        QList<quint64> asked;
        Platform::KeyboardFocus::install(
            std::make_shared<Platform::ScriptedKeyboardFocus>([&](quint64 window) {
                const Focus answer = c.focus.value(asked.size(), c.focus.last());
                asked << window;
                return answer;
            }));
        sim.keyEvents->canPost = c.failedSends == 0;
        bool done = false;
        ClipboardPaster::pasteAtCursorAwaiting([&] { done = true; });
        while (!waits.pending.empty()) {
            // The wait before the second try: the keys go through unless both tries fail.
            if (waits.asked.size() >= 2 && waits.asked.last() == resend)
                sim.keyEvents->canPost = c.failedSends < 2;
            waits.runNext();
        }
        EXPECT_TRUE(done);
        EXPECT_FALSE(asked.isEmpty());
        for (quint64 window : asked)
            EXPECT_EQ(window, editor.window) << "only the target's focus is asked";
        EXPECT_EQ(sim.activeApps->activations, c.activations);
        EXPECT_EQ(waits.asked, c.waits);
        EXPECT_EQ(sim.keyEvents->posts.size(), c.posted);
    }
    Platform::KeyboardFocus::install(nullptr);
    sim.keyEvents->canPost = true;
}

TEST_F(PasteTest, TheKeysAreSentAgainOnlyAfterAFirstTryThatWasNotDelivered)
{
    struct Case {
        bool sent;
        std::optional<bool> held;
        int tries;
        bool again;
    };
    const Case cases[] = {
        {true, true, 1, false},  {true, std::nullopt, 1, false},
        {true, false, 1, true},  {false, std::nullopt, 1, true},
        {true, false, 2, false}, {false, std::nullopt, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sent " << c.sent << " held "
                                        << (c.held ? int(*c.held) : -1) << " tries " << c.tries);
        EXPECT_EQ(ClipboardPaster::shouldSendAgain(c.sent, c.held, c.tries), c.again);
    }
}

TEST_F(PasteTest, TheTargetIsTheLastOtherAppThatBecameActive)
{
    sim.activeApps->front = ownPanel;
    ClipboardPaster::startTrackingOtherApps();
    EXPECT_FALSE(ClipboardPaster::lastOtherApp()) << "our own window is never the target";
    EXPECT_TRUE(sim.activeApps->watching);
    sim.activeApps->activateOther(editor);
    sim.activeApps->activateOther(terminal);
    sim.activeApps->activateOther(ownPanel);
    EXPECT_EQ(ClipboardPaster::lastOtherApp(), terminal);

    sim.activeApps->ownKeyboard = true;
    ClipboardPaster::pasteAtCursorAwaiting({});
    waits.runAll();
    EXPECT_EQ(sim.activeApps->activations, QList<App>{terminal});
}

TEST_F(PasteTest, WithoutThePermissionNothingIsPosted)
{
    sim.permissions->accessibility = false;
    bool done = false;
    ClipboardPaster::pasteAtCursorAwaiting([&] { done = true; });
    waits.runAll();
    EXPECT_TRUE(done);
    EXPECT_TRUE(sim.keyEvents->posts.isEmpty());
}

TEST_F(PasteTest, APastePutsTheUsersClipboardBackAndRecordsNothing)
{
    auto model = modelWith({QStringLiteral("older"), QStringLiteral("users own")});
    const auto older = model->items().last();
    int changes = 0;
    const auto previousOnChange = model->monitor().onChange;
    model->monitor().onChange = [&] {
        ++changes;
        if (previousOnChange)
            previousOnChange();
    };
    QString seenByTarget;
    bool done = false;
    model->pasteWithoutDisturbingClipboard(
        older,
        [&](std::function<void()> pasted) {
            seenByTarget = board().string().value_or(QString());
            pasted();
        },
        [&] { done = true; });
    EXPECT_EQ(seenByTarget, QStringLiteral("older"));
    model->monitor().poll();
    EXPECT_EQ(board().string(), QStringLiteral("older")) << "kept until the wait is over";
    ASSERT_EQ(waits.asked, QList<int>{ClipboardModel::restoreDelayMilliseconds});
    waits.runAll();
    EXPECT_TRUE(done);
    EXPECT_EQ(board().string(), QStringLiteral("users own"));
    EXPECT_EQ(changes, 1);
    model->monitor().poll();
    EXPECT_EQ(texts(*model), (QList<QString>{"users own", "older"}));
    EXPECT_EQ(model->monitor().lastChangeCount, board().changeCount());
    EXPECT_FALSE(model->monitor().isWritingSelf);
}

TEST_F(PasteTest, ACopyDuringTheWaitStaysAndIsRecorded)
{
    auto model = modelWith({QStringLiteral("older"), QStringLiteral("users own")});
    model->pasteWithoutDisturbingClipboard(model->items().last(),
                                           [](std::function<void()> pasted) { pasted(); });
    later(1);
    copyText(QStringLiteral("copied meanwhile"));
    model->monitor().poll();
    EXPECT_EQ(model->items().size(), 2) << "nothing is captured during the paste";
    waits.runAll();
    EXPECT_EQ(board().string(), QStringLiteral("copied meanwhile"));
    model->monitor().poll();
    EXPECT_EQ(texts(*model), (QList<QString>{"copied meanwhile", "users own", "older"}));
}

TEST_F(PasteTest, AnEmptyClipboardIsLeftEmptyAndAWriterThatWritesNothingPastesNothing)
{
    auto model = modelWith({QStringLiteral("older")});
    board().clearContents();
    model->monitor().poll();
    model->pasteWithoutDisturbingClipboard(model->items().first(),
                                           [](std::function<void()> pasted) { pasted(); });
    waits.runAll();
    EXPECT_TRUE(board().types().isEmpty());

    copyText(QStringLiteral("users own"));
    model->monitor().poll();
    bool pasteRan = false;
    bool done = false;
    model->pasteWithoutDisturbingClipboard([](Platform::PasteboardBoard&) {},
                                           [&](std::function<void()> pasted) {
                                               pasteRan = true;
                                               pasted();
                                           },
                                           [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(pasteRan);
    EXPECT_TRUE(waits.pending.empty());
    EXPECT_EQ(board().string(), QStringLiteral("users own"));
    EXPECT_FALSE(model->monitor().isWritingSelf);
}

TEST_F(PasteTest, QuickPasteOutcomesComeInTheOrderOfItsChecks)
{
    struct Case {
        const char* name;
        int items;
        bool enabled;
        bool unlocked;
        bool secure;
        bool trusted;
        bool privateBoard;
        int position;
        std::optional<Kind> expected; // none: pasted
        // What the lock's prompt answers when a locked clipboard asks (none: not asked).
        std::optional<bool> prompt;
    };
    const Case cases[] = {
        {"off, even with nothing stored", 0, false, true, true, true, false, 1, Kind::clipboardOff,
         std::nullopt},
        {"off before locked", 3, false, false, false, true, false, 1, Kind::clipboardOff,
         std::nullopt},
        {"locked, the prompt refused or cancelled", 3, true, false, false, true, false, 1,
         Kind::locked, false},
        {"locked, unlocked at the prompt: pasted", 2, true, false, false, true, false, 1,
         std::nullopt, true},
        {"one item: position 1 is empty", 1, true, true, false, true, false, 1, Kind::empty,
         std::nullopt},
        {"empty before secure input", 0, true, true, true, true, false, 1, Kind::empty,
         std::nullopt},
        {"secure input before the permission", 3, true, true, true, false, false, 1,
         Kind::secureInput, std::nullopt},
        {"no permission", 3, true, true, false, false, false, 1, Kind::noAccessibility,
         std::nullopt},
        {"a private pasteboard", 3, true, true, false, true, true, 1, Kind::privateClipboard,
         std::nullopt},
        {"two items: the older is pasted", 2, true, true, false, true, false, 1, std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Platform::InProcessPasteboardBoard& pasteboard =
            c.privateBoard ? sim.pasteboard->named(QStringLiteral("private.tests")) : board();
        ClipboardModel model(ClipboardStore::open(dir.filePath(QStringLiteral("Clipboard.store"))),
                             pasteboard);
        for (int i = 0; i < c.items; ++i) {
            later(1);
            sim.pasteboard->copyFromOtherApp({[&] {
                                                 Platform::PasteboardItem item;
                                                 item.setString(QStringLiteral("item %1").arg(i));
                                                 return item;
                                             }()},
                                             pasteboard.name());
            model.monitor().poll();
        }
        model.setEnabled(c.enabled);
        bool unlocked = c.unlocked;
        std::optional<bool> asked;
        QuickPaste::configure({{},
                               [&] { return unlocked; },
                               {},
                               [&](std::function<void(bool)> done) {
                                   asked = c.prompt.value_or(false);
                                   unlocked = c.prompt.value_or(false);
                                   done(unlocked);
                               }});
        sim.keyEvents->secureInput = c.secure;
        sim.keyEvents->posts.clear();
        sim.permissions->accessibility = c.trusted;

        std::optional<QuickPaste::Outcome> outcome;
        QuickPaste::run(c.position, model, [&](QuickPaste::Outcome o) { outcome = o; });
        waits.runAll();
        ASSERT_TRUE(outcome);
        if (c.expected) {
            EXPECT_EQ(*outcome, QuickPaste::Outcome::of(*c.expected));
            EXPECT_TRUE(sim.keyEvents->posts.isEmpty());
        } else {
            EXPECT_EQ(*outcome, (QuickPaste::Outcome{Kind::pasted, model.items()[1]->uuid()}));
            EXPECT_EQ(sim.keyEvents->posts, QList<Post>{ctrlV});
        }
        EXPECT_EQ(asked.has_value(), c.prompt.has_value()) << "the lock asks only when locked";
        EXPECT_EQ(QuickPaste::isAvailable(model),
                  c.enabled && unlocked && c.trusted && !c.privateBoard);
        model.setEnabled(true);
    }
}

// The self-check reaches each refusal through scripted conditions: an answer it sets wins over
// the system's, one it leaves unset is the system's, and a reset hands both back.
TEST_F(PasteTest, ScriptedConditionsAnswerOnlyWhatTheySetUntilReset)
{
    struct Case {
        const char* name;
        std::optional<bool> secure;
        std::optional<bool> trusted;
        bool systemSecure;
        bool systemTrusted;
        std::optional<Kind> expected; // none: pasted
    };
    const Case cases[] = {
        {"scripted secure input over a system without it", true, std::nullopt, false, true,
         Kind::secureInput},
        {"scripted no permission over a trusting system", false, false, false, true,
         Kind::noAccessibility},
        {"scripted permission over a system without it", std::nullopt, true, false, false,
         std::nullopt},
        {"unset: the system's secure input", std::nullopt, true, true, true, Kind::secureInput},
    };
    const auto model = modelWith({QStringLiteral("older"), QStringLiteral("newest")});
    const auto outcomeOfRun = [&] {
        std::optional<QuickPaste::Outcome> outcome;
        QuickPaste::run(1, *model, [&](QuickPaste::Outcome o) { outcome = o; });
        waits.runAll();
        return outcome;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.keyEvents->secureInput = c.systemSecure;
        sim.permissions->accessibility = c.systemTrusted;
        auto& scripted = ScriptedQuickPasteConditions::use();
        scripted.secureInput = c.secure;
        scripted.trusted = c.trusted;
        EXPECT_EQ(&ScriptedQuickPasteConditions::use(), &scripted);
        const auto outcome = outcomeOfRun();
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->kind, c.expected.value_or(Kind::pasted));

        QuickPaste::resetForTesting();
        EXPECT_FALSE(QuickPasteConditions::isInstalled());
        const auto unscripted = outcomeOfRun();
        ASSERT_TRUE(unscripted);
        const Kind system = c.systemSecure     ? Kind::secureInput
                            : !c.systemTrusted ? Kind::noAccessibility
                                               : Kind::pasted;
        EXPECT_EQ(unscripted->kind, system);
    }
}

TEST_F(PasteTest, QuickPasteWaitsForTheShortcutsKeysAtMostFortyTimes)
{
    using M = Platform::KeyEvents::Modifier;
    auto model = modelWith({QStringLiteral("a"), QStringLiteral("b")});
    sim.keyEvents->heldAnswers = {M::super | M::alt | M::shift, M::shift, 0};
    sim.keyEvents->keysDownAnswers = {true}; // the shortcut's own key, let go last
    sim.keyEvents->onPost = [&](const Post&) {
        EXPECT_EQ(board().string(), QStringLiteral("a")) << "the item is on the clipboard";
    };
    QuickPaste::run(1, *model, [](QuickPaste::Outcome) {});
    waits.runAll();
    EXPECT_EQ(waits.asked, (QList<int>{15, 15, 15, ClipboardModel::restoreDelayMilliseconds}));
    EXPECT_EQ(sim.keyEvents->posts, QList<Post>{ctrlV});
    EXPECT_EQ(board().string(), QStringLiteral("b"));

    waits = {};
    waits.install();
    sim.keyEvents->posts.clear();
    sim.keyEvents->onPost = nullptr;
    sim.keyEvents->held = M::super;
    QuickPaste::run(1, *model, [](QuickPaste::Outcome) {});
    waits.runAll();
    EXPECT_EQ(waits.asked.count(QuickPaste::modifierCheckMilliseconds), QuickPaste::modifierChecks);
    EXPECT_EQ(sim.keyEvents->posts, QList<Post>{ctrlV}) << "pasted after 0.6 s all the same";
}

TEST_F(PasteTest, QuickPastesRunOneAfterAnotherInTheOrderOfThePresses)
{
    auto model = modelWith({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QuickPaste::configure({[&] { return model.get(); }, {}, {}, {}});
    QStringList pasted;
    QuickPasteKeys::install(std::make_shared<ScriptedQuickPasteKeys>(
        [&](Platform::PasteboardBoard& pasteboard, std::function<void()> done) {
            pasted.append(pasteboard.string().value_or(QString()));
            done();
        }));
    QuickPaste::perform(1);
    QuickPaste::perform(2);
    QuickPaste::perform(5);
    bool settled = false;
    QuickPaste::settle([&] { settled = true; });
    EXPECT_EQ(pasted, QStringList{"b"}) << "the second waits for the first one's restore";
    EXPECT_FALSE(settled);
    waits.runAll();
    EXPECT_EQ(pasted, (QStringList{"b", "a"}));
    EXPECT_TRUE(settled);
    EXPECT_EQ(QuickPaste::lastOutcome(), QuickPaste::Outcome::of(Kind::empty));
    EXPECT_EQ(board().string(), QStringLiteral("c"));
}

TEST_F(PasteTest, CardsAreLabelledWithWhatPastesThem)
{
    auto model = modelWith({"d", "c", "b", "a"});
    QSet<int> activeNumbers{1, 3};
    QuickPaste::configure({{},
                           {},
                           [&](int n) -> std::optional<QuickPasteLabel> {
                               if (!activeNumbers.contains(n))
                                   return std::nullopt;
                               return QuickPasteLabel::shortcut(
                                   QStringLiteral("Super+Alt+%1").arg(n), {});
                           },
                           {}});
    const auto items = model->items();
    auto labels = QuickPaste::labels(items, *model);
    EXPECT_EQ(labels.size(), 3);
    EXPECT_EQ(labels.value(items[0]->uuid()).kind, QuickPasteLabel::Kind::commandV);
    EXPECT_EQ(labels.value(items[1]->uuid()).display, QStringLiteral("Super+Alt+1"));
    EXPECT_FALSE(labels.contains(items[2]->uuid())) << "its shortcut is not active";
    EXPECT_EQ(labels.value(items[3]->uuid()).display, QStringLiteral("Super+Alt+3"));

    activeNumbers = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    copy({{Platform::PasteboardTypes::plainText, "not recorded"},
          {Platform::PasteboardTypes::passwordManagerHint, "secret"}});
    model->monitor().poll();
    labels = QuickPaste::labels(items, *model);
    EXPECT_FALSE(labels.contains(items[0]->uuid())) << "the clipboard holds something else";
    EXPECT_EQ(labels.size(), 3) << "no label past the last item";

    sim.permissions->accessibility = false;
    EXPECT_TRUE(QuickPaste::labels(items, *model).isEmpty());
}

TEST_F(PasteTest, ThePasteKeyLabelFollowsTheClipboardBeforeTheMonitorLooks)
{
    auto model = modelWith({"d", "c", "b", "a"});
    QuickPaste::configure({{}, {}, {}, {}});
    const auto items = model->items();
    ASSERT_EQ(QuickPaste::labels(items, *model).value(items[0]->uuid()).kind,
              QuickPasteLabel::Kind::commandV);
    copy({{Platform::PasteboardTypes::plainText, "b"}});
    EXPECT_FALSE(QuickPaste::labels(items, *model).contains(items[0]->uuid()))
        << "no poll yet, but the clipboard holds an older item";
    copy({{Platform::PasteboardTypes::plainText, "a"}});
    EXPECT_EQ(QuickPaste::labels(items, *model).value(items[0]->uuid()).kind,
              QuickPasteLabel::Kind::commandV);
}

} // namespace
