#include "Files/StandIns.h"

FloatingDesktopState& FloatingDesktopState::shared()
{
    static FloatingDesktopState state;
    return state;
}

FloatingDesktopState::FloatingDesktopState() : ToolSwitch(QStringLiteral("desktop.enabled")) {}

void FloatingDesktopState::select(const std::optional<QString>& category)
{
    selected_ = (!category || category == selected_) ? std::nullopt : category;
    StandIn::record(QStringLiteral("FloatingDesktopState.select(") +
                    category.value_or(QStringLiteral("nil")) + u')');
    emit changed();
}
