#include "Platform/KeyPositions.h"
#include "Platform/linux/x11/X11HotKeys.h"
#include "Support/WaitFor.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include "Support/X11Client.h"

#include <X11/keysym.h>

using Platform::linux_backend::X11HotKeys;
namespace Mod = Platform::HotKeyModifier;

namespace {

// Another client on the same server: it types through XTest and grabs keys of its own.
class OtherClient : public X11Client {
public:
    // Grabs on the root window; false when the server refused it.
    bool grab(KeySym sym, unsigned int modifiers)
    {
        failed = false;
        const auto previous = XSetErrorHandler(&OtherClient::onError);
        XGrabKey(display(), XKeysymToKeycode(display(), sym), modifiers, root(), False,
                 GrabModeAsync, GrabModeAsync);
        sync();
        XSetErrorHandler(previous);
        return !failed;
    }
    void ungrab(KeySym sym, unsigned int modifiers)
    {
        XUngrabKey(display(), XKeysymToKeycode(display(), sym), modifiers, root());
        sync();
    }

private:
    static int onError(Display*, XErrorEvent* error)
    {
        if (error->error_code == BadAccess)
            failed = true;
        return 0;
    }
    static inline bool failed = false;
};

struct Event {
    quint32 id;
    bool pressed;
    bool operator==(const Event&) const = default;
};

constexpr quint32 owner = Platform::fourCharCode("TLNV");
constexpr quint32 k = 40; // the K key by position
constexpr quint32 j = 38;

class X11HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_X11_CLIENT(other);
        keys.setHandler(owner, [this](quint32 id, bool pressed) { events.append({id, pressed}); });
    }
    bool eventsReach(qsizetype count)
    {
        return waitFor([&] { return events.size() >= count; }, 5000);
    }

    X11HotKeys keys;
    OtherClient other;
    QList<Event> events;
};

TEST_F(X11HotKeysTest, AGrabbedCombinationPressesWhateverTheLocksShow)
{
    const auto ref = keys.registerHotKey(owner, 3, k, Mod::control | Mod::option);
    ASSERT_TRUE(ref);
    other.chord({XK_Control_L, XK_Alt_L}, XK_k);
    ASSERT_TRUE(eventsReach(2));
    EXPECT_EQ(events, (QList<Event>{{3, true}, {3, false}}));

    other.tap(XK_Num_Lock); // NumLock on
    other.tap(XK_Caps_Lock);
    other.chord({XK_Control_L, XK_Alt_L}, XK_k);
    ASSERT_TRUE(eventsReach(4));
    other.tap(XK_Num_Lock);
    other.tap(XK_Caps_Lock);

    // Held down: the repeats press nothing more.
    other.key(XK_Control_L, true);
    other.key(XK_Alt_L, true);
    other.key(XK_k, true);
    other.key(XK_k, true);
    other.key(XK_k, true);
    other.key(XK_k, false);
    other.key(XK_Alt_L, false);
    other.key(XK_Control_L, false);
    ASSERT_TRUE(eventsReach(6));
    // A press of another combination of the same key is not ours.
    other.chord({XK_Control_L}, XK_k);
    other.chord({XK_Control_L, XK_Alt_L}, XK_k);
    ASSERT_TRUE(eventsReach(8));
    EXPECT_EQ(events.size(), 8);
    for (qsizetype i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].pressed, i % 2 == 0) << i;

    keys.unregisterHotKey(*ref);
    EXPECT_TRUE(other.grab(XK_k, ControlMask | Mod1Mask)) << "unregistering releases the grab";
    other.ungrab(XK_k, ControlMask | Mod1Mask);
}

TEST_F(X11HotKeysTest, ACombinationAnotherClientHoldsIsRefusedAndKeepsNoGrab)
{
    // The other client holds Ctrl+Alt+J only with NumLock on (Mod2 on this server).
    ASSERT_TRUE(other.grab(XK_j, ControlMask | Mod1Mask | Mod2Mask));
    const auto refs = keys.registerHotKeys(
        {{owner, 1, j, Mod::control | Mod::option}, {owner, 2, k, Mod::control | Mod::option}});
    ASSERT_EQ(refs.size(), 2);
    EXPECT_EQ(refs[0], std::nullopt);
    EXPECT_TRUE(refs[1].has_value()) << "one refusal leaves the pass's other keys alone";
    other.ungrab(XK_j, ControlMask | Mod1Mask | Mod2Mask);
    OtherClient third;
    for (const unsigned int locks : {0u, unsigned(LockMask), unsigned(LockMask | Mod2Mask)})
        EXPECT_TRUE(third.grab(XK_j, ControlMask | Mod1Mask | locks)) << locks;
    // Our own duplicate is refused too, under any signature.
    EXPECT_EQ(keys.registerHotKey(Platform::fourCharCode("CLHP"), 9, k, Mod::control | Mod::option),
              std::nullopt);
}

TEST_F(X11HotKeysTest, CommandIsSuperAndOptionIsAlt)
{
    ASSERT_TRUE(keys.registerHotKey(owner, 5, 18, Mod::command | Mod::option));
    other.chord({XK_Super_L, XK_Alt_L}, XK_1);
    ASSERT_TRUE(eventsReach(2));
    EXPECT_EQ(events.first(), (Event{5, true}));
    EXPECT_FALSE(other.grab(XK_1, Mod4Mask | Mod1Mask)) << "held by us";
}

TEST_F(X11HotKeysTest, TestKeysAreAnotherClientToTheServer)
{
    const quint32 test = Platform::testSignature;
    const quint32 ctrlAltCmd = Mod::control | Mod::option | Mod::command;
    // Held under the test signature first: the app's grab meets the server's refusal.
    const auto held = keys.registerHotKey(test, 9, j, ctrlAltCmd);
    ASSERT_TRUE(held);
    EXPECT_FALSE(other.grab(XK_j, ControlMask | Mod1Mask | Mod4Mask)) << "the server sees it held";
    EXPECT_EQ(keys.registerHotKey(owner, 1, j, ctrlAltCmd), std::nullopt);
    keys.unregisterHotKey(*held);
    const auto own = keys.registerHotKey(owner, 1, j, ctrlAltCmd);
    ASSERT_TRUE(own) << "released, the combination is the app's to take";

    // Held by the app: the test key is refused; once the app lets go it can take it.
    EXPECT_EQ(keys.registerHotKey(test, 8, j, ctrlAltCmd), std::nullopt);
    keys.unregisterHotKey(*own);
    const auto taken = keys.registerHotKey(test, 8, j, ctrlAltCmd);
    EXPECT_TRUE(taken);
    // Its presses belong to nobody here.
    keys.setHandler(test, [this](quint32 id, bool pressed) { events.append({id, pressed}); });
    ASSERT_TRUE(keys.registerHotKey(owner, 2, k, Mod::control | Mod::option));
    other.chord({XK_Control_L, XK_Alt_L, XK_Super_L}, XK_j);
    other.chord({XK_Control_L, XK_Alt_L}, XK_k);
    ASSERT_TRUE(eventsReach(2));
    EXPECT_EQ(events, (QList<Event>{{2, true}, {2, false}}));
    if (taken)
        keys.unregisterHotKey(*taken);
    EXPECT_TRUE(other.grab(XK_j, ControlMask | Mod1Mask | Mod4Mask)) << "unregistered, it is free";
    other.ungrab(XK_j, ControlMask | Mod1Mask | Mod4Mask);
}

TEST_F(X11HotKeysTest, NamesKeysFromTheServersLayout)
{
    EXPECT_EQ(keys.layoutKeyName(18), QStringLiteral("1"));
    EXPECT_EQ(keys.layoutKeyName(k), QStringLiteral("K"));
    EXPECT_EQ(keys.layoutKeyName(122), std::nullopt);
    EXPECT_EQ(keys.layoutKeyName(55), std::nullopt);
}

} // namespace
