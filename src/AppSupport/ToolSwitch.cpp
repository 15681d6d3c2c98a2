#include "AppSupport/ToolSwitch.h"

#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"

ToolSwitch::ToolSwitch(const QString& key)
    : enabled_(Platform::userDefaults().optionalBool(key).value_or(true)), key_(key)
{}

void ToolSwitch::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Platform::userDefaults().setBool(key_, enabled);
    const auto observers = observers_;
    for (const auto& observer : observers)
        observer();
}
