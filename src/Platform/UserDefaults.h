#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Platform {

// Tells a window when a suite's changes start and stop waiting for a write (a full disk).
class UserDefaultsSaving : public QObject {
    Q_OBJECT
signals:
    void waitingChanged();
};

// One suite of user defaults: dotted keys holding a Bool, an integer, a double, a text or data,
// or nothing. The standard suite belongs to the running bundle identifier; named suites are
// separate files. Main thread only.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // The stored value as JSON (data is kept as {"$data": base64}); none when absent.
    virtual std::optional<QJsonValue> value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QJsonValue& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual QStringList keys() const = 0;
    // Writes pending changes now; also done on its own shortly after each change.
    virtual void synchronize() = 0;

    // True while changes are only in memory because their write failed (a full disk); they
    // are written as soon as a write succeeds. `saving()` tells when this turns.
    virtual bool hasUnsavedChanges() const { return false; }
    UserDefaultsSaving& saving() { return saving_; }

    bool contains(const QString& key) const { return value(key).has_value(); }

    void setBool(const QString& key, bool v) { setValue(key, v); }
    void setInteger(const QString& key, qint64 v) { setValue(key, static_cast<double>(v)); }
    void setDouble(const QString& key, double v) { setValue(key, v); }
    void setString(const QString& key, const QString& v) { setValue(key, v); }
    void setData(const QString& key, const QByteArray& v);

    // Typed reads: none when absent or of another type that does not convert.
    std::optional<bool> optionalBool(const QString& key) const;
    std::optional<qint64> optionalInteger(const QString& key) const;
    std::optional<double> optionalDouble(const QString& key) const;
    std::optional<QString> string(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;

    // Reads with the usual fall-backs: false, 0 and 0.0 when absent.
    bool boolValue(const QString& key) const { return optionalBool(key).value_or(false); }
    qint64 integer(const QString& key) const { return optionalInteger(key).value_or(0); }
    double doubleValue(const QString& key) const { return optionalDouble(key).value_or(0.0); }

private:
    UserDefaultsSaving saving_;
};

// Hands out the standard suite and named suites; owns them for the life of the process.
class UserDefaultsStore {
public:
    virtual ~UserDefaultsStore() = default;
    virtual UserDefaults& standard() = 0;
    virtual UserDefaults& suite(const QString& name) = 0;
    // Drops a named suite with everything it holds, its file included; a reference to it that
    // was handed out before is not valid afterwards. The standard suite cannot be removed.
    virtual void removeSuite(const QString& name) = 0;
    // Writes the pending changes of every suite now: the process is about to end without
    // destroying the store.
    virtual void synchronize() = 0;
};

// The standard suite of the installed store.
UserDefaults& userDefaults();

} // namespace Platform
