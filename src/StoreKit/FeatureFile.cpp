#include "StoreKit/FeatureFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace StoreKit::FeatureFile {

ReadResult read(const QString& path, qint64 maximumSize)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {{}, ReadStatus::missing};
    // A dangling link, a pipe, a device or a folder is no file of ours.
    if (!info.isFile() || info.size() > maximumSize)
        return {{}, ReadStatus::unreadable};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {{}, ReadStatus::unreadable};
    // The size can change between the look and the read; never read past the cap.
    QByteArray bytes = file.read(maximumSize + 1);
    if (bytes.size() > maximumSize || file.error() != QFileDevice::NoError)
        return {{}, ReadStatus::unreadable};
    return {std::move(bytes), ReadStatus::loaded};
}

QString asideName(const QString& path)
{
    const QString base = path + QLatin1String(unreadableSuffix);
    if (!QFileInfo::exists(base) && !QFileInfo(base).isSymLink())
        return base;
    for (int n = 2;; ++n) {
        const QString candidate = base + QLatin1Char('.') + QString::number(n);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

QString moveAside(const QString& path)
{
    const QString aside = asideName(path);
    return QFile::rename(path, aside) ? aside : QString();
}

WriteResult write(const QString& path, const QByteArray& bytes, const Decodes& decodes)
{
    WriteResult result;
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        if (!existing.isFile() && !existing.isSymLink())
            return result;
        const ReadResult current = read(path);
        if (current.status != ReadStatus::loaded || !decodes(current.bytes)) {
            result.movedAsidePath = moveAside(path);
            if (result.movedAsidePath.isEmpty())
                return result;
        }
    }
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in `write`'s answer: through the
    // buffer it would surface only at commit, which then takes the cut file for the whole.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return result;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return result;
    }
    result.written = file.commit();
    return result;
}

} // namespace StoreKit::FeatureFile
