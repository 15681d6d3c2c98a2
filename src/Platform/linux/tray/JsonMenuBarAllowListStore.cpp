#include "Platform/linux/tray/JsonMenuBarAllowListStore.h"

#include "FileKit/AtomicFile.h"
#include "FileKit/MoveAside.h"

#include "Platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QJsonObject>

namespace Platform::linux_backend {

namespace {
const QString listKey = QStringLiteral("trackedApplications");

std::optional<QJsonArray> decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue list = document.object().value(listKey);
    if (!list.isArray())
        return std::nullopt;
    return list.toArray();
}

} // namespace

JsonMenuBarAllowListStore::JsonMenuBarAllowListStore(QString path)
    : path_([path = std::move(path)] { return path; })
{}

JsonMenuBarAllowListStore::JsonMenuBarAllowListStore(std::function<QString()> path)
    : path_(std::move(path))
{}

JsonMenuBarAllowListStore::~JsonMenuBarAllowListStore() = default;

void JsonMenuBarAllowListStore::watch()
{
    // Another Tolvane (a live prototype run, say) may rewrite the list: follow the folder.
    if (watcher_)
        return;
    watcher_ = new QFileSystemWatcher(this);
    watcher_->addPath(QFileInfo(path()).absolutePath());
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { emit changed(); });
}

MenuBarAllowListStore::ReadResult JsonMenuBarAllowListStore::read() const
{
    const auto file = RegularFile::read(path());
    if (file.status == RegularFile::Status::missing)
        return {QJsonArray{}, {}};
    if (file.status == RegularFile::Status::unreadable)
        return {std::nullopt,
                file.error.isEmpty() ? QStringLiteral("the file does not read") : file.error};
    auto list = decode(file.bytes);
    if (!list)
        return {std::nullopt, QStringLiteral("%1 bytes are not a list of tracked applications")
                                  .arg(file.bytes.size())};
    return {std::move(list), {}};
}

QString JsonMenuBarAllowListStore::write(const QJsonArray& list)
{
    const QString path_ = path();
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("cannot make the folder %1").arg(info.absolutePath());
    if (info.exists() || info.isSymLink()) {
        if (!info.isFile() && !info.isSymLink())
            return QStringLiteral("something other than a file stands at %1").arg(path_);
        // A link is never written through: it goes aside like a list that does not read.
        const auto current = RegularFile::read(path_);
        if (info.isSymLink() || current.status != RegularFile::Status::loaded ||
            !decode(current.bytes)) {
            if (FileKit::moveAside(path_).isEmpty())
                return QStringLiteral("the unreadable list could not be moved aside");
        }
    }
    const FileKit::WriteResult written = FileKit::replace(
        path_, QJsonDocument(QJsonObject{{listKey, list}}).toJson(QJsonDocument::Compact));
    if (!written.isWritten())
        return written.reason();
    watch();
    emit changed();
    return {};
}

} // namespace Platform::linux_backend
