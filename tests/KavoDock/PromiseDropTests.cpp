#include "KavoDock/KavoDockDropTarget.h"
#include "KavoDock/KavoDockPromises.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using Outcome = Platform::FilePromises::Received::Outcome;
using DropView = KavoDockDropTarget::DropView;

// Drops onto the share zone of a two-zone target whose drag promises a file; the simulated
// source saves it (or answers otherwise) when asked.
class PromiseDropTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(temp.isValid());
        previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toUtf8());
        host.resize(200, 100);
        view = PanelDropTarget{
            [](double x) { return x < 100 ? DropZone::share : DropZone::dock; },
            [](std::optional<DropZone>) {},
            [this](DropZone zone, const QList<KavoDockItem>& items) {
                for (const KavoDockItem& item : items)
                    delivered.append({zone, item});
            }}.attach(&host);
        view->onRefused = [this](const QString& why) { refusals.append(why); };
        promise.setData(QStringLiteral("XdndDirectSave0"), QByteArray());
    }
    void TearDown() override
    {
        qputenv("TMPDIR", previousTemp);
        SimPlatformTest::TearDown();
    }
    bool drop(const QMimeData& data)
    {
        QDragEnterEvent entering(QPoint(40, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&host, &entering);
        QCoreApplication::processEvents();
        QDropEvent dropping(QPointF(40, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&host, &dropping);
        return dropping.isAccepted();
    }
    QStringList promiseFolders() const
    {
        return QDir(temp.path()).entryList({QStringLiteral("KavoDockPromises-*")}, QDir::Dirs);
    }

    QTemporaryDir temp;
    QByteArray previousTemp;
    QWidget host;
    DropView* view = nullptr;
    QMimeData promise;
    QList<std::pair<DropZone, KavoDockItem>> delivered;
    QStringList refusals;
};

} // namespace

TEST_F(PromiseDropTest, ASavedPromiseArrivesAfterTheDropAsAPictureOrAReceivedFile)
{
    struct Case {
        const char* name;
        QString offered;
        QByteArray bytes;
        KavoDockKind kind;
    };
    const Case cases[] = {
        {"a picture becomes an image with its bytes", QStringLiteral("photo.png"),
         QByteArray("\x89PNG\r\n\x1a\n-picture-"), KavoDockKind::image},
        {"a document is held where it was received", QStringLiteral("report.pdf"),
         QByteArray("%PDF-1.4 report"), KavoDockKind::file},
        {"a name with folders keeps only its last part", QStringLiteral("../../escape.txt"),
         QByteArray("kept inside"), KavoDockKind::file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delivered.clear();
        sim.filePromises->source = Platform::sim::SimFilePromises::Source{c.offered, c.bytes};
        EXPECT_TRUE(drop(promise));
        ASSERT_TRUE(waitFor([this] { return !delivered.isEmpty() && !view->isReading(); }));
        ASSERT_EQ(delivered.size(), 1);
        EXPECT_EQ(delivered.first().first, DropZone::share);
        const KavoDockItem& item = delivered.first().second;
        EXPECT_EQ(item.kind, c.kind);
        if (c.kind == KavoDockKind::image) {
            EXPECT_EQ(item.imageData.value_or(QByteArray()), c.bytes);
        } else {
            ASSERT_TRUE(item.fileURL.has_value());
            const QString path = item.fileURL->toLocalFile();
            const QFileInfo folder(QFileInfo(path).path());
            EXPECT_EQ(folder.absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
            EXPECT_TRUE(folder.fileName().startsWith(QLatin1String("KavoDockPromises-")));
            EXPECT_EQ(folder.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                      QFileDevice::Permissions());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.bytes);
        }
        EXPECT_TRUE(refusals.isEmpty());
    }
}

TEST_F(PromiseDropTest, ASourceThatFailsOrNeverAnswersIsSaidPlainlyAndLeavesNothing)
{
    struct Case {
        const char* name;
        Outcome outcome;
        QString refusal;
    };
    const Case cases[] = {
        {"the source could not save", Outcome::failed, DropView::sourceFailedNotice},
        {"the source never answered", Outcome::noAnswer, DropView::silentSourceNotice},
        {"the bytes it sent were too many", Outcome::tooLarge, DropView::unreadableNotice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refusals.clear();
        sim.filePromises->source =
            Platform::sim::SimFilePromises::Source{QStringLiteral("a.txt"), {}, c.outcome};
        EXPECT_FALSE(drop(promise));
        QCoreApplication::processEvents();
        EXPECT_TRUE(delivered.isEmpty());
        EXPECT_EQ(refusals, QStringList{c.refusal});
        EXPECT_FALSE(view->isReading());
        EXPECT_TRUE(promiseFolders().isEmpty());
    }
}

TEST_F(PromiseDropTest, AFileListBesideThePromiseIsTakenWithoutAskingTheSource)
{
    QMimeData both;
    both.setData(QStringLiteral("XdndDirectSave0"), QByteArray());
    both.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf"))});
    sim.filePromises->source =
        Platform::sim::SimFilePromises::Source{QStringLiteral("b.pdf"), QByteArray("b")};
    EXPECT_TRUE(drop(both));
    EXPECT_EQ(sim.filePromises->asks, 0);
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(delivered.first().second.fileURL, QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")));
}

TEST_F(PromiseDropTest, TheReaderTakesOnlyRegularFilesAndKeepsAnOversizedPictureAsAFile)
{
    const QString folder = temp.path();
    const auto write = [&folder](const QString& name, const QByteArray& bytes) {
        QFile file(folder + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString picture = write(QStringLiteral("big.png"), QByteArray(64, 'p'));
    const QString notes = write(QStringLiteral("notes.txt"), "notes");
    ASSERT_EQ(::symlink(notes.toLocal8Bit().constData(),
                        (folder + QStringLiteral("/link.txt")).toLocal8Bit().constData()),
              0);
    QDir(folder).mkdir(QStringLiteral("sub"));

    const auto big = KavoDockPromises::read(picture, 16);
    ASSERT_TRUE(big.has_value());
    EXPECT_EQ(big->kind, KavoDockKind::file);
    const auto small = KavoDockPromises::read(picture, 1024);
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->kind, KavoDockKind::image);
    EXPECT_FALSE(KavoDockPromises::read(folder + QStringLiteral("/link.txt"), 1024).has_value());
    EXPECT_FALSE(KavoDockPromises::read(folder + QStringLiteral("/sub"), 1024).has_value());
    EXPECT_FALSE(KavoDockPromises::read(folder + QStringLiteral("/gone.txt"), 1024).has_value());
    EXPECT_EQ(KavoDockPromises::receivedFiles(folder), (QStringList{picture, notes}));
}
