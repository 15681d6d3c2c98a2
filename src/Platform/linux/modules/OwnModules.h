#pragma once

#include <QFunctionPointer>

namespace Platform::linux_backend {

// Tolvane's own modules: shared libraries the app opens the first time it needs what they
// hold, so the libraries under them (poppler for PDF pages, ...) stay out of every launch.
// They are looked for in the "lib/tolvane" of the install layout (Platform/InstallLayout.h).
namespace OwnModules {

// The function `symbol` of the module named `module` ("pdf" is "libtolvane-pdf.so"), opened
// at the first call and kept open; none when the module is missing or lacks it, logged once
// (category "modules"). Any thread may call it.
QFunctionPointer resolve(const char* module, const char* symbol);

} // namespace OwnModules

} // namespace Platform::linux_backend
