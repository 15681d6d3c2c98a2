#include "TimerKit/TimerPreset.h"

namespace TimerKit::TimerPresets {

namespace {

struct Entry {
    TimerPreset preset;
    const char* raw;
    const char* title;
    double duration;
};

constexpr std::array<Entry, 4> entries{{
    {TimerPreset::pomodoro, "pomodoro", "Pomodoro (25m)", 1500},
    {TimerPreset::shortBreak, "shortBreak", "Short Break (5m)", 300},
    {TimerPreset::longSession, "longSession", "Long Session (50m)", 3000},
    {TimerPreset::longBreak, "longBreak", "Long Break (10m)", 600},
}};

const Entry& entry(TimerPreset preset)
{
    for (const Entry& e : entries) {
        if (e.preset == preset)
            return e;
    }
    return entries.front();
}

} // namespace

const std::array<TimerPreset, 4>& all()
{
    static const std::array<TimerPreset, 4> presets{TimerPreset::pomodoro, TimerPreset::shortBreak,
                                                    TimerPreset::longSession,
                                                    TimerPreset::longBreak};
    return presets;
}

QString rawValue(TimerPreset preset)
{
    return QString::fromLatin1(entry(preset).raw);
}

QString title(TimerPreset preset)
{
    return QString::fromLatin1(entry(preset).title);
}

double duration(TimerPreset preset)
{
    return entry(preset).duration;
}

std::optional<TimerPreset> fromRawValue(const QString& raw)
{
    for (const Entry& e : entries) {
        if (raw == QLatin1String(e.raw))
            return e.preset;
    }
    return std::nullopt;
}

} // namespace TimerKit::TimerPresets
