#include "KavoLaunchTestSupport.h"

#include "KavoLaunch/RecentDocuments.h"
#include "Platform/RecentFiles.h"
#include "Platform/UserDefaults.h"

#include <QFile>

#include <sys/stat.h>

namespace {

using Platform::RecentFile;
using Status = Platform::RecentFiles::Status;

class RecentDocumentsTest : public KavoLaunchTest {
protected:
    RecentFile file(const QString& path, qint64 secondsAgo,
                    const QString& mime = QStringLiteral("application/pdf"))
    {
        RecentFile f;
        f.path = path;
        f.lastUsed = sim.clock->nowValue.addSecs(-secondsAgo);
        f.mimeType = mime;
        const QFileInfo info(path);
        f.exists = info.exists();
        f.isDirectory = info.isDir();
        f.isRegular = info.isFile() && !info.isSymLink();
        if (f.isRegular)
            f.size = info.size();
        return f;
    }
    static QStringList names(const QList<FileEntry>& entries)
    {
        QStringList out;
        for (const auto& e : entries)
            out << e.name;
        return out;
    }
};

TEST_F(RecentDocumentsTest, OnlyPresentDocumentsUnderTheHomeOutsideDotFoldersAreListed)
{
    const QString plan = write(home + QStringLiteral("/Plan.pdf"));
    const QString photo = write(home + QStringLiteral("/Pictures/Screenshot 2026.png"));
    const QString notes = write(home + QStringLiteral("/Notes.odt"));
    const QString hidden = write(home + QStringLiteral("/.cache/x/Secret.pdf"));
    const QString outside = write(root + QStringLiteral("/elsewhere/Outside.pdf"));
    const QString dotFile = write(home + QStringLiteral("/.hidden.pdf"));
    const QString script = write(home + QStringLiteral("/run.sh"));
    folder(home + QStringLiteral("/Folder"));
    // A link (here to a document that is listed itself) and a FIFO are no documents to open.
    const QString link = home + QStringLiteral("/Link.pdf");
    ASSERT_TRUE(QFile::link(plan, link));
    const QString fifo = home + QStringLiteral("/Pipe.pdf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QList<RecentFile> files{
        file(link, 15),
        file(fifo, 16),
        file(home + QStringLiteral("/Gone.pdf"), 10),
        file(plan, 20),
        file(hidden, 30),
        file(outside, 40),
        file(dotFile, 50),
        file(home + QStringLiteral("/Folder"), 60, QStringLiteral("inode/directory")),
        file(photo, 70, QStringLiteral("image/png")),
        file(notes, 80, QStringLiteral("application/vnd.oasis.opendocument.text")),
        file(script, 90, QStringLiteral("application/x-shellscript")),
        file(plan.left(plan.size() - 8) + QStringLiteral("Old.pdf"), 3'000'000),
    };
    const auto entries =
        RecentDocuments::entries(files, home, sim.clock->nowValue.addSecs(-2'592'000));
    EXPECT_EQ(names(entries),
              (QStringList{QStringLiteral("Plan.pdf"), QStringLiteral("Screenshot 2026.png"),
                           QStringLiteral("Notes.odt")}));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1].category, FileCategory::screenshots);
    EXPECT_EQ(entries[2].category, FileCategory::documents);
    EXPECT_EQ(entries[0].date, sim.clock->nowValue.addSecs(-20)) << "dated by its last use";
}

TEST_F(RecentDocumentsTest, TheModelGoesThroughEveryStatusAndTakesTheRangeAtEachRebuild)
{
    const QString plan = write(home + QStringLiteral("/Plan.pdf"));
    const QString report = write(home + QStringLiteral("/Report.pdf"));
    RecentDocuments recents;
    EXPECT_EQ(recents.status(), RecentDocuments::Status::idle);
    EXPECT_EQ(recents.range(), RecentRange::month);
    recents.setRange(RecentRange::day);
    EXPECT_EQ(recents.status(), RecentDocuments::Status::idle) << "a range change starts nothing";
    EXPECT_EQ(sim.recentFiles->starts, 0);

    recents.start();
    EXPECT_EQ(recents.status(), RecentDocuments::Status::ready)
        << "the simulated record is at hand";
    EXPECT_TRUE(recents.entries().isEmpty());
    sim.recentFiles->setRecord(Status::ready, {file(plan, 3'600), file(report, 80'000)});
    EXPECT_EQ(names(recents.entries()),
              (QStringList{QStringLiteral("Plan.pdf"), QStringLiteral("Report.pdf")}));
    EXPECT_EQ(recents.presentKinds(), QList<FileCategory>{FileCategory::pdfs});

    // Hours later the record changes: "Last 24 hours" still means 24 hours.
    const QString later = write(home + QStringLiteral("/Later.pdf"));
    sim.clock->nowValue = sim.clock->nowValue.addSecs(10'000);
    sim.recentFiles->setRecord(Status::ready,
                               {file(later, 5), file(plan, 3'600 + 10'000), file(report, 90'000)});
    EXPECT_EQ(names(recents.entries()),
              (QStringList{QStringLiteral("Later.pdf"), QStringLiteral("Plan.pdf")}));

    recents.setRange(RecentRange::all);
    EXPECT_EQ(recents.entries().size(), 3);
    EXPECT_EQ(defaults().string(RecentDocuments::rangeKey), QStringLiteral("all"));

    sim.recentFiles->setRecord(Status::unavailable, {});
    EXPECT_EQ(recents.status(), RecentDocuments::Status::unavailable);
    EXPECT_TRUE(recents.entries().isEmpty());
    const int starts = sim.recentFiles->starts;
    recents.start();
    EXPECT_EQ(sim.recentFiles->starts, starts) << "a live model starts nothing again";
}

TEST_F(RecentDocumentsTest, AStoredRangeThatIsNoRangeReadsAsThirtyDays)
{
    for (const char* stored : {"fortnight", "", "DAY"}) {
        SCOPED_TRACE(stored);
        defaults().setString(RecentDocuments::rangeKey, QString::fromUtf8(stored));
        EXPECT_EQ(RecentDocuments().range(), RecentRange::month);
    }
    defaults().setString(RecentDocuments::rangeKey, QStringLiteral("quarter"));
    EXPECT_EQ(RecentDocuments().range(), RecentRange::quarter);
    EXPECT_EQ(RecentRanges::title(RecentRange::all), QStringLiteral("All available"));
}

TEST_F(RecentDocumentsTest, TestEntriesReplaceTheRecordAndKeepTheRange)
{
    RecentDocuments recents;
    FileEntry recent;
    recent.url = QUrl::fromLocalFile(home + QStringLiteral("/a.pdf"));
    recent.name = QStringLiteral("a.pdf");
    recent.category = FileCategory::pdfs;
    recent.date = sim.clock->nowValue.addSecs(-100);
    FileEntry old = recent;
    old.name = QStringLiteral("old.pdf");
    old.date = sim.clock->nowValue.addSecs(-3'000'000);
    FileEntry newer = recent;
    newer.name = QStringLiteral("newer.pdf");
    newer.date = sim.clock->nowValue.addSecs(-10);
    recents.setTestEntries(QList<FileEntry>{recent, old, newer});
    EXPECT_EQ(recents.status(), RecentDocuments::Status::ready);
    EXPECT_EQ(names(recents.entries()),
              (QStringList{QStringLiteral("newer.pdf"), QStringLiteral("a.pdf")}));
    EXPECT_EQ(sim.recentFiles->starts, 0);
}

} // namespace
