#include "Platform/linux/OwnModules.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <map>
#include <memory>
#include <string>

namespace Platform::linux_backend::OwnModules {

// In a generated file of its own, so the other sources compile alike in any checkout.
const char* buildModulesDirectory();

namespace {

QMutex lock;

QString modulePath(const char* module)
{
    const QString file =
        QStringLiteral("libtolvane-") + QString::fromLatin1(module) + QStringLiteral(".so");
    if (QCoreApplication::instance()) {
        const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/../lib/tolvane/") + file);
        if (QFileInfo(installed).isFile())
            return installed;
    }
    return QString::fromUtf8(buildModulesDirectory()) + u'/' + file;
}

} // namespace

QFunctionPointer resolve(const char* module, const char* symbol)
{
    static std::map<std::string, std::unique_ptr<QLibrary>> opened;
    static std::map<std::string, bool> reported;
    const QMutexLocker locked(&lock);
    auto& library = opened[module];
    if (!library) {
        library = std::make_unique<QLibrary>(modulePath(module));
        library->load();
    }
    if (QFunctionPointer function = library->resolve(symbol))
        return function;
    const std::string key = std::string(module) + '/' + symbol;
    if (!reported[key]) {
        reported[key] = true;
        const QString why = library->errorString();
        // Logged off the main thread too: the log is only written, never waited on.
        log().error(
            QStringLiteral("modules"),
            QStringLiteral("module %1 not usable: %2").arg(QString::fromLatin1(module), why));
    }
    return nullptr;
}

} // namespace Platform::linux_backend::OwnModules
