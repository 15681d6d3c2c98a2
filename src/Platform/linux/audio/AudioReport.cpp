#include "Platform/linux/audio/AudioReport.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

namespace Platform::linux_backend {

void reportAudio(const QString& why)
{
    log().info(QStringLiteral("audio"), why);
}

} // namespace Platform::linux_backend
