#include "Platform/HotKeys.h"
#include "Platform/KeyPositions.h"
#include "Platform/linux/x11/XkbKeyNames.h"
#include "Support/SimPlatform.h"

#include <gtest/gtest.h>

using Platform::HotKeyRequest;
namespace Mod = Platform::HotKeyModifier;
namespace KeyPositions = Platform::KeyPositions;

TEST(KeyPositions, MapsStoredPositionsToX11KeyCodesAndBack)
{
    struct Case {
        quint32 virtualKeyCode;
        quint8 x11;
    };
    // X11 key codes are the evdev codes plus 8: "1" is 10, "5" 14, "6" 15, space 65, K 45.
    const Case cases[] = {{18, 10},   {23, 14}, {22, 15}, {25, 18},  {29, 19},   {49, 65},
                          {40, 45},   {9, 55},  {0, 38},  {122, 67}, {105, 191}, {53, 9},
                          {123, 113}, {39, 48}, {50, 49}, {10, 94}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.virtualKeyCode);
        EXPECT_EQ(KeyPositions::x11KeyCode(c.virtualKeyCode), c.x11);
        EXPECT_EQ(KeyPositions::virtualKeyCode(c.x11), c.virtualKeyCode);
    }
    // Modifier keys and unused positions have no entry: they can be neither grabbed nor
    // recorded.
    for (const quint32 unknown : {52u, 55u, 56u, 58u, 59u, 102u, 127u, 65536u})
        EXPECT_EQ(KeyPositions::x11KeyCode(unknown), std::nullopt) << unknown;
    EXPECT_EQ(KeyPositions::virtualKeyCode(37), std::nullopt);  // left Control
    EXPECT_EQ(KeyPositions::virtualKeyCode(133), std::nullopt); // left Super
}

TEST(XkbKeyNames, NamesKeysByTheLayoutWithoutModifiersUpperCased)
{
    const auto us = Platform::linux_backend::XkbKeyNames::fromLayout(QStringLiteral("us"));
    const auto de = Platform::linux_backend::XkbKeyNames::fromLayout(QStringLiteral("de"));
    ASSERT_TRUE(us && de) << "the keyboard descriptions (xkb-data) are missing";
    const auto name = [](const auto& names, quint32 position) {
        return names->name(*KeyPositions::x11KeyCode(position));
    };
    EXPECT_EQ(name(us, 18), QStringLiteral("1"));
    EXPECT_EQ(name(us, 9), QStringLiteral("V"));
    EXPECT_EQ(name(us, 39), QStringLiteral("'"));
    // The German layout swaps Y and Z and prints umlauts where US has punctuation.
    EXPECT_EQ(name(de, 39), QStringLiteral("Ä"));
    EXPECT_EQ(name(de, 41), QStringLiteral("Ö"));
    EXPECT_EQ(name(de, 6), QStringLiteral("Y"));
    EXPECT_EQ(name(de, 16), QStringLiteral("Z"));
    // Keys that type control characters or nothing have no name.
    EXPECT_EQ(name(us, 53), std::nullopt);  // Escape
    EXPECT_EQ(name(us, 122), std::nullopt); // F1
    EXPECT_EQ(name(us, 117), std::nullopt); // forward delete
}

class SimHotKeysTest : public SimPlatformTest {
protected:
    struct Event {
        quint32 id;
        bool pressed;
        bool operator==(const Event&) const = default;
    };
    QList<Event> events;
    static constexpr quint32 owner = Platform::fourCharCode("TLNV");
    static constexpr quint32 other = Platform::fourCharCode("CLHP");
};

TEST_F(SimHotKeysTest, DeliversPressesToTheSignaturesOwnerOnceUntilReleased)
{
    auto& keys = Platform::hotKeys();
    QList<Event> otherEvents;
    keys.setHandler(owner, [this](quint32 id, bool pressed) { events.append({id, pressed}); });
    keys.setHandler(other, [&otherEvents](quint32 id, bool pressed) {
        otherEvents.append({id, pressed});
    });
    const auto refs = keys.registerHotKeys(
        {{owner, 0, 18, Mod::option | Mod::command}, {other, 7, 9, Mod::option | Mod::command}});
    ASSERT_EQ(refs.size(), 2);
    ASSERT_TRUE(refs[0] && refs[1]);
    EXPECT_EQ(sim.hotKeys->passes, 1);

    EXPECT_TRUE(sim.hotKeys->press(18, 0x900));
    EXPECT_TRUE(sim.hotKeys->press(18, 0x900)); // auto-repeat
    EXPECT_TRUE(sim.hotKeys->release(18, 0x900));
    EXPECT_TRUE(sim.hotKeys->press(18, 0x900));
    EXPECT_EQ(events, (QList<Event>{{0, true}, {0, false}, {0, true}}));
    EXPECT_TRUE(sim.hotKeys->press(9, 0x900));
    EXPECT_EQ(otherEvents, (QList<Event>{{7, true}}));
    EXPECT_EQ(events.size(), 3);
    EXPECT_FALSE(sim.hotKeys->press(18, 0x100)) << "other modifiers are another combination";
}

TEST_F(SimHotKeysTest, RefusesHeldUnknownAndOwnDuplicateCombinations)
{
    auto& keys = Platform::hotKeys();
    sim.hotKeys->occupied.insert({40, Mod::control | Mod::option});
    const auto refs = keys.registerHotKeys({
        {owner, 0, 40, Mod::control | Mod::option}, // another client holds it
        {owner, 1, 55, Mod::command},               // no key position
        {owner, 2, 18, Mod::command},
        {other, 3, 18, Mod::command}, // this process holds it already
    });
    EXPECT_EQ(refs[0], std::nullopt);
    EXPECT_EQ(refs[1], std::nullopt);
    EXPECT_TRUE(refs[2].has_value());
    EXPECT_EQ(refs[3], std::nullopt);
    keys.unregisterHotKey(*refs[2]);
    keys.unregisterHotKey(*refs[2]); // twice is harmless
    EXPECT_TRUE(keys.registerHotKey(other, 3, 18, Mod::command).has_value());
    EXPECT_EQ(sim.hotKeys->registrations().size(), 1);
}

TEST_F(SimHotKeysTest, KeysWithoutAHandlerPerformNothing)
{
    auto& keys = Platform::hotKeys();
    ASSERT_TRUE(keys.registerHotKey(owner, 4, 18, Mod::command));
    EXPECT_TRUE(sim.hotKeys->press(18, Mod::command));
    keys.setHandler(owner, [this](quint32 id, bool pressed) { events.append({id, pressed}); });
    keys.setHandler(owner, {});
    EXPECT_TRUE(sim.hotKeys->release(18, Mod::command));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SimHotKeysTest, NamesKeysFromTheScriptedLayoutThenUs)
{
    auto& keys = Platform::hotKeys();
    EXPECT_EQ(keys.layoutKeyName(18), QStringLiteral("1"));
    sim.hotKeys->names.insert(39, QStringLiteral("Ä"));
    EXPECT_EQ(keys.layoutKeyName(39), QStringLiteral("Ä"));
    EXPECT_EQ(keys.layoutKeyName(122), std::nullopt);
    sim.hotKeys->unnamedLayout = true;
    EXPECT_EQ(keys.layoutKeyName(18), std::nullopt);
}
