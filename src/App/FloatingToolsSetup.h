#pragma once

class AppModel;

// Registers every floating tool's content with its host. It lives here, above every tool,
// because it is the one place that knows them all.
namespace FloatingToolsSetup {
void configure(AppModel& model);
} // namespace FloatingToolsSetup
