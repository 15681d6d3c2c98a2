#pragma once

#include "Platform/linux/xdg/ToolkitThemes.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What the font library reads on the app's behalf as the toolkit starts: its configuration
// files, the user's among them, and every file of every font folder they name. It opens each
// by path and waits on a named pipe or a device for good, on the main thread, before the first
// window shows. The guard below follows the configuration as the library would, looking at each
// file before it is read, and where something would block it hands the library a configuration
// of its own: the same one, with the bad file or folder left out.
namespace Platform::linux_backend::ToolkitFonts {

// Where the library's configuration names resolve.
struct Places {
    QString home;
    QString dataHome;     // "xdg" font folders
    QString configHome;   // "xdg" configuration files
    QString cacheHome;    // "xdg" cache folders
    QString configFolder; // where a relative name is looked for ("/etc/fonts")
};

// The library's configuration from `rootFile` with every include read in place, and what of it
// was left out. Each file and folder is read once, as the library reads it (a second include of
// one is passed over, which ends a circle), within bounds in depth, in files and in bytes: what
// lies past a bound is left out as well. `config` is empty when nothing had to be: the library
// may read its own then.
struct Guarded {
    QByteArray config;
    QList<ToolkitThemes::Refusal> refused;
};

// With a memory, the font folders it has as they are now are not listed again.
Guarded guardedConfig(const QString& rootFile, const Places& places,
                      ToolkitThemes::FolderMemory* memory = nullptr);

// Call before the application object exists, on the main thread: when the library would block
// on a file, a configuration without it becomes the library's current one (in memory, nothing
// is written, no other program's environment changes), and it is said once in the log.
void guardFonts();

} // namespace Platform::linux_backend::ToolkitFonts
