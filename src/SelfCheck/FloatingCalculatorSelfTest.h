#pragma once

// The UI self-check runner's launch tasks ("--floating-selftest", "--floating-repro",
// "--floating-timer-spaces"). Prototype launches only, which the app delegate refuses unless
// the run is isolated. Main thread.

#include "SelfCheck/SelfCheckContext.h"

namespace FloatingCalculatorSelfTest {
void run(const SelfCheckContext& context);
void runRepro(const SelfCheckContext& context);
void runTimerSpaces(const SelfCheckContext& context);
} // namespace FloatingCalculatorSelfTest
