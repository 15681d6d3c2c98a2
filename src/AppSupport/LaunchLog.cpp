#include "AppSupport/LaunchLog.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

namespace LaunchLog {
void record(const QString& call)
{
    Platform::log().debug(QStringLiteral("launch"), call);
}
} // namespace LaunchLog
