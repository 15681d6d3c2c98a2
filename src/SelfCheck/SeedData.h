#pragma once

// The sample data of "APP_SEED=1": fills a scratch store with made-up clips, snippets and
// settings, so pictures and demos show a lived-in app. Refused (one line, no change) unless
// APP_STORE is set. Never ends the process. Main thread.

#include "SelfCheck/SelfCheckContext.h"

#include <QByteArray>

namespace SeedData {

inline const QByteArray refusal = "APP_SEED refused: set APP_STORE to a directory in /tmp\n";

void insertIfRequested(const SelfCheckContext& context);
// A small animated GIF of more than one frame (the clipboard's GIF samples and checks).
QByteArray sampleAnimatedGIF();

} // namespace SeedData
