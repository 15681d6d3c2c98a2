#include "Platform/linux/xdg/XdgAutostart.h"
#include "Support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
