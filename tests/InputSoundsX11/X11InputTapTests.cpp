#include "Platform/linux/x11/X11InputTap.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "Support/X11Client.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>

using Platform::InputTap;
using Platform::linux_backend::X11InputTap;

namespace {

// Another program switching the keyboard to another of its layouts, as a desktop's switcher does.
void lockLayout(X11Client& client, unsigned int group)
{
    XkbLockGroup(client.display(), XkbUseCoreKbd, group);
    client.sync();
}

// The presses a subscriber heard, from the tap's thread.
struct Heard {
    std::mutex lock;
    std::vector<InputTap::Press> presses;
    InputTap::Handler handler()
    {
        return [this](const InputTap::Press& p) {
            std::lock_guard guard(lock);
            presses.push_back(p);
        };
    }
    size_t count()
    {
        std::lock_guard guard(lock);
        return presses.size();
    }
    std::vector<InputTap::Press> take()
    {
        std::lock_guard guard(lock);
        return std::exchange(presses, {});
    }
};

// The typed texts a text subscriber heard, from the tap's thread.
struct Typed {
    std::mutex lock;
    QStringList texts;
    InputTap::TextHandler handler()
    {
        return [this](const InputTap::Press&, const InputTap::Typed& typed) {
            std::lock_guard guard(lock);
            texts << typed.text;
        };
    }
    QStringList take()
    {
        std::lock_guard guard(lock);
        return std::exchange(texts, {});
    }
    qsizetype count()
    {
        std::lock_guard guard(lock);
        return texts.size();
    }
};

// Sets the server's keyboard layout as the user's desktop would.
bool setLayout(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("setxkbmap"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The tap logs through the platform's log; everything but the tap itself is simulated.
class X11InputTapTest : public SimPlatformTest {};

} // namespace

TEST_F(X11InputTapTest, KeysArriveAsTheirClassAndAHeldKeyOnce)
{
    X11Client presser;
    ASSERT_X11_CLIENT(presser);
    X11InputTap tap;
    Heard heard;
    const int token = tap.subscribe(InputTap::keys, heard.handler());
    ASSERT_NE(token, 0);
    EXPECT_TRUE(tap.isRunning());

    const struct {
        KeySym sym;
        InputTap::KeyKind expected;
    } keys[] = {
        {XK_a, InputTap::KeyKind::ordinary},           {XK_Tab, InputTap::KeyKind::tab},
        {XK_space, InputTap::KeyKind::space},          {XK_BackSpace, InputTap::KeyKind::backSpace},
        {XK_Delete, InputTap::KeyKind::deleteKey},     {XK_Return, InputTap::KeyKind::returnKey},
        {XK_KP_Enter, InputTap::KeyKind::keypadEnter}, {XK_Shift_L, InputTap::KeyKind::modifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(XKeysymToString(k.sym));
        presser.tap(k.sym);
        ASSERT_TRUE(waitFor([&] { return heard.count() >= 1; }));
        const auto got = heard.take();
        ASSERT_EQ(got.size(), 1u) << "a release is no press";
        EXPECT_TRUE(got[0].isKey);
        EXPECT_EQ(got[0].key, k.expected);
        EXPECT_FALSE(got[0].isRepeat);
    }

    // A key held down: its further presses are repeats.
    presser.key(XK_b, true);
    presser.key(XK_b, true);
    presser.key(XK_b, true);
    presser.key(XK_b, false);
    presser.tap(XK_c);
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard guard(heard.lock);
        return !heard.presses.empty() && heard.presses.back().key == InputTap::KeyKind::ordinary &&
               heard.presses.size() >= 2 && !heard.presses.back().isRepeat;
    }));
    int fresh = 0;
    for (const auto& p : heard.take())
        fresh += !p.isRepeat;
    EXPECT_EQ(fresh, 2) << "b once, c once";

    // Buttons are not asked for by a key subscriber.
    presser.click(1);
    presser.tap(XK_d);
    ASSERT_TRUE(waitFor([&] { return heard.count() >= 1; }));
    EXPECT_TRUE(heard.take()[0].isKey);

    tap.unsubscribe(token);
    EXPECT_FALSE(tap.isRunning()) << "nobody listens: the thread and connection are gone";
}

// "listening" in the log is what a user (and the end-to-end check) goes by: a key pressed the
// moment it is written is heard, even when the main thread is held up right after the line.
TEST_F(X11InputTapTest, APressMadeAsTheTapSaysItListensIsHeard)
{
    X11Client presser;
    ASSERT_X11_CLIENT(presser);
    X11InputTap tap;
    Heard heard;
    sim.log->onWrite = [&](const Platform::sim::CapturedLog::Entry& entry) {
        if (!entry.message.startsWith(QLatin1String("listening")))
            return;
        presser.tap(XK_a);
        // The main thread held up, as on a busy machine: the tap's thread meanwhile reads
        // the press and hands it on.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    const int token = tap.subscribe(InputTap::keys, heard.handler());
    sim.log->onWrite = nullptr;
    ASSERT_NE(token, 0);
    EXPECT_TRUE(waitFor([&] { return heard.count() >= 1; })) << "the first press went unheard";
    tap.unsubscribe(token);
}

TEST_F(X11InputTapTest, ButtonsClickButTheWheelIsSilent)
{
    X11Client presser;
    ASSERT_X11_CLIENT(presser);
    X11InputTap tap;
    Heard heard;
    const int token = tap.subscribe(InputTap::buttons, heard.handler());
    ASSERT_NE(token, 0);
    EXPECT_EQ(tap.selectedKinds(), InputTap::buttons);

    presser.tap(XK_a); // not asked for
    for (const unsigned int button : {1u, 2u, 3u, 4u, 5u, 8u})
        presser.click(button);
    ASSERT_TRUE(waitFor([&] { return heard.count() >= 4; }));
    presser.click(1);
    ASSERT_TRUE(waitFor([&] { return heard.count() >= 5; }));
    std::vector<InputTap::Button> buttons;
    for (const auto& p : heard.take()) {
        EXPECT_FALSE(p.isKey);
        buttons.push_back(p.button);
    }
    EXPECT_EQ(buttons, (std::vector<InputTap::Button>{
                           InputTap::Button::left, InputTap::Button::other, InputTap::Button::right,
                           InputTap::Button::other, InputTap::Button::left}));

    // A second subscriber for keys widens what the server is asked for.
    Heard keys;
    const int second = tap.subscribe(InputTap::keys, keys.handler());
    EXPECT_TRUE(
        waitFor([&] { return tap.selectedKinds() == (InputTap::keys | InputTap::buttons); }));
    presser.tap(XK_a);
    EXPECT_TRUE(waitFor([&] { return keys.count() == 1; }));
    EXPECT_EQ(heard.count(), 0u);
    tap.unsubscribe(second);
    tap.unsubscribe(token);
    EXPECT_FALSE(tap.isRunning());
}

TEST_F(X11InputTapTest, KeyClassesAndTypedTextFollowTheLayout)
{
    if (QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty())
        GTEST_SKIP() << "setxkbmap (x11-xkb-utils) is not installed";
    ASSERT_TRUE(setLayout(
        {QStringLiteral("-layout"), QStringLiteral("us"), QStringLiteral("-option"), QString()}));
    X11Client presser;
    ASSERT_X11_CLIENT(presser);
    X11InputTap tap;
    Heard heard;
    Typed typed;
    const int keys = tap.subscribe(InputTap::keys, heard.handler());
    const int text = tap.subscribeText(typed.handler());
    ASSERT_NE(keys, 0);
    ASSERT_NE(text, 0);

    // Keycodes of the evdev keyboard: 66 is Caps Lock, 34 and 35 the two keys right of "p"
    // ("[" and "]", or "ü" and "+" in a German layout). Caps Lock may be on or off below: the
    // second key types the same either way.
    constexpr unsigned int capsKey = 66;
    constexpr unsigned int uKey = 34;
    constexpr unsigned int plusKey = 35;
    const auto press = [&](unsigned int keycode) {
        const auto before = typed.count();
        presser.tapCode(keycode);
        EXPECT_TRUE(waitFor([&] { return typed.count() > before && heard.count() > 0; }));
        const auto got = heard.take();
        return std::pair{got.empty() ? InputTap::KeyKind::ordinary : got.back().key,
                         typed.take().value(0)};
    };
    const struct Step {
        const char* what;
        QStringList layout;
        int lockedGroup;
        InputTap::KeyKind capsKind;
        QString uText;
        QString plusText;
    } steps[] = {
        {"us", {}, -1, InputTap::KeyKind::modifier, QStringLiteral("["), QStringLiteral("]")},
        {"de with Caps Lock as BackSpace",
         {QStringLiteral("-layout"), QStringLiteral("de"), QStringLiteral("-option"),
          QStringLiteral("caps:backspace")},
         -1,
         InputTap::KeyKind::backSpace,
         QString(QChar(0x00fc)),
         QStringLiteral("+")},
        {"us and de, us in use",
         {QStringLiteral("-layout"), QStringLiteral("us,de"), QStringLiteral("-option"), QString()},
         0,
         InputTap::KeyKind::modifier,
         QStringLiteral("["),
         QStringLiteral("]")},
        {"us and de, switched to de by another program",
         {},
         1,
         InputTap::KeyKind::modifier,
         QString(QChar(0x00fc)),
         QStringLiteral("+")},
        {"and back to us",
         {},
         0,
         InputTap::KeyKind::modifier,
         QStringLiteral("["),
         QStringLiteral("]")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (!step.layout.isEmpty()) {
            ASSERT_TRUE(setLayout(step.layout));
        }
        if (step.lockedGroup >= 0)
            lockLayout(presser, static_cast<unsigned int>(step.lockedGroup));
        const auto caps = press(capsKey);
        EXPECT_EQ(caps.first, step.capsKind);
        EXPECT_EQ(press(uKey).second.toLower(), step.uText);
        EXPECT_EQ(press(plusKey).second, step.plusText);
    }

    tap.unsubscribe(text);
    tap.unsubscribe(keys);
    EXPECT_TRUE(setLayout(
        {QStringLiteral("-layout"), QStringLiteral("us"), QStringLiteral("-option"), QString()}));
}

// The window manager naming the window that has the keyboard, as it does on every activation:
// a text subscriber hears each notice in its place among the presses, also one that names the
// same window again (a new program's window can carry a closed one's id); a subscriber to keys
// and buttons never hears of it.
TEST_F(X11InputTapTest, TextSubscribersHearEachActivationAmongThePresses)
{
    X11Client presser;
    ASSERT_X11_CLIENT(presser);
    Display* d = presser.display();
    const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    const auto announce = [&](Window window) {
        XChangeProperty(d, presser.root(), active, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&window), 1);
        presser.sync();
    };
    X11InputTap tap;
    std::mutex lock;
    QStringList order;
    const int text = tap.subscribeText([&](const InputTap::Press& p, const InputTap::Typed& t) {
        std::lock_guard guard(lock);
        order << (p.focusChanged ? QStringLiteral("|") : p.isKey ? t.text : QStringLiteral("?"));
    });
    ASSERT_NE(text, 0);
    Heard sounds;
    const int keys = tap.subscribe(InputTap::keys | InputTap::buttons, sounds.handler());
    ASSERT_NE(keys, 0);

    presser.tap(XK_a);
    announce(0x123456);
    presser.tap(XK_b);
    announce(0x123456);
    presser.tap(XK_c);
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard guard(lock);
        return order.size() >= 5;
    }));
    {
        std::lock_guard guard(lock);
        EXPECT_EQ(order.join(QString()), QStringLiteral("a|b|c"));
    }
    ASSERT_TRUE(waitFor([&] { return sounds.count() >= 3; }));
    for (const auto& p : sounds.take())
        EXPECT_FALSE(p.focusChanged);

    tap.unsubscribe(keys);
    tap.unsubscribe(text);
}
