#include "PrivacyTestSupport.h"

namespace {

using Outcome = Platform::Authentication::Outcome;

TEST_F(PrivacyTest, IsUnlockedWeighsFlagPolicyTimeAndSessionEvents)
{
    enum class Event { none, sleep, screenLock };
    struct Case {
        const char* name;
        UnlockPolicy policy;
        bool flag;
        std::optional<int> unlockedSecondsAgo;
        Event event;
        bool unlocked;
    };
    const auto quit = UnlockPolicy::untilQuit();
    const auto sleep = UnlockPolicy::untilSleep();
    const auto five = UnlockPolicy::timed(5);
    const Case cases[] = {
        {"flag off, never unlocked", five, false, std::nullopt, Event::none, true},
        {"flag on, never unlocked", quit, true, std::nullopt, Event::none, false},
        {"until quit, 10 s", quit, true, 10, Event::none, true},
        {"until quit, after sleep", quit, true, 10, Event::sleep, true},
        {"until quit, after screen lock", quit, true, 10, Event::screenLock, true},
        {"until sleep, 299 s", sleep, true, 299, Event::none, true},
        {"until sleep, after sleep", sleep, true, 10, Event::sleep, false},
        {"until sleep, after screen lock", sleep, true, 10, Event::screenLock, false},
        {"timed, 10 s", five, true, 10, Event::none, true},
        {"timed, 299 s", five, true, 299, Event::none, true},
        {"timed, 300 s", five, true, 300, Event::none, false},
        {"timed, after screen lock", five, true, 10, Event::screenLock, false},
        {"flag off, after sleep", sleep, false, 10, Event::sleep, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrivacyLockModel model;
        model.setUnlockPolicy(c.policy);
        model.setClipboardLockEnabled(c.flag);
        if (c.unlockedSecondsAgo) {
            model.authenticateOverrideForTesting = [] { return true; };
            model.authenticate(QStringLiteral("Unlock Clipboard"), {});
            advance(*c.unlockedSecondsAgo);
        }
        if (c.event == Event::sleep)
            sim.sessionEvents->sleep();
        if (c.event == Event::screenLock)
            sim.sessionEvents->lockScreen();
        EXPECT_EQ(model.isUnlocked(OwnModule::clipboard), c.unlocked);
        EXPECT_TRUE(model.isUnlocked(OwnModule::calendar)); // never lockable
    }
}

TEST_F(PrivacyTest, DecodingTakesEachFieldOnItsOwn)
{
    struct Case {
        const char* name;
        QByteArray json;
        std::optional<PrivacyPreferences> decoded;
    };
    using P = PrivacyPreferences;
    const Case cases[] = {
        {"until quit",
         R"({"clipboardLockEnabled":true,"kavoListLockEnabled":false,"unlockPolicy":{"untilQuit":{}}})",
         P{true, false, UnlockPolicy::untilQuit()}},
        {"until sleep",
         R"({"clipboardLockEnabled":false,"kavoListLockEnabled":true,"unlockPolicy":{"untilSleep":{}}})",
         P{false, true, UnlockPolicy::untilSleep()}},
        {"timed",
         R"({"clipboardLockEnabled":true,"kavoListLockEnabled":true,"unlockPolicy":{"timed":{"minutes":15}}})",
         P{true, true, UnlockPolicy::timed(15)}},
        {"no policy keeps the flags",
         R"({"clipboardLockEnabled":true,"kavoListLockEnabled":false})",
         P{true, false, UnlockPolicy::untilQuit()}},
        {"two case keys",
         R"({"clipboardLockEnabled":true,"kavoListLockEnabled":true,"unlockPolicy":{"untilQuit":{},"untilSleep":{}}})",
         P{true, true, UnlockPolicy::untilQuit()}},
        {"minutes as text",
         R"({"clipboardLockEnabled":true,"kavoListLockEnabled":false,"unlockPolicy":{"timed":{"minutes":"5"}}})",
         P{true, false, UnlockPolicy::untilQuit()}},
        {"minutes 0",
         R"({"clipboardLockEnabled":true,"kavoListLockEnabled":false,"unlockPolicy":{"timed":{"minutes":0}}})",
         P{true, false, UnlockPolicy::timed(1)}},
        {"minutes -3",
         R"({"clipboardLockEnabled":true,"kavoListLockEnabled":false,"unlockPolicy":{"timed":{"minutes":-3}}})",
         P{true, false, UnlockPolicy::timed(1)}},
        {"a flag of the wrong type reads as on",
         R"({"clipboardLockEnabled":"no","kavoListLockEnabled":false,"unlockPolicy":{"untilSleep":{}}})",
         P{true, false, UnlockPolicy::untilSleep()}},
        {"a number or null for a flag reads as on",
         R"({"clipboardLockEnabled":0,"kavoListLockEnabled":null})",
         P{true, true, UnlockPolicy::untilQuit()}},
        {"a missing flag is off", R"({"kavoListLockEnabled":true})",
         P{false, true, UnlockPolicy::untilQuit()}},
        {"unknown keys ignored",
         R"({"x":1,"clipboardLockEnabled":true,"kavoListLockEnabled":true,"unlockPolicy":{"untilSleep":{},"y":2}})",
         P{true, true, UnlockPolicy::untilSleep()}},
        {"truncated", R"({"clipboardLockEnabled":true,"kavoListLock)", std::nullopt},
        {"not an object", "[true]", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrivacyPreferencesStore::decode(c.json), c.decoded);
    }
    const P timed{true, false, UnlockPolicy::timed(15)};
    EXPECT_EQ(
        PrivacyPreferencesStore::encode(timed),
        QByteArray(
            R"({"clipboardLockEnabled":true,"kavoListLockEnabled":false,"unlockPolicy":{"timed":{"minutes":15}}})"));
}

TEST_F(PrivacyTest, AFreshInstallWritesNothingAndEveryAssignmentRewritesTheStoreFile)
{
    PrivacyLockModel model;
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_TRUE(model.isUnlocked(OwnModule::clipboard));
    EXPECT_EQ(model.unlockPolicy(), UnlockPolicy::untilQuit());

    model.setKavoListLockEnabled(false); // the value it already had
    ASSERT_TRUE(QFile::exists(file()));
    EXPECT_EQ(PrivacyPreferencesStore::decode(contents()), PrivacyPreferences{});
    QFile::remove(file());
    model.setUnlockPolicy(UnlockPolicy::untilQuit());
    EXPECT_TRUE(QFile::exists(file()));
    QFile::remove(file());
    model.setClipboardLockEnabled(true);
    EXPECT_EQ(PrivacyPreferencesStore::decode(contents()),
              (PrivacyPreferences{true, false, UnlockPolicy::untilQuit()}));

    PrivacyLockModel reread;
    EXPECT_TRUE(reread.clipboardLockEnabled());
    EXPECT_FALSE(reread.isUnlocked(OwnModule::clipboard)); // every launch starts locked
}

// A file that does not read, or is no record at all, is moved aside and "both locks on" is
// written in its place, so the next launch starts locked too; what the user sets afterwards is
// saved over that.
TEST_F(PrivacyTest, AnUnreadableFileIsMovedAsideAndBothLocksStayOnAcrossLaunches)
{
    const QByteArray bad[] = {"{\"clipboardLockEnabled\":fal", "[false, false]", "\"off\""};
    int n = 0;
    for (const QByteArray& bytes : bad) {
        SCOPED_TRACE(bytes.toStdString());
        write(bytes);
        sim.log->entries.clear();
        {
            PrivacyLockModel model;
            EXPECT_TRUE(model.clipboardLockEnabled());
            EXPECT_TRUE(model.kavoListLockEnabled());
            EXPECT_FALSE(model.isUnlocked(OwnModule::kavoList));
        }
        const QString aside = file() + QStringLiteral(".unreadable") +
                              (n++ ? QStringLiteral(".%1").arg(n) : QString());
        QFile moved(aside);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        EXPECT_EQ(moved.readAll(), bytes);
        EXPECT_EQ(PrivacyPreferencesStore::decode(contents()),
                  (PrivacyPreferences{true, true, UnlockPolicy::untilQuit()}));
        int lines = 0;
        for (const auto& entry : sim.log->entries)
            lines += entry.category == QLatin1String("privacy") ? 1 : 0;
        EXPECT_EQ(lines, 1);

        PrivacyLockModel relaunched;
        EXPECT_TRUE(relaunched.clipboardLockEnabled());
        EXPECT_TRUE(relaunched.kavoListLockEnabled());
    }

    PrivacyLockModel model;
    model.setClipboardLockEnabled(false);
    EXPECT_EQ(PrivacyPreferencesStore::decode(contents()),
              (PrivacyPreferences{false, true, UnlockPolicy::untilQuit()}));
}

// Turning a lock off or letting an unlock last longer asks for the password first, and only a
// right one changes anything; turning a lock on or a shorter unlock never asks.
TEST_F(PrivacyTest, WeakeningALockAsksForThePasswordAndARefusalChangesNothing)
{
    using Policy = UnlockPolicy;
    struct Case {
        const char* name;
        PrivacyPreferences before;
        std::function<void(PrivacyLockModel&, std::function<void(bool)>)> request;
        Outcome answer;
        bool asks;
        PrivacyPreferences after;
    };
    const PrivacyPreferences clipboardOnTimed{true, false, Policy::timed(5)};
    const auto lockOff = [](OwnModule module) {
        return [module](PrivacyLockModel& m, std::function<void(bool)> done) {
            m.requestLockEnabled(module, false, std::move(done));
        };
    };
    const auto policy = [](Policy p) {
        return [p](PrivacyLockModel& m, std::function<void(bool)> done) {
            m.requestUnlockPolicy(p, std::move(done));
        };
    };
    const Case cases[] = {
        {"lock off, wrong password", clipboardOnTimed, lockOff(OwnModule::clipboard),
         Outcome::failure, true, clipboardOnTimed},
        {"lock off, no way to ask", clipboardOnTimed, lockOff(OwnModule::clipboard),
         Outcome::unavailable, true, clipboardOnTimed},
        {"lock off, right password",
         clipboardOnTimed,
         lockOff(OwnModule::clipboard),
         Outcome::success,
         true,
         {false, false, Policy::timed(5)}},
        {"a lock that is off already", clipboardOnTimed, lockOff(OwnModule::kavoList),
         Outcome::failure, false, clipboardOnTimed},
        {"lock on",
         clipboardOnTimed,
         [](PrivacyLockModel& m, std::function<void(bool)> done) {
             m.requestLockEnabled(OwnModule::kavoList, true, std::move(done));
         },
         Outcome::failure,
         false,
         {true, true, Policy::timed(5)}},
        {"until quit, wrong password", clipboardOnTimed, policy(Policy::untilQuit()),
         Outcome::failure, true, clipboardOnTimed},
        {"until sleep, right password",
         clipboardOnTimed,
         policy(Policy::untilSleep()),
         Outcome::success,
         true,
         {true, false, Policy::untilSleep()}},
        {"a longer time, wrong password", clipboardOnTimed, policy(Policy::timed(6)),
         Outcome::failure, true, clipboardOnTimed},
        {"a shorter time",
         clipboardOnTimed,
         policy(Policy::timed(1)),
         Outcome::failure,
         false,
         {true, false, Policy::timed(1)}},
        {"from until quit to until sleep",
         {true, true, Policy::untilQuit()},
         policy(Policy::untilSleep()),
         Outcome::failure,
         false,
         {true, true, Policy::untilSleep()}},
        {"no lock on: nothing to guard",
         {false, false, Policy::timed(5)},
         policy(Policy::untilQuit()),
         Outcome::failure,
         false,
         {false, false, Policy::untilQuit()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file());
        PrivacyPreferencesStore::save(c.before);
        PrivacyLockModel model;
        sim.authentication->reasons.clear();
        sim.authentication->scripted = {{c.answer, {}}};
        std::optional<bool> applied;
        c.request(model, [&](bool done) { applied = done; });
        ASSERT_TRUE(applied.has_value());
        EXPECT_EQ(*applied, c.answer == Outcome::success || !c.asks);
        EXPECT_EQ(sim.authentication->reasons.size(), c.asks ? 1 : 0);
        const PrivacyPreferences now{model.clipboardLockEnabled(), model.kavoListLockEnabled(),
                                     model.unlockPolicy()};
        EXPECT_EQ(now, c.after);
        EXPECT_EQ(PrivacyPreferencesStore::decode(contents()), c.after);
    }
}

TEST_F(PrivacyTest, ClearingALockedHistoryAsksForThePasswordFirst)
{
    struct Case {
        const char* name;
        bool lockOn;
        bool unlockedBefore;
        Outcome answer;
        bool asks;
        bool allowed;
    };
    const Case cases[] = {
        {"no lock: at once", false, false, Outcome::failure, false, true},
        {"unlocked: at once", true, true, Outcome::failure, false, true},
        {"locked, right password", true, false, Outcome::success, true, true},
        {"locked, wrong password or cancelled", true, false, Outcome::failure, true, false},
        {"locked, no way to ask", true, false, Outcome::unavailable, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file());
        PrivacyPreferencesStore::save({c.lockOn, false, UnlockPolicy::untilQuit()});
        PrivacyLockModel model;
        if (c.unlockedBefore) {
            sim.authentication->scripted = {{Outcome::success, {}}};
            model.authenticate(QStringLiteral("Unlock"), [](bool) {});
            ASSERT_TRUE(model.isUnlocked(OwnModule::clipboard));
        }
        sim.authentication->reasons.clear();
        sim.authentication->scripted = {{c.answer, {}}};
        std::optional<bool> allowed;
        model.requestClear(OwnModule::clipboard, [&](bool yes) { allowed = yes; });
        ASSERT_TRUE(allowed.has_value());
        EXPECT_EQ(*allowed, c.allowed);
        ASSERT_EQ(sim.authentication->reasons.size(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(sim.authentication->reasons.first(),
                      QStringLiteral("Clear the Clipboard History"));
        }
    }
}

TEST_F(PrivacyTest, TheTimedUnlockEndsByItsTimerAndNoPolicyChangeRevivesIt)
{
    PrivacyLockModel model;
    model.setUnlockPolicy(UnlockPolicy::timed(5));
    model.setClipboardLockEnabled(true);
    model.authenticateOverrideForTesting = [] { return true; };
    model.authenticate(QStringLiteral("Unlock Clipboard"), {});
    EXPECT_TRUE(model.isExpiryArmed());

    advance(200);
    model.tick();
    EXPECT_TRUE(model.unlockedAt().has_value());
    advance(100);
    int changes = 0;
    QObject::connect(&model, &PrivacyLockModel::changed, [&] { ++changes; });
    model.tick();
    EXPECT_FALSE(model.unlockedAt().has_value());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(model.isExpiryArmed());
    model.setUnlockPolicy(UnlockPolicy::untilQuit());
    EXPECT_FALSE(model.isUnlocked(OwnModule::clipboard));
}

TEST_F(PrivacyTest, ASecondRequestSharesTheFirstPromptAndAnswer)
{
    PrivacyLockModel model;
    model.setKavoListLockEnabled(true);
    sim.authentication->hold = true;
    QList<bool> answers;
    model.authenticate(QStringLiteral("Unlock Kavo List"), [&](bool ok) { answers << ok; });
    model.authenticate(QStringLiteral("Unlock Kavo List"), [&](bool ok) { answers << ok; });
    EXPECT_EQ(sim.authentication->reasons, QStringList{QStringLiteral("Unlock Kavo List")});
    EXPECT_TRUE(model.isAuthenticating());
    sim.authentication->answerHeld({Outcome::success, {}});
    EXPECT_EQ(answers, (QList<bool>{true, true}));
    EXPECT_TRUE(model.isUnlocked(OwnModule::kavoList));
    EXPECT_TRUE(model.isUnlocked(OwnModule::clipboard));
}

TEST_F(PrivacyTest, FailuresAreLoggedWithTheSystemsReasonAndKeepAnEarlierUnlock)
{
    PrivacyLockModel model;
    model.setClipboardLockEnabled(true);
    sim.authentication->scripted = {{Outcome::success, {}},
                                    {Outcome::failure, QStringLiteral("Authentication failure")},
                                    {Outcome::unavailable, QStringLiteral("no module")}};
    bool result = false;
    model.authenticate(QStringLiteral("Unlock Clipboard"), [&](bool ok) { result = ok; });
    EXPECT_TRUE(result);
    model.authenticate(QStringLiteral("Unlock Clipboard"), [&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    model.authenticate(QStringLiteral("Unlock Clipboard"), [&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    EXPECT_TRUE(model.isUnlocked(OwnModule::clipboard));
    QStringList lines;
    for (const auto& entry : sim.log->entries) {
        if (entry.category == QLatin1String("privacy"))
            lines << entry.message;
    }
    EXPECT_EQ(lines, (QStringList{QStringLiteral("authenticate failed: Authentication failure"),
                                  QStringLiteral("authenticate refused: device owner "
                                                 "authentication unavailable, error=no module")}));

    model.lockNow();
    EXPECT_FALSE(model.isUnlocked(OwnModule::clipboard));
}

} // namespace
