#include "Platform/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Platform;

TEST(InstallLayout, LooksBesideTheExecutableFirstThenInTheDataDirectories)
{
    const QStringList dataDirs{QStringLiteral("/build/share"), QStringLiteral("/usr/share")};
    const struct {
        const char* executableDir;
        QStringList data;
        QStringList modules;
    } cases[] = {
        // Unpacked anywhere: the root's own files come before the system's.
        {"/tmp/root/usr/bin",
         {QStringLiteral("/tmp/root/usr/share/tolvane/Sounds"),
          QStringLiteral("/build/share/tolvane/Sounds"),
          QStringLiteral("/usr/share/tolvane/Sounds")},
         {QStringLiteral("/tmp/root/usr/lib/tolvane/libtolvane-pdf.so"),
          QStringLiteral("/build/lib/tolvane/libtolvane-pdf.so"),
          QStringLiteral("/usr/lib/tolvane/libtolvane-pdf.so")}},
        // Installed: the executable's prefix is a data directory's too, and is named once.
        {"/usr/bin",
         {QStringLiteral("/usr/share/tolvane/Sounds"),
          QStringLiteral("/build/share/tolvane/Sounds")},
         {QStringLiteral("/usr/lib/tolvane/libtolvane-pdf.so"),
          QStringLiteral("/build/lib/tolvane/libtolvane-pdf.so")}},
        // No executable known: the data directories alone.
        {"",
         {QStringLiteral("/build/share/tolvane/Sounds"),
          QStringLiteral("/usr/share/tolvane/Sounds")},
         {QStringLiteral("/build/lib/tolvane/libtolvane-pdf.so"),
          QStringLiteral("/usr/lib/tolvane/libtolvane-pdf.so")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executableDir);
        const QString dir = QString::fromUtf8(c.executableDir);
        EXPECT_EQ(InstallLayout::dataCandidates(dir, dataDirs, QStringLiteral("Sounds")), c.data);
        EXPECT_EQ(
            InstallLayout::moduleCandidates(dir, dataDirs, QStringLiteral("libtolvane-pdf.so")),
            c.modules);
    }
}

TEST(InstallLayout, FindsOnlyWhatExistsAndTakesTheFirst)
{
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    ASSERT_TRUE(QDir().mkpath(second.filePath(QStringLiteral("share/tolvane/Onboarding"))));
    ASSERT_TRUE(QDir().mkpath(first.filePath(QStringLiteral("share/tolvane/Onboarding"))));
    ASSERT_TRUE(QDir().mkpath(second.filePath(QStringLiteral("lib/tolvane"))));
    QFile module(second.filePath(QStringLiteral("lib/tolvane/libtolvane-x.so")));
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    module.close();
    // A folder where a module file should be is not the module.
    ASSERT_TRUE(QDir().mkpath(first.filePath(QStringLiteral("lib/tolvane/libtolvane-x.so"))));

    const QByteArray saved = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", (first.filePath(QStringLiteral("share")) + u':' +
                              second.filePath(QStringLiteral("share")))
                                 .toUtf8());
    EXPECT_EQ(InstallLayout::dataFolder(QStringLiteral("Onboarding")),
              first.filePath(QStringLiteral("share/tolvane/Onboarding")));
    EXPECT_EQ(InstallLayout::dataFolder(QStringLiteral("Nothing")), std::nullopt);
    EXPECT_EQ(InstallLayout::moduleFile(QStringLiteral("libtolvane-x.so")),
              second.filePath(QStringLiteral("lib/tolvane/libtolvane-x.so")));
    EXPECT_EQ(InstallLayout::moduleFile(QStringLiteral("libtolvane-y.so")), std::nullopt);
    qputenv("XDG_DATA_DIRS", saved);
}

TEST(InstallLayout, TheExecutableIsThisProgram)
{
    const QString path = InstallLayout::executablePath();
    EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("PlatformTests"));
    EXPECT_EQ(InstallLayout::executableDirectory(), QFileInfo(path).absolutePath());
}
