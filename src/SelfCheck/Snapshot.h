#pragma once

// The screenshot mode ("APP_SNAPSHOT" names the output folder): pictures every page of the
// interface as PNG files. Refused (status 1) unless APP_STORE is set. Main thread.

#include "SelfCheck/SelfCheckContext.h"

#include <QByteArray>

namespace Snapshot {
inline const QByteArray refusal = "SNAPSHOT refused: set APP_STORE to a directory in /tmp\n";
void runIfRequested(const SelfCheckContext& context);
} // namespace Snapshot
