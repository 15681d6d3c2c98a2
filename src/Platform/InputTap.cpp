#include "Platform/InputTap.h"

#include <QTextBoundaryFinder>

#include <algorithm>

#include <X11/keysym.h>

namespace Platform {

namespace {

// Takes the last character, as the user sees it, off `text`; false when there is none.
bool dropLast(QString& text)
{
    if (text.isEmpty())
        return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    text.truncate(std::max<qsizetype>(finder.toPreviousBoundary(), 0));
    return true;
}

int characterCount(const QString& text)
{
    int count = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// Text a key press can make again: not a dead key's, not an editing key's (Escape, Delete).
bool retypable(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    }
    return true;
}

} // namespace

std::optional<InputTap::Keys> InputTap::keysFor(const Replacement& replacement,
                                                const std::vector<Heard>& since)
{
    // The app holds the replaced characters (those the presses since left of them) and what the
    // presses since added; it should hold the replacement with the same presses applied.
    int kept = replacement.erase;
    QString added;
    QString wanted = replacement.text;
    for (const Heard& heard : since) {
        if (!heard.press.isKey || heard.typed.chord || heard.typed.composing)
            return std::nullopt;
        if (heard.press.key == KeyKind::modifier)
            continue;
        if (heard.press.key == KeyKind::backSpace) {
            if (!dropLast(wanted))
                return std::nullopt;
            if (!dropLast(added)) {
                if (kept == 0)
                    return std::nullopt;
                --kept;
            }
            continue;
        }
        if (!retypable(heard.typed.text))
            return std::nullopt;
        added += heard.typed.text;
        wanted += heard.typed.text;
    }
    return Keys{kept + characterCount(added), wanted};
}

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
