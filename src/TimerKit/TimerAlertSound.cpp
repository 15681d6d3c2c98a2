#include "TimerKit/TimerAlertSound.h"

namespace TimerKit::TimerAlertSounds {

namespace {

struct Entry {
    TimerAlertSound sound;
    const char* raw;
};

constexpr std::array<Entry, 14> entries{{
    {TimerAlertSound::basso, "Basso"},
    {TimerAlertSound::blow, "Blow"},
    {TimerAlertSound::bottle, "Bottle"},
    {TimerAlertSound::frog, "Frog"},
    {TimerAlertSound::funk, "Funk"},
    {TimerAlertSound::glass, "Glass"},
    {TimerAlertSound::hero, "Hero"},
    {TimerAlertSound::morse, "Morse"},
    {TimerAlertSound::ping, "Ping"},
    {TimerAlertSound::pop, "Pop"},
    {TimerAlertSound::purr, "Purr"},
    {TimerAlertSound::sosumi, "Sosumi"},
    {TimerAlertSound::submarine, "Submarine"},
    {TimerAlertSound::tink, "Tink"},
}};

} // namespace

const std::array<TimerAlertSound, 14>& all()
{
    static const std::array<TimerAlertSound, 14> sounds = [] {
        std::array<TimerAlertSound, 14> result{};
        for (std::size_t i = 0; i < entries.size(); ++i)
            result[i] = entries[i].sound;
        return result;
    }();
    return sounds;
}

QString rawValue(TimerAlertSound sound)
{
    for (const Entry& entry : entries) {
        if (entry.sound == sound)
            return QString::fromLatin1(entry.raw);
    }
    return {};
}

std::optional<TimerAlertSound> fromRawValue(const QString& raw)
{
    for (const Entry& entry : entries) {
        if (raw == QLatin1String(entry.raw))
            return entry.sound;
    }
    return std::nullopt;
}

} // namespace TimerKit::TimerAlertSounds
