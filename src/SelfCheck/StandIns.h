#pragma once

// Stand-ins for the self-check and snapshot modes until they are built. Each keeps its
// refusal rules, so a check mode never runs against the user's real data.

#include <QObject>

// The UI self-check runner. Until its suites exist it runs the sandbox audit: every production
// path must be refused or absent.
namespace FloatingCalculatorSelfTest {
void run(QObject* model);
void runRepro(QObject* model);
void runTimerSpaces(QObject* model);
} // namespace FloatingCalculatorSelfTest

namespace SeedData {
void insertIfRequested(QObject* model);
} // namespace SeedData

namespace SelfTest {
int exitCode();
void runIfRequested(QObject* model);
} // namespace SelfTest

namespace ShelfLiveCheck {
void runIfRequested();
} // namespace ShelfLiveCheck

namespace Snapshot {
void runIfRequested(QObject* model);
} // namespace Snapshot
