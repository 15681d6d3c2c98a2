#include "Clipboard/HotkeyChoice.h"

namespace HotkeyChoices {

namespace {

struct Row {
    HotkeyChoice choice;
    const char* raw;
    quint32 keyCode;
    quint32 modifiers;
    const char* display;
};

const Row rows[] = {
    {HotkeyChoice::commandShiftV, "commandShiftV", 9, 0x300, "⌘⇧V"},
    {HotkeyChoice::optionCommandV, "optionCommandV", 9, 0x900, "⌥⌘V"},
    {HotkeyChoice::optionCommandC, "optionCommandC", 8, 0x900, "⌥⌘C"},
    {HotkeyChoice::optionSpace, "optionSpace", 49, 0x800, "⌥Space"},
};

const Row& row(HotkeyChoice choice)
{
    for (const auto& r : rows) {
        if (r.choice == choice)
            return r;
    }
    return rows[0];
}

} // namespace

QString rawValue(HotkeyChoice choice)
{
    return QString::fromLatin1(row(choice).raw);
}

HotkeyChoice fromStored(const std::optional<QString>& raw)
{
    for (const auto& r : rows) {
        if (raw && *raw == QLatin1String(r.raw))
            return r.choice;
    }
    return HotkeyChoice::commandShiftV;
}

quint32 keyCode(HotkeyChoice choice)
{
    return row(choice).keyCode;
}

quint32 modifiers(HotkeyChoice choice)
{
    return row(choice).modifiers;
}

QString display(HotkeyChoice choice)
{
    return QString::fromUtf8(row(choice).display);
}

} // namespace HotkeyChoices
