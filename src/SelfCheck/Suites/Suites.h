#pragma once

// The suites of the UI self-check runner that are built, one file each. They are reached only
// through the table in Suites.cpp, which names every suite and step the dispatcher knows.

#include "SelfCheck/SelfCheckContext.h"

namespace FloatingCalculatorSelfTest {
// Isolation gates first (the first that fails ends the process with 90), then the tools at
// work inside the isolation.
void sandboxChecks(const SelfCheckContext& context);
// The full run's own checks of the floating calculator, before the suites.
void calculatorBlock(const SelfCheckContext& context);
} // namespace FloatingCalculatorSelfTest
