#pragma once

#include "Platform/Log.h"

#include <QLoggingCategory>

#include <map>
#include <memory>
#include <mutex>

namespace Platform::linux_backend {

// Qt logging categories named "com.tolvane.app.<category>"; debug lines are off unless
// QT_LOGGING_RULES turns them on.
class QtLog final : public Log {
public:
    void write(Level level, const QString& category, const QString& message) override;

private:
    const QLoggingCategory& categoryFor(const QString& name);
    std::mutex mutex_;
    std::map<QString, std::pair<QByteArray, std::unique_ptr<QLoggingCategory>>> categories_;
};

} // namespace Platform::linux_backend
