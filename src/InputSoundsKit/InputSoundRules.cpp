#include "InputSoundsKit/InputSoundRules.h"

#include <atomic>

namespace InputSoundRules {

namespace {
// -1 none, 0 false, 1 true.
std::atomic<int> overrideState{-1};
} // namespace

QString word(Sound sound)
{
    switch (sound) {
    case Sound::key:
        return QStringLiteral("key");
    case Sound::wideKey:
        return QStringLiteral("wide");
    case Sound::returnKey:
        return QStringLiteral("return");
    case Sound::click:
        break;
    }
    return QStringLiteral("click");
}

std::optional<Sound> keyDown(int64_t keyCode, bool isRepeat, bool secureInput)
{
    if (secureInput || isRepeat)
        return std::nullopt;
    switch (keyCode) {
    case 48:
    case 49:
    case 51:
    case 117:
        return Sound::wideKey;
    case 36:
    case 76:
        return Sound::returnKey;
    default:
        return Sound::key;
    }
}

std::optional<bool> secureInputOverride()
{
    const int v = overrideState.load(std::memory_order_relaxed);
    if (v < 0)
        return std::nullopt;
    return v == 1;
}

void setSecureInputOverride(std::optional<bool> value)
{
    overrideState.store(value ? (*value ? 1 : 0) : -1, std::memory_order_relaxed);
}

bool secureInput(bool systemState)
{
    return secureInputOverride().value_or(systemState);
}

} // namespace InputSoundRules
