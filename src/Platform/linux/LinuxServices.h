#pragma once

#include "Platform/Platform.h"

#include <QString>
#include <QStringList>

namespace Platform::linux_backend {

// The Linux backends of every service, for an executable with the given built-in identifier.
// Needs no QCoreApplication; the GUI backends (screens, application) look it up when used.
Services services(const QString& bundleIdentifier, const QStringList& arguments);

} // namespace Platform::linux_backend
