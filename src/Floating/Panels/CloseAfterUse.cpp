#include "Floating/Panels/CloseAfterUse.h"

#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "Platform/UserDefaults.h"

#include <QCheckBox>

namespace CloseAfterUse {

namespace {

QString key(FloatingToolID tool)
{
    return FloatingToolIDs::rawValue(tool) + QStringLiteral(".closeAfterUse");
}

} // namespace

bool isOn(FloatingToolID tool)
{
    const auto value = Platform::userDefaults().value(key(tool));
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

QCheckBox* settingsSwitch(FloatingToolID tool, const QString& text, const QString& help,
                          QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setToolTip(help);
    box->setChecked(isOn(tool));
    QObject::connect(box, &QCheckBox::toggled, box, [tool](bool on) {
        if (on != isOn(tool))
            Platform::userDefaults().setValue(key(tool), on);
    });
    return box;
}

} // namespace CloseAfterUse
