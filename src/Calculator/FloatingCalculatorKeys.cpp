#include "Calculator/FloatingCalculatorKeys.h"

#include "Calculator/CalculatorModel.h"
#include "Platform/Pasteboard.h"

using Kind = CalculatorButton::Kind;

namespace {

// Keysyms of the numeric keypad, which make the same characters as the main keyboard.
std::optional<QChar> keypadCharacter(quint32 keysym)
{
    if (keysym >= 0xffb0 && keysym <= 0xffb9)
        return QChar(u'0' + static_cast<char16_t>(keysym - 0xffb0));
    switch (keysym) {
    case 0xffaa:
        return QChar(u'*');
    case 0xffab:
        return QChar(u'+');
    case 0xffac:
        return QChar(u',');
    case 0xffad:
        return QChar(u'-');
    case 0xffae:
        return QChar(u'.');
    case 0xffaf:
        return QChar(u'/');
    case 0xffbd:
        return QChar(u'=');
    default:
        return std::nullopt;
    }
}

} // namespace

namespace FloatingCalculatorKeys {

std::optional<CalculatorButton> keyButton(const QKeyEvent& event, const CalculatorModel& calculator,
                                          bool commaIsDecimal)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return CalculatorButton(Kind::equals);
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return CalculatorButton(Kind::backspace);
    case Qt::Key_Escape:
        return FloatingCalculatorKeys::clearPress(calculator);
    default:
        break;
    }
    const auto character = FloatingCalculatorKeys::character(event);
    if (!character)
        return std::nullopt;
    const char16_t c = character->unicode();
    if (c >= u'0' && c <= u'9')
        return CalculatorButton::digit(c - u'0');
    if (c == u',' && !commaIsDecimal)
        return std::nullopt;
    switch (c) {
    case u'.':
    case u',':
        return CalculatorButton(Kind::decimal);
    case u'+':
        return CalculatorButton(Kind::add);
    case u'-':
        return CalculatorButton(Kind::subtract);
    case u'*':
    case u'x':
    case u'X':
        return CalculatorButton(Kind::multiply);
    case u'/':
        return CalculatorButton(Kind::divide);
    case u'%':
        return CalculatorButton(Kind::percent);
    case u'=':
        return CalculatorButton(Kind::equals);
    case u'(':
        return CalculatorButton(Kind::openParenthesis);
    case u')':
        return CalculatorButton(Kind::closeParenthesis);
    case u'c':
    case u'C':
        return FloatingCalculatorKeys::clearPress(calculator);
    default:
        return std::nullopt;
    }
}

std::optional<QChar> character(const QKeyEvent& event)
{
    const quint32 keysym = event.nativeVirtualKey();
    if (keysym != 0) {
        if (const auto keypad = keypadCharacter(keysym))
            return keypad;
        // Latin-1 keysyms are their own code points; others make no character we read.
        if (keysym >= 0x20 && keysym <= 0xff)
            return QChar(static_cast<char16_t>(keysym));
        if ((keysym & 0xff000000) == 0x01000000)
            return QChar(static_cast<char16_t>(keysym & 0xffff));
        return std::nullopt;
    }
    // No keysym (an event made in-process): the text, unless Ctrl turned it into a control
    // character, else the key code.
    const QString text = event.text();
    if (!text.isEmpty() && text.front().isPrint())
        return text.front();
    const int key = event.key();
    if (key >= 0x20 && key <= 0xff) {
        QChar c(static_cast<char16_t>(key));
        return (event.modifiers() & Qt::ShiftModifier) ? c : c.toLower();
    }
    return std::nullopt;
}

CalculatorButton clearPress(const CalculatorModel& calculator)
{
    return calculator.engine().canClearEntry() ? CalculatorButton(Kind::clearEntry)
                                               : CalculatorButton(Kind::allClear);
}

void pressClear(CalculatorModel& calculator)
{
    calculator.press(clearPress(calculator));
}

bool handle(const QKeyEvent& event, CalculatorModel& calculator)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (!(modifiers & Qt::ControlModifier)) {
        const auto pressed = keyButton(event, calculator, true);
        if (!pressed)
            return false;
        calculator.press(*pressed);
        return true;
    }
    const auto typed = character(event);
    if (!typed)
        return false;
    const QChar c = typed->toLower();
    if (c == u'c') {
        QString display = calculator.engine().display();
        if (calculator.decimalSeparator() == DecimalSeparator::comma)
            display.replace(QLatin1Char('.'), QLatin1Char(','));
        Platform::PlainPasteboard::copy(display);
        return true;
    }
    if (c == u't') {
        calculator.setShowsFloatingTape(!calculator.showsFloatingTape());
        return true;
    }
    if (c == u'v') {
        if (modifiers & (Qt::ShiftModifier | Qt::AltModifier))
            return false;
        calculator.paste();
        return true;
    }
    return false;
}

} // namespace FloatingCalculatorKeys
