#include "Platform/RecentFiles.h"
#include "Platform/linux/xdg/XbelRecentFiles.h"

#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Platform;

namespace {

QByteArray bookmark(const QString& href, const char* added, const char* modified,
                    const char* visited, const char* mime = "application/pdf")
{
    return QStringLiteral(R"(<bookmark href="%1" added="%2" modified="%3" visited="%4"><info>
<metadata owner="http://freedesktop.org"><mime:mime-type type="%5"/></metadata></info></bookmark>
)")
        .arg(href, QLatin1String(added), QLatin1String(modified), QLatin1String(visited),
             QLatin1String(mime))
        .toUtf8();
}

QByteArray xbel(const QByteArray& bookmarks)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
)" + bookmarks +
           "</xbel>\n";
}

TEST(RecentFilesTest, ParsesFileEntriesNewestUseFirst)
{
    const QByteArray bytes =
        xbel(bookmark(QStringLiteral("file:///home/u/Old%20Plan.pdf"), "2026-01-01T10:00:00Z",
                      "2026-01-02T10:00:00Z", "2026-01-03T10:00:00.123456Z") +
             bookmark(QStringLiteral("https://example.com/x.pdf"), "2026-02-01T10:00:00Z",
                      "2026-02-01T10:00:00Z", "2026-02-01T10:00:00Z") +
             bookmark(QStringLiteral("file:///home/u/new.txt"), "2026-03-01T10:00:00Z",
                      "2026-01-01T10:00:00Z", "2026-01-01T10:00:00Z", "text/plain") +
             bookmark(QStringLiteral("file:///home/u/tie.txt"), "2026-03-01T10:00:00Z",
                      "2026-01-01T10:00:00Z", "2026-01-01T10:00:00Z", "text/plain"));
    const auto files = RecentFiles::parse(bytes);
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 3);
    EXPECT_EQ((*files)[0].path, QStringLiteral("/home/u/new.txt"));
    EXPECT_EQ((*files)[1].path, QStringLiteral("/home/u/tie.txt"))
        << "ties keep the record's order";
    EXPECT_EQ((*files)[2].path, QStringLiteral("/home/u/Old Plan.pdf"));
    EXPECT_EQ((*files)[2].mimeType, QStringLiteral("application/pdf"));
    EXPECT_EQ((*files)[2].lastUsed,
              QDateTime::fromString(QStringLiteral("2026-01-03T10:00:00.123Z"), Qt::ISODateWithMs));

    EXPECT_FALSE(RecentFiles::parse("<xbel><bookmark href="));
    EXPECT_FALSE(RecentFiles::parse("<html/>"));
    EXPECT_FALSE(RecentFiles::parse(""));
    EXPECT_TRUE(RecentFiles::parse(xbel("")));
}

TEST(RecentFilesTest, ReadingTellsMissingFromUnreadable)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString record = temp.filePath(QStringLiteral("recently-used.xbel"));
    const QString present = temp.filePath(QStringLiteral("here.pdf"));
    QFile(present).open(QIODevice::WriteOnly);
    auto write = [&](const QByteArray& bytes) {
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    using linux_backend::XbelRecentFiles;
    EXPECT_EQ(XbelRecentFiles::readRecord(record).status, RecentFiles::Status::ready)
        << "missing reads empty";

    write(xbel(bookmark(QUrl::fromLocalFile(present).toString(), "2026-01-01T10:00:00Z",
                        "2026-01-01T10:00:00Z", "2026-01-01T10:00:00Z") +
               bookmark(QUrl::fromLocalFile(temp.filePath(QStringLiteral("gone.pdf"))).toString(),
                        "2026-01-01T10:00:00Z", "2026-01-01T10:00:00Z", "2026-01-01T10:00:00Z")));
    auto read = XbelRecentFiles::readRecord(record);
    EXPECT_EQ(read.status, RecentFiles::Status::ready);
    ASSERT_EQ(read.files.size(), 2);
    EXPECT_TRUE(read.files[0].exists);
    EXPECT_EQ(read.files[0].size, 0);
    EXPECT_FALSE(read.files[1].exists);

    write("not xml at all");
    EXPECT_EQ(XbelRecentFiles::readRecord(record).status, RecentFiles::Status::unavailable);
    write(xbel(QByteArray(RecentFiles::maximumSize + 1, ' ')));
    EXPECT_EQ(XbelRecentFiles::readRecord(record).status, RecentFiles::Status::unavailable)
        << "over 16 MB";
}

TEST(RecentFilesTest, OnlyRegularFilesThatAreNoLinksCountAsDocuments)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString record = temp.filePath(QStringLiteral("recently-used.xbel"));
    const QString plain = temp.filePath(QStringLiteral("plain.pdf"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("12345");
    }
    // A link's target stands in for a file the user may not read: its size must not show.
    const QString secret = temp.filePath(QStringLiteral("secret"));
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 's'));
    }
    const QString link = temp.filePath(QStringLiteral("shadow.pdf"));
    ASSERT_EQ(::symlink(QFile::encodeName(secret).constData(), QFile::encodeName(link).constData()),
              0);
    const QString dangling = temp.filePath(QStringLiteral("dangling.pdf"));
    ASSERT_EQ(::symlink("/nonexistent/x", QFile::encodeName(dangling).constData()), 0);
    const QString fifo = temp.filePath(QStringLiteral("fifo.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = temp.filePath(QStringLiteral("socket.pdf"));
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    ASSERT_LT(size_t(socketName.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    const QString folder = temp.filePath(QStringLiteral("folder.pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));

    struct Case {
        QString path;
        bool exists;
        bool regular;
        std::optional<qint64> size;
    };
    const Case cases[] = {
        {plain, true, true, 5},
        {link, true, false, std::nullopt},
        {dangling, true, false, std::nullopt},
        {fifo, true, false, std::nullopt},
        {socketPath, true, false, std::nullopt},
        {QStringLiteral("/dev/null"), true, false, std::nullopt},
        {folder, true, false, std::nullopt},
        {temp.filePath(QStringLiteral("gone.pdf")), false, false, std::nullopt},
    };
    QByteArray bookmarks;
    for (const Case& c : cases)
        bookmarks += bookmark(QUrl::fromLocalFile(c.path).toString(), "2026-01-01T10:00:00Z",
                              "2026-01-01T10:00:00Z", "2026-01-01T10:00:00Z");
    {
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xbel(bookmarks));
    }
    // Reading must not open any of them: a FIFO would block the read for ever.
    const auto read = linux_backend::XbelRecentFiles::readRecord(record);
    ::close(socketFd);
    ASSERT_EQ(read.status, RecentFiles::Status::ready);
    ASSERT_EQ(read.files.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < read.files.size(); ++i) {
        const Case& c = cases[i];
        const RecentFile& file = read.files[i];
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(file.path, c.path);
        EXPECT_EQ(file.exists, c.exists);
        EXPECT_EQ(file.isRegular, c.regular);
        EXPECT_EQ(file.size, c.size);
    }
}

TEST(RecentFilesTest, TheBackendReadsOffTheMainThreadAndFollowsChanges)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString record = temp.filePath(QStringLiteral("recently-used.xbel"));
    linux_backend::XbelRecentFiles recents([record] { return record; });
    QSignalSpy updated(&recents, &RecentFiles::updated);
    recents.start();
    EXPECT_EQ(recents.status(), RecentFiles::Status::loading);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recents.status() == RecentFiles::Status::ready; }));
    EXPECT_TRUE(recents.files().isEmpty());

    QSaveFile save(record);
    ASSERT_TRUE(save.open(QIODevice::WriteOnly));
    save.write(xbel(bookmark(QStringLiteral("file:///a.pdf"), "2026-01-01T10:00:00Z",
                             "2026-01-01T10:00:00Z", "2026-01-01T10:00:00Z")));
    ASSERT_TRUE(save.commit());
    ASSERT_TRUE(QTest::qWaitFor([&] { return recents.files().size() == 1; }, 10'000));
    EXPECT_EQ(recents.files().first().path, QStringLiteral("/a.pdf"));
}

} // namespace
