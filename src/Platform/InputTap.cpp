#include "Platform/InputTap.h"

#include <X11/keysym.h>

namespace Platform {

InputTap::KeyKind InputTap::keyKind(uint32_t keysym)
{
    switch (keysym) {
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab:
        return KeyKind::tab;
    case XK_space:
    case XK_KP_Space:
        return KeyKind::space;
    case XK_BackSpace:
        return KeyKind::backSpace;
    case XK_Delete:
    case XK_KP_Delete:
        return KeyKind::deleteKey;
    case XK_Return:
        return KeyKind::returnKey;
    case XK_KP_Enter:
        return KeyKind::keypadEnter;
    case XK_Caps_Lock:
    case XK_Shift_Lock:
    case XK_Num_Lock:
    case XK_Mode_switch:
    case XK_ISO_Level3_Shift:
    case XK_ISO_Level5_Shift:
        return KeyKind::modifier;
    default:
        break;
    }
    if (keysym >= XK_Shift_L && keysym <= XK_Hyper_R)
        return KeyKind::modifier;
    return KeyKind::ordinary;
}

bool InputTap::buttonOf(int number, Button* button)
{
    if (number == 1)
        *button = Button::left;
    else if (number == 3)
        *button = Button::right;
    else if (number == 2 || number >= 8)
        *button = Button::other;
    else
        return false;
    return true;
}

} // namespace Platform
