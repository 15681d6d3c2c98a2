#include "Platform/linux/modules/OwnModules.h"

#include "Platform/InstallLayout.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <map>
#include <memory>
#include <string>

namespace Platform::linux_backend::OwnModules {

namespace {

QMutex lock;

QString moduleFileName(const char* module)
{
    return QStringLiteral("libtolvane-") + QString::fromLatin1(module) + QStringLiteral(".so");
}

} // namespace

QFunctionPointer resolve(const char* module, const char* symbol)
{
    static std::map<std::string, std::unique_ptr<QLibrary>> opened;
    static std::map<std::string, bool> reported;
    const QMutexLocker locked(&lock);
    auto& library = opened[module];
    QString why;
    if (!library) {
        // Only a file of the layout is opened: a bare name would let the loader take a
        // like-named library from anywhere on its search path.
        if (const auto path = InstallLayout::moduleFile(moduleFileName(module))) {
            library = std::make_unique<QLibrary>(*path);
            library->load();
        }
    }
    if (library) {
        if (QFunctionPointer function = library->resolve(symbol))
            return function;
        why = library->errorString();
    } else {
        why = QStringLiteral("%1 is in none of %2")
                  .arg(moduleFileName(module),
                       InstallLayout::moduleCandidates(InstallLayout::executableDirectory(),
                                                       InstallLayout::processDataDirectories(),
                                                       QString())
                           .join(QStringLiteral(", ")));
    }
    const std::string key = std::string(module) + '/' + symbol;
    if (!reported[key]) {
        reported[key] = true;
        // Logged off the main thread too: the log is only written, never waited on.
        log().error(
            QStringLiteral("modules"),
            QStringLiteral("module %1 not usable: %2").arg(QString::fromLatin1(module), why));
    }
    return nullptr;
}

} // namespace Platform::linux_backend::OwnModules
