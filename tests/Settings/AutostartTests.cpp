#include "Platform/linux/xdg/XdgAutostart.h"
#include "Support/QtPrinters.h"
#include "Support/SimPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

using Platform::linux_backend::XdgAutostart;

TEST(XdgAutostart, ExecValueQuotesAndEscapesAsDesktopEntriesRequire)
{
    struct Case {
        QStringList command;
        QString expected;
    };
    const Case cases[] = {
        {{"/usr/bin/tolvane"}, "/usr/bin/tolvane"},
        {{"/opt/My Apps/tolvane"}, "\"/opt/My Apps/tolvane\""},
        {{"/opt/a$b`c\"d/tolvane"}, "\"/opt/a\\\\$b\\\\`c\\\\\"d/tolvane\""},
        // A literal backslash takes four in the file.
        {{"/opt/back\\slash"}, "\"/opt/back\\\\\\\\slash\""},
        // Field codes are never formed from a path.
        {{"/opt/100%/tolvane"}, "/opt/100%%/tolvane"},
        {{"/opt/semi;colon", "--flag"}, "\"/opt/semi;colon\" --flag"},
        {{"/opt/new\nline"}, "\"/opt/new\\nline\""},
        {{""}, "\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.join(u'|').toStdString());
        EXPECT_EQ(XdgAutostart::execValue(c.command), c.expected);
    }
}

// The entry names its program to try first, so a session skips it once the program is gone.
TEST(XdgAutostart, TheEntryIsSkippedOnceItsProgramIsGone)
{
    struct Case {
        QStringList command;
        const char* tryExec; // none: no such line
    };
    const Case cases[] = {
        {{"/usr/bin/tolvane"}, "TryExec=/usr/bin/tolvane\n"},
        {{"/opt/My Apps/tolvane", "--flag"}, "TryExec=/opt/My Apps/tolvane\n"},
        {{"/opt/back\\slash"}, "TryExec=/opt/back\\\\slash\n"},
        {{"tolvane"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.join(u'|').toStdString());
        const QByteArray entry = XdgAutostart::entry(c.command);
        if (c.tryExec)
            EXPECT_TRUE(entry.contains(c.tryExec)) << entry.constData();
        else
            EXPECT_FALSE(entry.contains("TryExec")) << entry.constData();
        EXPECT_TRUE(entry.contains("Exec=" + XdgAutostart::execValue(c.command).toUtf8() + "\n"));
    }
}

TEST(XdgAutostart, AHiddenEntryCountsAsNotRegistered)
{
    QTemporaryDir home;
    XdgAutostart autostart([&] { return home.path(); }, {QStringLiteral("/usr/bin/tolvane")});
    EXPECT_EQ(autostart.status(), Platform::LaunchAtLogin::Status::notRegistered);
    ASSERT_EQ(autostart.registerApp(), std::nullopt);
    EXPECT_EQ(autostart.status(), Platform::LaunchAtLogin::Status::enabled);

    QFile file(autostart.entryPath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Hidden=true\n");
    file.close();
    EXPECT_EQ(autostart.status(), Platform::LaunchAtLogin::Status::notRegistered);
    // Registering again replaces the hidden entry.
    ASSERT_EQ(autostart.registerApp(), std::nullopt);
    EXPECT_EQ(autostart.status(), Platform::LaunchAtLogin::Status::enabled);
    // No temporary file is left beside the entry.
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("autostart"))).entryList(QDir::Files),
              QStringList{XdgAutostart::fileName});
}

// An entry written before it named its program in TryExec is brought up to date at launch, so
// removing the package leaves no login that fails to start it; any entry the app did not write
// that way (edited by the user, another program's, a link) stays byte for byte as it is.
class AutostartRenewal : public SimPlatformTest {
protected:
    static ino_t inodeOf(const QString& path)
    {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
    }
};

TEST_F(AutostartRenewal, OnlyAnEntryThisAppWroteWithoutTryExecIsRewritten)
{
    const QStringList command{QStringLiteral("/usr/bin/tolvane")};
    const QByteArray old = "[Desktop Entry]\nType=Application\nName=Tolvane\n"
                           "Exec=/usr/bin/tolvane\nTerminal=false\n";
    struct Case {
        const char* name;
        QByteArray before;
        bool renewed;
    };
    const Case cases[] = {
        {"written before TryExec", old, true},
        {"already current", XdgAutostart::entry(command), false},
        {"a delay the user added", old + "X-GNOME-Autostart-Delay=10\n", false},
        {"turned off by the user", old + "Hidden=true\n", false},
        {"another program", QByteArray(old).replace("/usr/bin/tolvane", "/opt/other/tolvane"),
         false},
        {"not a desktop entry", "#!/bin/sh\nexec /usr/bin/tolvane\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        XdgAutostart autostart([&] { return home.path(); }, command);
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("autostart"))));
        QFile file(autostart.entryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.before);
        file.close();
        const auto inode = inodeOf(autostart.entryPath());
        autostart.renewRegistration();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        file.close();
        if (c.renewed) {
            EXPECT_EQ(after, XdgAutostart::entry(command));
            EXPECT_TRUE(after.contains("\nTryExec=/usr/bin/tolvane\n")) << after.constData();
            // Replaced whole by a rename, not rewritten in place, and nothing left beside it.
            EXPECT_NE(inodeOf(autostart.entryPath()), inode);
            EXPECT_EQ(QDir(home.filePath(QStringLiteral("autostart"))).entryList(QDir::Files),
                      QStringList{XdgAutostart::fileName});
        } else {
            EXPECT_EQ(after, c.before);
            EXPECT_EQ(inodeOf(autostart.entryPath()), inode);
        }
    }
}

TEST_F(AutostartRenewal, ALinkOrNoEntryIsLeftAlone)
{
    const QStringList command{QStringLiteral("/usr/bin/tolvane")};
    QTemporaryDir home;
    XdgAutostart autostart([&] { return home.path(); }, command);
    autostart.renewRegistration();
    EXPECT_FALSE(QFileInfo::exists(autostart.entryPath()));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("autostart"))));

    // A link to an old-looking entry elsewhere: the file it names is the user's, not ours.
    const QString elsewhere = home.filePath(QStringLiteral("mine.desktop"));
    const QByteArray old = XdgAutostart::entryWithoutTryExec(command);
    QFile target(elsewhere);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(old);
    target.close();
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("autostart"))));
    ASSERT_TRUE(QFile::link(elsewhere, autostart.entryPath()));
    autostart.renewRegistration();
    EXPECT_TRUE(QFileInfo(autostart.entryPath()).isSymLink());
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), old);
}

// What stands in the entry's way is handed up as its kind, with the path it concerns, so the
// settings pane can say which file and why; nothing in the way is changed.
TEST(XdgAutostart, WhatStandsInTheWayComesBackAsItsKindAndPath)
{
    using Kind = Platform::LaunchAtLoginError::Kind;
    struct Case {
        const char* what;
        std::function<void(const QString& entry)> block;
        bool registering;
        Kind kind;
        bool atFolder;
        int systemError;
    };
    const Case cases[] = {
        {"a file where the folder goes",
         [](const QString& entry) {
             QFile file(QFileInfo(entry).absolutePath());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         true, Kind::folderNotMade, true, 0},
        {"a link where the entry goes",
         [](const QString& entry) {
             ASSERT_TRUE(QDir().mkpath(QFileInfo(entry).absolutePath()));
             ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), entry));
         },
         true, Kind::entryIsLink, false, 0},
        {"a folder where the entry goes",
         [](const QString& entry) { ASSERT_TRUE(QDir().mkpath(entry)); }, true,
         Kind::entryNotRegular, false, 0},
        {"a folder that cannot be unlinked",
         [](const QString& entry) { ASSERT_TRUE(QDir().mkpath(entry)); }, false, Kind::notRemoved,
         false, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        XdgAutostart autostart([&] { return home.path(); }, {QStringLiteral("/usr/bin/tolvane")});
        const QString entry = autostart.entryPath();
        c.block(entry);
        const auto error = c.registering ? autostart.registerApp() : autostart.unregisterApp();
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind, c.kind);
        EXPECT_EQ(error->path, c.atFolder ? QFileInfo(entry).absolutePath() : entry);
        EXPECT_EQ(error->systemError, c.systemError);
        const QFileInfo after(entry);
        EXPECT_TRUE(after.isSymLink() || !after.isFile()) << "nothing written in the way";
    }
}
