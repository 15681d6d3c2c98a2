#pragma once

// Helpers of the file toolkit's tests: the simulated platform with the real file facts and
// folder events of this machine, fixture files in a scratch folder, and waiting for an index.

#include "Files/FolderIndex.h"
#include "Platform/linux/files/InotifyFolderEvents.h"
#include "Platform/linux/files/StatxFileMetadata.h"

#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>

class FilesTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(scratch.isValid());
        sim.process->realHome = scratch.filePath(QStringLiteral("home"));
        QDir().mkpath(sim.process->realHome);
    }

    // Real inotify instead of the scripted folder events.
    void useRealFolderEvents()
    {
        Platform::Services s;
        s.folderEvents = std::make_shared<Platform::linux_backend::InotifyFolderEvents>();
        Platform::install(std::move(s));
    }

    QString path(const QString& relative) const { return scratch.filePath(relative); }

    // Writes a file (parents made) and returns its path.
    QString write(const QString& relative, const QByteArray& bytes = "x")
    {
        const auto p = path(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile file(p);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << p.toStdString();
        file.write(bytes);
        return p;
    }
    QString folder(const QString& relative)
    {
        const auto p = path(relative);
        QDir().mkpath(p);
        return p;
    }

    static QStringList names(const QList<FileEntry>& entries)
    {
        QStringList result;
        for (const auto& e : entries)
            result << e.name;
        return result;
    }

    QTemporaryDir scratch;
};

// Bytes that content sniffing recognises, for files whose names say nothing.
inline QByteArray pngBytes()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
