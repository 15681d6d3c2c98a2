#pragma once

class AppModel;

// The services the tools' folders ask of the app (Floating/Panels/ToolServices.h), over the
// app's model: its models by type, its usage-hints choice, the menu-bar icons that follow a
// switch and the global shortcuts. The tool table puts them in place before it asks a tool's
// folder for anything.
namespace AppToolServices {
// Installs the app's services over `model`, unless they are in place over it already or a
// test installed services of its own.
void installFor(AppModel& model);
} // namespace AppToolServices
