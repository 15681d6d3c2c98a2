#pragma once

#include "Floating/Panels/FloatingToolID.h"
#include "Platform/Geometry.h"

class QCheckBox;
class QString;
class QWidget;

// Whether a launcher tool (Desktop, KavoLaunch) closes once it has been used, and the rule
// that closes it after a drag out of it was accepted somewhere else. The switch is stored per
// tool under "<tool>.closeAfterUse" and is on unless a Boolean false is stored.
namespace CloseAfterUse {

// Read afresh from the standard user defaults on every call.
bool isOn(FloatingToolID tool);
// A drag that started in the tool ended at `point` (y-up screen space); `accepted` when the
// drop target took it. Closes the tool when the switch is on, the drag was accepted and the
// drop landed outside the tool's hit regions.
void dragEnded(FloatingToolID tool, bool accepted, Platform::ScreenPoint point);
// The tool's settings switch: shows the stored switch and stores what the user turns it to.
QCheckBox* settingsSwitch(FloatingToolID tool, const QString& text, const QString& help,
                          QWidget* parent);

} // namespace CloseAfterUse
