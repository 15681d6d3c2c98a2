#include "Navigation/KeyCombo.h"

#include "Platform/HotKeys.h"
#include "Platform/KeyPositions.h"
#include "Platform/Platform.h"

#include <QHashFunctions>
#include <QKeyEvent>

#include <cmath>

namespace Mod = Platform::HotKeyModifier;

namespace {

struct Named {
    quint32 code;
    const char* name;
};

constexpr Named fixedNames[] = {
    {36, "↩"},  {48, "⇥"},  {49, "Space"}, {51, "⌫"},  {53, "⎋"},
    {123, "←"}, {124, "→"}, {125, "↓"},    {126, "↑"},
};

constexpr Named functionKeys[] = {
    {122, "F1"},  {120, "F2"},  {99, "F3"},   {118, "F4"},  {96, "F5"},
    {97, "F6"},   {98, "F7"},   {100, "F8"},  {101, "F9"},  {109, "F10"},
    {103, "F11"}, {111, "F12"}, {105, "F13"}, {107, "F14"}, {113, "F15"},
    {106, "F16"}, {64, "F17"},  {79, "F18"},  {80, "F19"},  {90, "F20"},
};

std::optional<quint32> wholeU32(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!(d >= 0) || d > 4294967295.0 || std::floor(d) != d)
        return std::nullopt;
    return quint32(d);
}

} // namespace

std::optional<KeyCombo> KeyCombo::fromEvent(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return std::nullopt;
    const auto position = Platform::KeyPositions::virtualKeyCode(event.nativeScanCode());
    if (!position)
        return std::nullopt;
    const Qt::KeyboardModifiers held = event.modifiers();
    quint32 modifiers = 0;
    if (held & Qt::MetaModifier)
        modifiers |= Mod::command;
    if (held & Qt::AltModifier)
        modifiers |= Mod::option;
    if (held & Qt::ControlModifier)
        modifiers |= Mod::control;
    if (held & Qt::ShiftModifier)
        modifiers |= Mod::shift;
    return KeyCombo{*position, modifiers};
}

QString KeyCombo::keyName(quint32 keyCode)
{
    for (const auto& n : fixedNames) {
        if (n.code == keyCode)
            return QString::fromUtf8(n.name);
    }
    for (const auto& n : functionKeys) {
        if (n.code == keyCode)
            return QString::fromLatin1(n.name);
    }
    if (keyCode <= 0xFFFF && Platform::installed().hotKeys) {
        if (auto name = Platform::hotKeys().layoutKeyName(keyCode); name && !name->isEmpty())
            return *name;
    }
    return QStringLiteral("#") + QString::number(keyCode);
}

QString KeyCombo::display() const
{
    QString text;
    if (modifiers & Mod::control)
        text += u'⌃';
    if (modifiers & Mod::option)
        text += u'⌥';
    if (modifiers & Mod::shift)
        text += u'⇧';
    if (modifiers & Mod::command)
        text += u'⌘';
    return text + keyName(keyCode);
}

QString KeyCombo::spoken() const
{
    QStringList words;
    if (modifiers & Mod::control)
        words << QStringLiteral("Control");
    if (modifiers & Mod::option)
        words << QStringLiteral("Option");
    if (modifiers & Mod::shift)
        words << QStringLiteral("Shift");
    if (modifiers & Mod::command)
        words << QStringLiteral("Command");
    const QString name = keyName(keyCode);
    words << (name.size() == 1 ? name.toUpper() : name);
    return words.join(u' ');
}

QString KeyCombo::linuxText() const
{
    QStringList parts;
    if (modifiers & Mod::command)
        parts << QStringLiteral("Super");
    if (modifiers & Mod::control)
        parts << QStringLiteral("Ctrl");
    if (modifiers & Mod::option)
        parts << QStringLiteral("Alt");
    if (modifiers & Mod::shift)
        parts << QStringLiteral("Shift");
    parts << keyName(keyCode);
    return parts.join(u'+');
}

QJsonObject KeyCombo::toJson() const
{
    return QJsonObject{{QStringLiteral("keyCode"), double(keyCode)},
                       {QStringLiteral("modifiers"), double(modifiers)}};
}

std::optional<KeyCombo> KeyCombo::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto keyCode = wholeU32(object.value(QStringLiteral("keyCode")));
    const auto modifiers = wholeU32(object.value(QStringLiteral("modifiers")));
    if (!keyCode || !modifiers)
        return std::nullopt;
    return KeyCombo{*keyCode, *modifiers};
}

size_t qHash(const KeyCombo& combo, size_t seed)
{
    return qHashMulti(seed, combo.keyCode, combo.modifiers);
}
