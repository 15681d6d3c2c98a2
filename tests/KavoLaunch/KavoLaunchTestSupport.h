#pragma once

// The simulated platform with a scratch real home, fixture desktop entries and the cloud
// folders registered for the test; reset for each test.

#include "KavoLaunch/LaunchFavorites.h"
#include "MyFilesSyncKit/CloudLocation.h"
#include "Platform/linux/files/InotifyFolderEvents.h"
#include "Platform/linux/files/StatxFileMetadata.h"

#include "Support/SimPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class KavoLaunchTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(scratch.isValid());
        root = QDir(scratch.path()).canonicalPath();
        home = root + QStringLiteral("/home");
        QDir().mkpath(home);
        sim.process->realHome = home;
        sim.paths->setRoot(home);
        auto& environment = sim.applications->environment;
        environment.dataHome = home + QStringLiteral("/.local/share");
        environment.dataDirs = {root + QStringLiteral("/usr/share")};
        environment.configHome = home + QStringLiteral("/.config");
        environment.searchPath = {root + QStringLiteral("/bin")};
        Platform::Services s;
        s.folderEvents = std::make_shared<Platform::linux_backend::InotifyFolderEvents>();
        Platform::install(std::move(s));
    }
    void TearDown() override
    {
        CloudLocation::setCloudFolders({});
        SimPlatformTest::TearDown();
    }

    QString write(const QString& path, const QByteArray& bytes = "test") const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return path;
    }
    QString folder(const QString& path) const
    {
        QDir().mkpath(path);
        return path;
    }
    // A desktop entry in the system applications folder; its Exec runs `exec`.
    QString entry(const QString& id, const QString& name,
                  const QString& exec = QStringLiteral("tool"), const QByteArray& extra = {}) const
    {
        return write(root + QStringLiteral("/usr/share/applications/") + id,
                     "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                         "\nExec=" + exec.toUtf8() + "\n" + extra);
    }
    QString executable(const QString& path) const
    {
        write(path, "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    void useNextcloud() const
    {
        QDir().mkpath(home + QStringLiteral("/Nextcloud"));
        CloudLocation::setCloudFolders(
            {{QStringLiteral("Nextcloud"), home + QStringLiteral("/Nextcloud")}});
    }
    static QStringList paths(const QList<FaveApp>& apps)
    {
        QStringList out;
        for (const auto& app : apps)
            out << QFileInfo(app.path).fileName();
        return out;
    }
    static QStringList names(const QList<FavoriteItem>& items)
    {
        QStringList out;
        for (const auto& item : items)
            out << QFileInfo(item.path).fileName();
        return out;
    }
    Platform::UserDefaults& defaults() { return sim.defaults->standard(); }

    QTemporaryDir scratch;
    QString root;
    QString home;
};
