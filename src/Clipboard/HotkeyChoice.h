#pragma once

// The four combinations the clipboard panel's own hot key can use, stored under "hotkey.choice"
// by raw value. Codes are the stored virtual key codes, masks the stored modifier masks; the
// platform grabs Command as Super and Option as Alt.

#include <QList>
#include <QString>

#include <optional>

enum class HotkeyChoice { commandShiftV, optionCommandV, optionCommandC, optionSpace };

namespace HotkeyChoices {
inline const QList<HotkeyChoice> allCases{HotkeyChoice::commandShiftV, HotkeyChoice::optionCommandV,
                                          HotkeyChoice::optionCommandC, HotkeyChoice::optionSpace};
QString rawValue(HotkeyChoice choice);
// Any other text, or none, is the default Command-Shift-V.
HotkeyChoice fromStored(const std::optional<QString>& raw);
quint32 keyCode(HotkeyChoice choice);
quint32 modifiers(HotkeyChoice choice);
// How the settings pane shows it ("⌘⇧V").
QString display(HotkeyChoice choice);
} // namespace HotkeyChoices
