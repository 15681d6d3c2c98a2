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
#include <QSet>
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
                ++deliveries;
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
    // At x 40 on the share zone, at 150 on the dock's.
    bool drop(const QMimeData& data, int x = 40)
    {
        QDragEnterEvent entering(QPoint(x, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&host, &entering);
        QCoreApplication::processEvents();
        QDropEvent dropping(QPointF(x, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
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
    int deliveries = 0;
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

TEST_F(PromiseDropTest, EachRefusalSaysWhatHappenedAndWhereAndLeavesNothing)
{
    using Saves = Platform::sim::SimFilePromises::Source::Saves;
    using Refusal = DropView::Refusal;
    struct Case {
        const char* name;
        QString offered;
        Outcome outcome;
        Saves saves;
        Refusal refusal;
    };
    const Case cases[] = {
        {"the source could not save", "a.txt", Outcome::failed, Saves::bytes,
         Refusal::sourceFailed},
        {"the source never answered", "a.txt", Outcome::noAnswer, Saves::bytes,
         Refusal::silentSource},
        {"the bytes it sent were too many", "a.txt", Outcome::tooLarge, Saves::bytes,
         Refusal::tooLarge},
        {"a pipe where the file should be", "a.txt", Outcome::saved, Saves::fifo,
         Refusal::notAFile},
        {"a link where the file should be", "a.png", Outcome::saved, Saves::link, Refusal::link},
        {"it said it saved, and nothing came", "a.txt", Outcome::saved, Saves::nothing,
         Refusal::nothingSaved},
        {"an empty picture", "a.png", Outcome::saved, Saves::bytes, Refusal::emptyAnswer},
    };
    for (const DropZone zone : {DropZone::share, DropZone::dock}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (zone == DropZone::share ? " (share)" : " (dock)"));
            refusals.clear();
            Platform::sim::SimFilePromises::Source source{c.offered, {}, c.outcome};
            source.saves = c.saves;
            sim.filePromises->source = source;
            drop(promise, zone == DropZone::share ? 40 : 150);
            ASSERT_TRUE(waitFor([this] { return !refusals.isEmpty() && !view->isReading(); }));
            EXPECT_TRUE(delivered.isEmpty());
            EXPECT_EQ(refusals, QStringList{DropView::notice(c.refusal, zone)});
            EXPECT_TRUE(
                refusals.value(0).contains(zone == DropZone::share ? "Kavo Share" : "Kavo Dock"));
            EXPECT_TRUE(promiseFolders().isEmpty());
        }
    }
    // Every reason reads differently.
    QSet<QString> texts;
    for (const Case& c : cases)
        texts.insert(DropView::notice(c.refusal, DropZone::dock));
    EXPECT_EQ(texts.size(), std::size(cases));
}

// A source that saves thousands of files into the drop's folder brings the one asked for, or
// a bounded few when it saved under names of its own: one delivery, and the rest said and gone.
TEST_F(PromiseDropTest, APromiseBringsTheFileAskedForOrABoundedFewInOneDelivery)
{
    struct Case {
        const char* name;
        QString ownName;
        int moreFiles;
        int items;
        int left;
    };
    const Case cases[] = {
        {"the file asked for, beside ten thousand more", {}, 10000, 1, 10000},
        {"under its own name, beside thirty more", QStringLiteral("own.pdf"), 30,
         KavoDockPromises::maximumReceivedFiles, 31 - KavoDockPromises::maximumReceivedFiles},
        {"under its own name alone", QStringLiteral("own.pdf"), 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delivered.clear();
        deliveries = 0;
        refusals.clear();
        Platform::sim::SimFilePromises::Source source{QStringLiteral("asked.pdf"),
                                                      QByteArray("%PDF asked")};
        source.ownName = c.ownName;
        source.moreFiles = c.moreFiles;
        sim.filePromises->source = source;
        EXPECT_TRUE(drop(promise));
        ASSERT_TRUE(waitFor([this] { return deliveries > 0 && !view->isReading(); }, 20000));
        QCoreApplication::processEvents();
        EXPECT_EQ(deliveries, 1);
        ASSERT_EQ(delivered.size(), c.items);
        if (c.ownName.isEmpty()) {
            EXPECT_EQ(delivered.first().second.displayName(), "asked.pdf");
        }
        EXPECT_EQ(refusals.size(), c.left > 0 ? 1 : 0);
        if (c.left > 0) {
            EXPECT_TRUE(refusals.first().contains(QString::number(c.left)))
                << refusals.first().toStdString();
        }
        // Only the files of the items are left in the drop's folder.
        const QString folder = QFileInfo(delivered.first().second.fileURL->toLocalFile()).path();
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), c.items);
        KavoDockPromises::removeFolder(folder);
    }
}

// The drop's copies are temporary: a picture's folder goes at once (its bytes are in the
// item), a document's once the share has its copy, and a dock item's when the app quits.
TEST_F(PromiseDropTest, TheDropsCopiesGoWhenNothingNeedsThemAndAtQuit)
{
    sim.filePromises->source =
        Platform::sim::SimFilePromises::Source{"harbour.png", QByteArray("\x89PNG\r\n-pic-")};
    EXPECT_TRUE(drop(promise));
    ASSERT_TRUE(waitFor([this] { return !delivered.isEmpty() && !view->isReading(); }));
    EXPECT_EQ(delivered.first().second.displayName(), "harbour.png");
    EXPECT_TRUE(promiseFolders().isEmpty());

    const auto dropDocument = [this](int x) {
        delivered.clear();
        sim.filePromises->source =
            Platform::sim::SimFilePromises::Source{"notes.txt", QByteArray("notes")};
        EXPECT_TRUE(drop(promise, x));
        EXPECT_TRUE(waitFor([this] { return !delivered.isEmpty() && !view->isReading(); }));
        return delivered.value(0).second.fileURL.value_or(QUrl()).toLocalFile();
    };
    const QString shared = dropDocument(40);
    const QString kept = dropDocument(150);
    ASSERT_TRUE(QFile::exists(shared));
    ASSERT_TRUE(QFile::exists(kept));
    // The share made its copies: the share drop's folder goes, the dock's stays with its item.
    KavoDockPromises::shared({shared, kept});
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(shared).path()));
    EXPECT_TRUE(QFile::exists(kept));
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    EXPECT_TRUE(promiseFolders().isEmpty());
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
