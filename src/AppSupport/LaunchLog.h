#pragma once

#include <QString>

// The "launch" log: each step of the launch sequence notes itself here, so that the order in
// which the app wires its services can be read back and checked.
namespace LaunchLog {
void record(const QString& call);
} // namespace LaunchLog
