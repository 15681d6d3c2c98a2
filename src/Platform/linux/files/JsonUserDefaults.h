#pragma once

#include "FileKit/KeptWrite.h"
#include "Platform/UserDefaults.h"

#include <QHash>
#include <QJsonObject>
#include <QTimer>

#include <functional>
#include <map>

namespace Platform::linux_backend {

// One suite stored as a JSON object in `<folder>/<suite>.json`, written atomically a moment
// after each change (and at once on `synchronize`). A file that exists but cannot be read as
// a JSON object is never overwritten: it is moved aside to "<name>.unreadable" (the feature
// files' rule) and a new file is started, said once in the log; only when nothing can be moved
// (a folder stands there, say) does the suite keep its changes in memory. A write that fails (a
// full disk) keeps the changes and is tried again until it lands, said once.
class JsonUserDefaults final : public UserDefaults {
public:
    explicit JsonUserDefaults(QString path);
    ~JsonUserDefaults() override;

    std::optional<QJsonValue> value(const QString& key) const override;
    void setValue(const QString& key, const QJsonValue& value) override;
    void remove(const QString& key) override;
    QStringList keys() const override { return values_.keys(); }
    void synchronize() override;

    const QString& path() const { return path_; }
    bool isWritable() const { return writable_; }
    // True while changes are only in memory because their write failed (a full disk).
    bool hasUnsavedChanges() const override { return dirty_ && failing_; }
    static constexpr int writeDelayMilliseconds = 250;

private:
    void load();
    void scheduleWrite();

    QString path_;
    QJsonObject values_;
    bool writable_ = true;
    bool dirty_ = false;
    bool failing_ = false;
    // The write a moment after a change; a write that failed waits for its retry.
    std::unique_ptr<QTimer> timer_;
    FileKit::SaveRetry retry_{[this] { synchronize(); }};
};

class JsonUserDefaultsStore final : public UserDefaultsStore {
public:
    // `folder` is asked at first use, so an isolated run's scratch home is honoured.
    JsonUserDefaultsStore(std::function<QString()> folder, QString standardName);
    UserDefaults& standard() override { return suite(standardName_); }
    UserDefaults& suite(const QString& name) override;
    void removeSuite(const QString& name) override;
    void synchronize() override;

private:
    std::function<QString()> folder_;
    QString standardName_;
    std::map<QString, std::unique_ptr<JsonUserDefaults>> suites_;
};

} // namespace Platform::linux_backend
