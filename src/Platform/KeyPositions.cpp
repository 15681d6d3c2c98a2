#include "Platform/KeyPositions.h"

#include <linux/input-event-codes.h>

#include <array>

namespace Platform::KeyPositions {

namespace {

struct Position {
    quint32 virtualKeyCode;
    int evdev;
    const char* usLabel; // null: prints nothing
};

// Two keys sit differently on ISO boards: 10 is the key left of "1" there and 50 the one
// beside the left shift; by position that makes 50 the PC's grave key and 10 its 102nd key.
constexpr std::array positions{
    Position{0, KEY_A, "A"},
    Position{1, KEY_S, "S"},
    Position{2, KEY_D, "D"},
    Position{3, KEY_F, "F"},
    Position{4, KEY_H, "H"},
    Position{5, KEY_G, "G"},
    Position{6, KEY_Z, "Z"},
    Position{7, KEY_X, "X"},
    Position{8, KEY_C, "C"},
    Position{9, KEY_V, "V"},
    Position{10, KEY_102ND, "<"},
    Position{11, KEY_B, "B"},
    Position{12, KEY_Q, "Q"},
    Position{13, KEY_W, "W"},
    Position{14, KEY_E, "E"},
    Position{15, KEY_R, "R"},
    Position{16, KEY_Y, "Y"},
    Position{17, KEY_T, "T"},
    Position{18, KEY_1, "1"},
    Position{19, KEY_2, "2"},
    Position{20, KEY_3, "3"},
    Position{21, KEY_4, "4"},
    Position{22, KEY_6, "6"},
    Position{23, KEY_5, "5"},
    Position{24, KEY_EQUAL, "="},
    Position{25, KEY_9, "9"},
    Position{26, KEY_7, "7"},
    Position{27, KEY_MINUS, "-"},
    Position{28, KEY_8, "8"},
    Position{29, KEY_0, "0"},
    Position{30, KEY_RIGHTBRACE, "]"},
    Position{31, KEY_O, "O"},
    Position{32, KEY_U, "U"},
    Position{33, KEY_LEFTBRACE, "["},
    Position{34, KEY_I, "I"},
    Position{35, KEY_P, "P"},
    Position{36, KEY_ENTER, nullptr},
    Position{37, KEY_L, "L"},
    Position{38, KEY_J, "J"},
    Position{39, KEY_APOSTROPHE, "'"},
    Position{40, KEY_K, "K"},
    Position{41, KEY_SEMICOLON, ";"},
    Position{42, KEY_BACKSLASH, "\\"},
    Position{43, KEY_COMMA, ","},
    Position{44, KEY_SLASH, "/"},
    Position{45, KEY_N, "N"},
    Position{46, KEY_M, "M"},
    Position{47, KEY_DOT, "."},
    Position{48, KEY_TAB, nullptr},
    Position{49, KEY_SPACE, " "},
    Position{50, KEY_GRAVE, "`"},
    Position{51, KEY_BACKSPACE, nullptr},
    Position{53, KEY_ESC, nullptr},
    Position{64, KEY_F17, nullptr},
    Position{65, KEY_KPDOT, "."},
    Position{67, KEY_KPASTERISK, "*"},
    Position{69, KEY_KPPLUS, "+"},
    Position{71, KEY_NUMLOCK, nullptr},
    Position{72, KEY_VOLUMEUP, nullptr},
    Position{73, KEY_VOLUMEDOWN, nullptr},
    Position{74, KEY_MUTE, nullptr},
    Position{75, KEY_KPSLASH, "/"},
    Position{76, KEY_KPENTER, nullptr},
    Position{78, KEY_KPMINUS, "-"},
    Position{79, KEY_F18, nullptr},
    Position{80, KEY_F19, nullptr},
    Position{81, KEY_KPEQUAL, "="},
    Position{82, KEY_KP0, "0"},
    Position{83, KEY_KP1, "1"},
    Position{84, KEY_KP2, "2"},
    Position{85, KEY_KP3, "3"},
    Position{86, KEY_KP4, "4"},
    Position{87, KEY_KP5, "5"},
    Position{88, KEY_KP6, "6"},
    Position{89, KEY_KP7, "7"},
    Position{90, KEY_F20, nullptr},
    Position{91, KEY_KP8, "8"},
    Position{92, KEY_KP9, "9"},
    Position{96, KEY_F5, nullptr},
    Position{97, KEY_F6, nullptr},
    Position{98, KEY_F7, nullptr},
    Position{99, KEY_F3, nullptr},
    Position{100, KEY_F8, nullptr},
    Position{101, KEY_F9, nullptr},
    Position{103, KEY_F11, nullptr},
    Position{105, KEY_F13, nullptr},
    Position{106, KEY_F16, nullptr},
    Position{107, KEY_F14, nullptr},
    Position{109, KEY_F10, nullptr},
    Position{111, KEY_F12, nullptr},
    Position{113, KEY_F15, nullptr},
    Position{114, KEY_INSERT, nullptr},
    Position{115, KEY_HOME, nullptr},
    Position{116, KEY_PAGEUP, nullptr},
    Position{117, KEY_DELETE, nullptr},
    Position{118, KEY_F4, nullptr},
    Position{119, KEY_END, nullptr},
    Position{120, KEY_F2, nullptr},
    Position{121, KEY_PAGEDOWN, nullptr},
    Position{122, KEY_F1, nullptr},
    Position{123, KEY_LEFT, nullptr},
    Position{124, KEY_RIGHT, nullptr},
    Position{125, KEY_DOWN, nullptr},
    Position{126, KEY_UP, nullptr},
};

// X11 numbers keys from 8 up: key code = evdev code + 8.
constexpr int x11Offset = 8;

const Position* byVirtual(quint32 code)
{
    for (const auto& p : positions) {
        if (p.virtualKeyCode == code)
            return &p;
    }
    return nullptr;
}

} // namespace

std::optional<quint8> x11KeyCode(quint32 virtualKeyCode)
{
    const auto* p = byVirtual(virtualKeyCode);
    if (!p)
        return std::nullopt;
    return quint8(p->evdev + x11Offset);
}

std::optional<quint32> virtualKeyCode(quint32 x11KeyCode)
{
    for (const auto& p : positions) {
        if (quint32(p.evdev + x11Offset) == x11KeyCode)
            return p.virtualKeyCode;
    }
    return std::nullopt;
}

std::optional<QString> usLabel(quint32 virtualKeyCode)
{
    const auto* p = byVirtual(virtualKeyCode);
    if (!p || !p->usLabel)
        return std::nullopt;
    return QString::fromLatin1(p->usLabel);
}

} // namespace Platform::KeyPositions
