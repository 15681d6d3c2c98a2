#pragma once

#include <QString>

namespace Platform::linux_backend {

// Where the sound output tells why it plays nothing (the log's category "audio"). The sound
// module, which cannot reach the app's log itself, is handed the app's own at its creation.
void reportAudio(const QString& why);

} // namespace Platform::linux_backend
