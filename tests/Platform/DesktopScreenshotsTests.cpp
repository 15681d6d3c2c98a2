#include "Platform/linux/desktop/DesktopScreenshots.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Platform::linux_backend::captureArguments;
using Platform::linux_backend::captureFile;
using Platform::linux_backend::moveInto;

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(CaptureFile, NamesAScreenshotInTheFolderAndNeverATakenName)
{
    QTemporaryDir dir;
    const auto at = QDateTime(QDate(2026, 12, 28), QTime(8, 5, 9));
    const auto first = dir.path() + QStringLiteral("/Screenshot from 2026-12-28 08-05-09.png");
    EXPECT_EQ(captureFile(dir.path(), at), first);

    write(first, "taken");
    const auto second = dir.path() + QStringLiteral("/Screenshot from 2026-12-28 08-05-09 (2).png");
    EXPECT_EQ(captureFile(dir.path(), at), second);
    // A dangling link holds its name as much as a file does.
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/nowhere"), second));
    EXPECT_EQ(captureFile(dir.path(), at),
              dir.path() + QStringLiteral("/Screenshot from 2026-12-28 08-05-09 (3).png"));
}

TEST(CaptureArguments, TellEachProgramTheFileAsOneArgument)
{
    const auto file = QStringLiteral("/home/u/Desktop/Screenshot from 2026-12-28 08-05-09.png");
    struct Case {
        const char* program;
        std::optional<QStringList> expected;
    };
    const Case cases[] = {
        {"gnome-screenshot",
         QStringList{QStringLiteral("--area"), QStringLiteral("--file=") + file}},
        {"xfce4-screenshooter",
         QStringList{QStringLiteral("--region"), QStringLiteral("--save"), file}},
        {"spectacle", QStringList{QStringLiteral("--region"), QStringLiteral("--background"),
                                  QStringLiteral("--nonotify"), QStringLiteral("--output"), file}},
        {"unknown-tool", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(captureArguments(QString::fromLatin1(c.program), file), c.expected);
    }
}

TEST(MoveInto, MovesARegularFileBesideWhatIsThereAndNeverOverIt)
{
    QTemporaryDir dir;
    const auto pictures = dir.path() + QStringLiteral("/Pictures");
    const auto desktop = dir.path() + QStringLiteral("/Desktop");
    ASSERT_TRUE(QDir().mkpath(pictures) && QDir().mkpath(desktop));
    const auto saved = pictures + QStringLiteral("/Screenshot.png");

    write(saved, "first");
    EXPECT_EQ(moveInto(saved, desktop), desktop + QStringLiteral("/Screenshot.png"));
    EXPECT_FALSE(QFile::exists(saved));

    write(saved, "second");
    EXPECT_EQ(moveInto(saved, desktop), desktop + QStringLiteral("/Screenshot (2).png"));
    EXPECT_EQ(readAll(desktop + QStringLiteral("/Screenshot.png")), QStringLiteral("first"));
    EXPECT_EQ(readAll(desktop + QStringLiteral("/Screenshot (2).png")), QStringLiteral("second"));
}

TEST(MoveInto, RefusesALinkAFolderAndNothing)
{
    QTemporaryDir dir;
    const auto desktop = dir.path() + QStringLiteral("/Desktop");
    ASSERT_TRUE(QDir().mkpath(desktop));
    const auto secret = dir.path() + QStringLiteral("/secret");
    write(secret, "not a screenshot");
    const auto link = dir.path() + QStringLiteral("/Screenshot.png");
    ASSERT_TRUE(QFile::link(secret, link));

    EXPECT_EQ(moveInto(link, desktop), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(moveInto(dir.path() + QStringLiteral("/Desktop"), dir.path()), QString());
    EXPECT_EQ(moveInto(dir.path() + QStringLiteral("/missing.png"), desktop), QString());
    EXPECT_TRUE(QDir(desktop).isEmpty());
}

} // namespace
