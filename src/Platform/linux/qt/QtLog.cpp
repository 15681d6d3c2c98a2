#include "Platform/linux/qt/QtLog.h"

namespace Platform::linux_backend {

const QLoggingCategory& QtLog::categoryFor(const QString& name)
{
    std::lock_guard lock(mutex_);
    auto it = categories_.find(name);
    if (it == categories_.end()) {
        auto full = QByteArrayLiteral("com.tolvane.app.") + name.toUtf8();
        auto& entry = categories_[name];
        entry.first = full;
        // The category keeps a pointer to the name, so the name lives beside it.
        entry.second = std::make_unique<QLoggingCategory>(entry.first.constData(), QtInfoMsg);
        it = categories_.find(name);
    }
    return *it->second.second;
}

void QtLog::write(Level level, const QString& category, const QString& message)
{
    const auto& c = categoryFor(category);
    switch (level) {
    case Level::debug:
        qCDebug(c).noquote() << message;
        break;
    case Level::info:
        qCInfo(c).noquote() << message;
        break;
    case Level::warning:
        qCWarning(c).noquote() << message;
        break;
    case Level::error:
        qCCritical(c).noquote() << message;
        break;
    }
}

} // namespace Platform::linux_backend
