#pragma once

#include "Floating/Panels/FloatingTools.h"

class AppModel;

// Registers every floating tool's content with its host, as the tool table (`ToolTable.h`)
// gives it from the parts each tool's folder hands in (`<Tool>Tool.cpp`), so that a tool's views
// reach their models in one place.
namespace FloatingToolsSetup {
// Installs the settings opener, then every tool's wiring, in table order.
void configure(AppModel& model);
// How every floating tool (and the app menu) opens the settings window at a page: through the
// settings bridge, beside the frame it is given.
void installSettingsOpener();

// What a tool shows until its own views exist: a plate with its name.
FloatingTools::Wiring placeholder(FloatingToolID tool);
} // namespace FloatingToolsSetup
