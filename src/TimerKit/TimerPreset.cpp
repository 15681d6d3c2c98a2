#include "TimerKit/TimerPreset.h"

#include "TimerKit/TimerSession.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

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

QString durationTitle(double seconds)
{
    const auto whole =
        static_cast<qint64>(std::llround(std::max(0.0, TimerSession::safeValue(seconds))));
    QStringList parts;
    if (const qint64 hours = whole / 3600)
        parts << QString::number(hours) + QLatin1Char('h');
    if (const qint64 minutes = whole % 3600 / 60)
        parts << QString::number(minutes) + QLatin1Char('m');
    if (const qint64 rest = whole % 60; rest || parts.isEmpty())
        parts << QString::number(rest) + QLatin1Char('s');
    return QStringLiteral("Timer (") + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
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
