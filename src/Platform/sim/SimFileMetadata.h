#pragma once

#include "Platform/linux/files/StatxFileMetadata.h"

#include <QHash>
#include <QMutex>

namespace Platform::sim {

// The real file facts of the disk, with screen-capture marks kept in memory (so no test depends
// on the file system's extended attributes) and a listing error that a test can inject.
class SimFileMetadata final : public linux_backend::StatxFileMetadata {
public:
    std::variant<FolderListing, int> list(const QString& folder) const override
    {
        if (const auto error = listError())
            return error;
        return StatxFileMetadata::list(folder);
    }
    std::optional<bool> screenCapture(const QString& path) const override
    {
        QMutexLocker lock(&mutex_);
        const auto it = marks_.constFind(path);
        return it == marks_.constEnd() ? std::nullopt : std::optional<bool>(*it);
    }
    std::optional<int> setScreenCapture(const QString& path, bool value) override
    {
        QMutexLocker lock(&mutex_);
        marks_.insert(path, value);
        return std::nullopt;
    }
    // Every listing fails with this error number while it is not 0.
    void setListError(int error)
    {
        QMutexLocker lock(&mutex_);
        listError_ = error;
    }
    int listError() const
    {
        QMutexLocker lock(&mutex_);
        return listError_;
    }

private:
    mutable QMutex mutex_;
    QHash<QString, bool> marks_;
    int listError_ = 0;
};

} // namespace Platform::sim
