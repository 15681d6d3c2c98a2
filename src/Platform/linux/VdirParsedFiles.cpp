#include "Platform/linux/VdirParsedFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Platform::linux_backend {

std::shared_ptr<const VdirParsedFile> VdirParsedFiles::parsed(const QString& path) const
{
    using namespace vdir;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maximumFileSize) {
        const std::lock_guard guard(lock_);
        cache_.remove(path);
        return nullptr;
    }
    {
        const std::lock_guard guard(lock_);
        const auto cached = cache_.value(path);
        if (cached && cached->size == info.size() && cached->modified == info.lastModified())
            return cached;
    }
    auto file = std::make_shared<VdirParsedFile>();
    file->size = info.size();
    file->modified = info.lastModified();
    QFile source(path);
    if (source.open(QIODevice::ReadOnly)) {
        file->root.reset(icalparser_parse_string(source.read(maximumFileSize).constData()));
        if (file->root && icalcomponent_isa(file->root.get()) != ICAL_VCALENDAR_COMPONENT)
            file->root.reset();
    }
    if (file->root) {
        const QList<icalcomponent*> events = eventsOf(file->root.get());
        file->hasSeries = std::any_of(events.begin(), events.end(), repeats);
    } else {
        logOnce(QStringLiteral("skipped %1 (%2 bytes): not a calendar file")
                    .arg(info.fileName())
                    .arg(info.size()));
    }
    const std::lock_guard guard(lock_);
    cache_.insert(path, file);
    return file;
}

void VdirParsedFiles::forget(const QString& path)
{
    const std::lock_guard guard(lock_);
    cache_.remove(path);
}

void VdirParsedFiles::clear()
{
    const std::lock_guard guard(lock_);
    cache_.clear();
}

} // namespace Platform::linux_backend
