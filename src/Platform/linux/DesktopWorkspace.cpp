#include "Platform/linux/DesktopWorkspace.h"

#include <QDesktopServices>

namespace Platform::linux_backend {

bool DesktopWorkspace::open(const QUrl& url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace Platform::linux_backend
