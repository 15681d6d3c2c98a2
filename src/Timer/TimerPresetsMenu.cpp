#include "Timer/TimerPresetsMenu.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Symbols.h"
#include "Timer/TimerMenuEntry.h"
#include "Timer/TimerModel.h"
#include "Timer/TimerSounds.h"
#include "TimerKit/TimerDisplay.h"
#include "TimerKit/TimerPreset.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

using TimerKit::UserTimerPreset;
namespace Sounds = TimerKit::TimerAlertSounds;

QString TimerPresetsMenu::userPresetTitle(const UserTimerPreset& preset)
{
    QString title =
        preset.name + QStringLiteral(" (") + TimerKit::TimerDisplay::text(preset.duration);
    if (preset.alertSound)
        title += QStringLiteral(", ") + Sounds::displayName(*preset.alertSound);
    return title + QLatin1Char(')');
}

QList<TimerMenuEntry> TimerPresetsMenu::entries(FloatingTimerState& state, const TimerModel& model)
{
    // A preset chosen under a shown session opens the setup with it; with none the setup shows
    // anyway.
    const auto afterApply = [&state, &model] {
        state.setSetupExpanded(state.focused(model).has_value());
    };
    QList<TimerMenuEntry> entries{TimerMenuEntry::section(QStringLiteral("Built-in"))};
    for (const TimerKit::TimerPreset preset : TimerKit::TimerPresets::all()) {
        entries.append(TimerMenuEntry::item(
            TimerKit::TimerPresets::title(preset), [&state, preset, afterApply] {
                state.applyPreset(TimerKit::TimerPresets::title(preset),
                                  TimerKit::TimerPresets::duration(preset), std::nullopt);
                afterApply();
            }));
    }
    if (!state.userPresets().isEmpty()) {
        entries.append(TimerMenuEntry::section(
            state.presetsWaiting() ? QStringLiteral("My Presets (waiting to be saved)")
                                   : QStringLiteral("My Presets")));
        TimerMenuEntry remove;
        remove.kind = TimerMenuEntry::Kind::submenu;
        remove.title = QStringLiteral("Delete Preset");
        for (const UserTimerPreset& preset : state.userPresets()) {
            entries.append(
                TimerMenuEntry::item(userPresetTitle(preset), [&state, preset, afterApply] {
                    state.applyPreset(preset.name, preset.duration, preset.alertSound);
                    afterApply();
                }));
            TimerMenuEntry entry =
                TimerMenuEntry::item(preset.name, [&state, preset] { state.deletePreset(preset); });
            entry.destructive = true;
            remove.children.append(entry);
        }
        entries.append(remove);
    }
    entries.append(TimerMenuEntry::divider());
    entries.append(TimerMenuEntry::item(QStringLiteral("Save Timer As…"),
                                        [&state] { state.setSavingPreset(true); }));
    return entries;
}
