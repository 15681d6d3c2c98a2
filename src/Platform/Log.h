#pragma once

#include <QString>

namespace Platform {

// The app's log: one category per area under "com.tolvane.app.<category>". Messages are plain
// English; they never carry a secret.
class Log {
public:
    enum class Level { debug, info, warning, error };
    virtual ~Log() = default;
    virtual void write(Level level, const QString& category, const QString& message) = 0;

    void debug(const QString& category, const QString& message)
    {
        write(Level::debug, category, message);
    }
    void info(const QString& category, const QString& message)
    {
        write(Level::info, category, message);
    }
    void warning(const QString& category, const QString& message)
    {
        write(Level::warning, category, message);
    }
    void error(const QString& category, const QString& message)
    {
        write(Level::error, category, message);
    }
};

} // namespace Platform
