#include "Floating/Panels/CloseAfterUse.h"

#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "Platform/UserDefaults.h"

namespace CloseAfterUse {

bool isOn(FloatingToolID tool)
{
    const auto value = Platform::userDefaults().value(FloatingToolIDs::rawValue(tool) +
                                                      QStringLiteral(".closeAfterUse"));
    // Only a stored Boolean counts; anything else leaves the default, on.
    if (!value || !value->isBool())
        return true;
    return value->toBool();
}

void dragEnded(FloatingToolID tool, bool accepted, Platform::ScreenPoint point)
{
    if (!accepted || !isOn(tool))
        return;
    auto& host = FloatingTools::host(tool);
    FloatingPanel* panel = host.panel();
    if (!host.isVisible() || !panel || !panel->contentView())
        return;
    // Into the content's own top-left space, where the hit regions are.
    const QPointF global =
        Platform::ScreenSpace::toQt(point, Platform::screens().primaryQtGeometry());
    const QPointF local = panel->contentView()->mapFromGlobal(global);
    if (panel->regions().contains(local))
        return; // dropped back onto the tool itself
    host.close();
}

} // namespace CloseAfterUse
