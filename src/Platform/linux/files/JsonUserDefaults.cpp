#include "Platform/linux/files/JsonUserDefaults.h"

#include "FileKit/AtomicFile.h"
#include "FileKit/MoveAside.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <utility>

namespace Platform::linux_backend {

namespace {

void report(const QString& message)
{
    if (installed().log)
        log().warning(QStringLiteral("defaults"), message);
}

bool validSuiteName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(QChar(0)) && name != u"." &&
           name != u"..";
}

} // namespace

JsonUserDefaults::JsonUserDefaults(QString path) : path_(std::move(path))
{
    load();
}

JsonUserDefaults::~JsonUserDefaults()
{
    synchronize();
}

void JsonUserDefaults::load()
{
    const RegularFile::Result file = RegularFile::read(path_);
    if (file.status == RegularFile::Status::missing)
        return;
    QString why = file.error;
    if (file.status == RegularFile::Status::loaded) {
        QJsonParseError error{};
        const auto doc = QJsonDocument::fromJson(file.bytes, &error);
        if (error.error == QJsonParseError::NoError && doc.isObject()) {
            values_ = doc.object();
            return;
        }
        why = QStringLiteral("not a JSON object");
    }
    // A file (or a link) that does not read goes aside, as the feature files do, so that the
    // settings are saved again and the old bytes stay for whoever wants them. A folder, a pipe
    // or a device standing there is no file of ours to move: the run keeps its changes in memory.
    const QFileInfo info(path_);
    const QString aside = info.isSymLink() || info.isFile() ? FileKit::moveAside(path_) : QString();
    if (aside.isEmpty()) {
        writable_ = false;
        report(QStringLiteral("cannot read %1 (%2); it is left where it is and changes stay in "
                              "memory")
                   .arg(path_, why));
        return;
    }
    report(QStringLiteral("cannot read %1 (%2); moved it aside to %3 and started a new one")
               .arg(path_, why, aside));
    dirty_ = true;
    synchronize();
}

std::optional<QJsonValue> JsonUserDefaults::value(const QString& key) const
{
    const auto it = values_.constFind(key);
    if (it == values_.constEnd())
        return std::nullopt;
    return *it;
}

void JsonUserDefaults::setValue(const QString& key, const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull()) {
        remove(key);
        return;
    }
    values_.insert(key, value);
    scheduleWrite();
}

void JsonUserDefaults::remove(const QString& key)
{
    if (!values_.contains(key))
        return;
    values_.remove(key);
    scheduleWrite();
}

void JsonUserDefaults::scheduleWrite()
{
    dirty_ = true;
    if (!QCoreApplication::instance()) {
        synchronize();
        return;
    }
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { synchronize(); });
    }
    // While a failed write waits, the change goes with its retry.
    if (!timer_->isActive() && !retry_.isSet())
        timer_->start(writeDelayMilliseconds);
}

void JsonUserDefaults::synchronize()
{
    if (!dirty_ || !writable_)
        return;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    const QByteArray bytes = QJsonDocument(values_).toJson(QJsonDocument::Indented);
    FileKit::WriteResult written = FileKit::replace(path_, bytes);
    if (written.status == FileKit::WriteStatus::link) {
        // A link that read well at the start is not written through: it goes aside as the
        // link, and a file of our own takes its place.
        const QString aside = FileKit::moveAside(path_);
        if (!aside.isEmpty()) {
            report(QStringLiteral("%1 is a link; moved it aside to %2").arg(path_, aside));
            written = FileKit::replace(path_, bytes);
        }
    }
    if (!written.isWritten()) {
        // Said once for a run of failures; the changes stay in memory and are written again
        // on the stores' retry, with the next change and at quit, so a disk that has room
        // again gets them within seconds.
        if (!std::exchange(failing_, true)) {
            report(QStringLiteral("cannot write %1: %2; the changes are kept and written again "
                                  "later")
                       .arg(path_, written.reason()));
            emit saving().waitingChanged();
        }
        retry_.failed();
        return;
    }
    const bool waited = std::exchange(failing_, false);
    retry_.landed();
    if (waited)
        report(QStringLiteral("the kept changes are written to %1").arg(path_));
    dirty_ = false;
    if (waited)
        emit saving().waitingChanged();
}

JsonUserDefaultsStore::JsonUserDefaultsStore(std::function<QString()> folder, QString standardName)
    : folder_(std::move(folder)), standardName_(std::move(standardName))
{}

void JsonUserDefaultsStore::removeSuite(const QString& name)
{
    if (name == standardName_ || !validSuiteName(name))
        return;
    suites_.erase(name); // writes what is pending, so nothing is written after the removal
    QFile::remove(folder_() + u'/' + name + QStringLiteral(".json"));
}

void JsonUserDefaultsStore::synchronize()
{
    for (const auto& entry : suites_)
        entry.second->synchronize();
}

UserDefaults& JsonUserDefaultsStore::suite(const QString& name)
{
    auto it = suites_.find(name);
    if (it == suites_.end()) {
        // A suite name becomes a file name only when it cannot leave the folder.
        const QString file = validSuiteName(name) ? name : QStringLiteral("invalid-suite");
        auto suite =
            std::make_unique<JsonUserDefaults>(folder_() + u'/' + file + QStringLiteral(".json"));
        it = suites_.emplace(name, std::move(suite)).first;
    }
    return *it->second;
}

} // namespace Platform::linux_backend
