#include "FileKit/AtomicFile.h"
#include "KavoDockKit/KavoShareRecord.h"
#include "KavoDockKit/KavoShareStore.h"
#include "SyncFolderKit/TestContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString idText = QStringLiteral("6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8");

KavoShareRecord sampleRecord()
{
    KavoShareRecord record;
    record.id = QUuid::fromString(idText);
    record.kind = KavoShareRecord::Kind::file;
    record.name = QStringLiteral("report.pdf");
    record.byteCount = 1234;
    record.addedAt = KavoShareRecord::fromSecondsSince2001(757382400.25);
    record.origin = QStringLiteral("alpha/desk");
    record.uploaded = false;
    return record;
}

QJsonObject sampleJson()
{
    return QJsonDocument::fromJson(sampleRecord().encoded()).object();
}

const QByteArray pngBytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
const QByteArray jpegBytes("\xff\xd8\xff\xe0\0\x10JFIF\0\x01", 12);

} // namespace

TEST(KavoShareRecordTest, EncodesAsEveryComputerWritesIt)
{
    const QByteArray bytes = sampleRecord().encoded();
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(object.value("id").toString(), idText);
    EXPECT_EQ(object.value("kind").toString(), "file");
    EXPECT_DOUBLE_EQ(object.value("addedAt").toDouble(), 757382400.25);
    EXPECT_EQ(object.value("byteCount").toDouble(), 1234.0);
    EXPECT_FALSE(object.contains("typeIdentifier"));
    EXPECT_FALSE(object.contains("text"));
    EXPECT_TRUE(bytes.contains("\"alpha\\/desk\"")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains(' '));
    EXPECT_EQ(KavoShareRecord::decoded(bytes), sampleRecord());

    KavoShareRecord text = sampleRecord();
    text.kind = KavoShareRecord::Kind::text;
    text.typeIdentifier = QStringLiteral("public.utf8-plain-text");
    text.text = QStringLiteral("a / b");
    text.uploaded = true;
    EXPECT_EQ(KavoShareRecord::decoded(text.encoded()), text);
}

// A share card shows its type's icon: the shared type identifiers are not MIME types, and a
// file's record carries none, so the name's extension says what it is.
TEST(KavoShareRecordTest, NamesTheMimeTypeOfItsIconWithoutReadingTheContent)
{
    struct Case {
        KavoShareRecord::Kind kind;
        std::optional<QString> typeIdentifier;
        QString name;
        QString mimeType;
    };
    using K = KavoShareRecord::Kind;
    const Case cases[] = {
        {K::image, QStringLiteral("public.png"), QStringLiteral("Image.png"), "image/png"},
        {K::image, QStringLiteral("public.jpeg"), QStringLiteral("Image.jpeg"), "image/jpeg"},
        {K::image, QStringLiteral("com.compuserve.gif"), QStringLiteral("x"), "image/gif"},
        {K::image, QStringLiteral("image/webp"), QStringLiteral("x"), "image/webp"},
        {K::file, std::nullopt, QStringLiteral("Sunset.jpg"), "image/jpeg"},
        {K::file, std::nullopt, QStringLiteral("Notes.pdf"), "application/pdf"},
        {K::file, QStringLiteral("com.example.unknown"), QStringLiteral("data"),
         "application/octet-stream"},
        {K::image, std::nullopt, QStringLiteral("Image"), "image/png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        KavoShareRecord record;
        record.kind = c.kind;
        record.typeIdentifier = c.typeIdentifier;
        record.name = c.name;
        EXPECT_EQ(record.iconMimeType(), c.mimeType);
    }
}

TEST(KavoShareRecordTest, ReadsOnlyWhatHasEveryRequiredKeyOfTheRightType)
{
    struct Case {
        const char* label;
        std::function<void(QJsonObject&)> change;
        bool readable;
    };
    const Case cases[] = {
        {"as written", [](QJsonObject&) {}, true},
        {"lower-case id", [](QJsonObject& o) { o["id"] = idText.toLower(); }, true},
        {"null optional keys",
         [](QJsonObject& o) {
             o["typeIdentifier"] = QJsonValue::Null;
             o["text"] = QJsonValue::Null;
         },
         true},
        {"unknown key", [](QJsonObject& o) { o["colour"] = "blue"; }, true},
        {"image kind", [](QJsonObject& o) { o["kind"] = "image"; }, true},
        {"no uploaded", [](QJsonObject& o) { o.remove("uploaded"); }, false},
        {"no origin", [](QJsonObject& o) { o.remove("origin"); }, false},
        {"unknown kind", [](QJsonObject& o) { o["kind"] = "folder"; }, false},
        {"byte count as text", [](QJsonObject& o) { o["byteCount"] = "1234"; }, false},
        {"fractional byte count", [](QJsonObject& o) { o["byteCount"] = 1.5; }, false},
        {"date as text", [](QJsonObject& o) { o["addedAt"] = "2025-01-01"; }, false},
        {"uploaded as number", [](QJsonObject& o) { o["uploaded"] = 1; }, false},
        {"id not a UUID", [](QJsonObject& o) { o["id"] = "item-1"; }, false},
        {"text of wrong type", [](QJsonObject& o) { o["text"] = 5; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QJsonObject object = sampleJson();
        c.change(object);
        EXPECT_EQ(KavoShareRecord::fromJson(object).has_value(), c.readable);
    }
    EXPECT_FALSE(KavoShareRecord::decoded("[1,2]"));
    EXPECT_FALSE(KavoShareRecord::decoded("{\"id\":"));
}

class KavoShareStoreTest : public SyncFolderTest {
protected:
    void SetUp() override
    {
        SyncFolderTest::SetUp();
        root = temp.path() + QStringLiteral("/cloud/KavoShare");
        items = root + QStringLiteral("/Items");
        outside = temp.path() + QStringLiteral("/out");
        ASSERT_TRUE(QDir().mkpath(outside));
    }

    KavoShareStore store()
    {
        return KavoShareStore([this]() -> std::optional<QString> { return root; },
                              [this] { return now; });
    }
    static KavoShareRecord added(const KavoShareStore::Added& result)
    {
        EXPECT_TRUE(std::holds_alternative<KavoShareRecord>(result));
        return std::holds_alternative<KavoShareRecord>(result) ? std::get<KavoShareRecord>(result)
                                                               : KavoShareRecord();
    }
    QString source(const QString& name, const QByteArray& bytes)
    {
        const QString path = outside + u'/' + name;
        write(path, bytes);
        return path;
    }
    QString itemFolder(const KavoShareRecord& record) const
    {
        return items + u'/' + KavoShareRecord::idString(record.id);
    }

    QString root;
    QString items;
    QString outside;
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());
    const QString alpha = QStringLiteral("alpha");
    const QString beta = QStringLiteral("beta");
};

TEST_F(KavoShareStoreTest, SharesFilesImagesAndTextsListedOldestFirstOnEveryComputer)
{
    const QByteArray body("first line\nsecond line\n");
    const KavoShareRecord file = added(store().addFile(source("notes.txt", body), alpha));
    now = now.addSecs(5);
    const KavoShareRecord image = added(store().addImageData(jpegBytes, "public.jpeg", beta));
    now = now.addSecs(5);
    const KavoShareRecord text = added(store().addText(QStringLiteral("grüß"), alpha));

    EXPECT_EQ(file.name, "notes.txt");
    EXPECT_EQ(file.byteCount, body.size());
    EXPECT_FALSE(file.uploaded);
    EXPECT_EQ(image.name, "Image.jpeg");
    EXPECT_EQ(image.typeIdentifier, "public.jpeg");
    EXPECT_EQ(text.name, "Text");
    EXPECT_EQ(text.byteCount, 6);
    EXPECT_TRUE(text.uploaded);
    EXPECT_EQ(contents(itemFolder(file) + "/notes.txt"), body);
    EXPECT_EQ(contents(source("notes.txt", body)), body);
    EXPECT_EQ(entries(itemFolder(text)), QStringList({".tolvane-sync.lock", "item.json"}));
    // No temporary copy or writer's marker stays behind once the record is written.
    EXPECT_EQ(entries(itemFolder(file)),
              QStringList({".tolvane-sync.lock", "item.json", "notes.txt"}));

    const QList<KavoShareRecord> expected{file, image, text};
    EXPECT_EQ(store().list(), expected);

    // Equal times fall back to the ids' upper-case order.
    now = QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc());
    const KavoShareRecord first = added(store().addText("x", beta));
    const KavoShareRecord second = added(store().addText("y", beta));
    const QList<KavoShareRecord> listed = store().list().mid(0, 2);
    EXPECT_EQ(QSet<QUuid>({listed[0].id, listed[1].id}), QSet<QUuid>({first.id, second.id}));
    EXPECT_LT(KavoShareRecord::idString(listed[0].id), KavoShareRecord::idString(listed[1].id));
}

TEST_F(KavoShareStoreTest, NamesImagesByTheirBytes)
{
    struct Case {
        const char* label;
        QByteArray data;
        std::optional<QString> type;
        const char* name;
        const char* identifier;
    };
    const Case cases[] = {
        {"PNG without type", pngBytes, std::nullopt, "Image.png", "public.png"},
        {"unknown type", pngBytes, QStringLiteral("org.example.none"), "Image.png", "public.png"},
        {"JPEG", jpegBytes, QStringLiteral("public.jpeg"), "Image.jpeg", "public.jpeg"},
        {"GIF", QByteArray("GIF89a\x01\0\x01\0", 10), std::nullopt, "Image.gif",
         "com.compuserve.gif"},
        {"TIFF", QByteArray("II*\0\x08\0\0\0", 8), std::nullopt, "Image.tiff", "public.tiff"},
        {"unknown bytes", QByteArray("hello"), QStringLiteral("public.jpeg"), "Image.png",
         "public.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const KavoShareRecord record = added(store().addImageData(c.data, c.type, alpha));
        EXPECT_EQ(record.name, c.name);
        EXPECT_EQ(record.typeIdentifier, c.identifier);
        EXPECT_EQ(contents(itemFolder(record) + u'/' + c.name), c.data);
    }
}

TEST_F(KavoShareStoreTest, RefusesFoldersAndKeepsTheRecordFileItsOwn)
{
    const QString folder = outside + QStringLiteral("/Photos");
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto refused = store().addFile(folder, alpha);
    ASSERT_TRUE(std::holds_alternative<KavoShareError>(refused));
    EXPECT_EQ(std::get<KavoShareError>(refused), KavoShareError::copyFailed);
    EXPECT_TRUE(entries(items).isEmpty());

    const auto missing = store().addFile(outside + "/nothing.txt", alpha);
    ASSERT_TRUE(std::holds_alternative<KavoShareError>(missing));
    EXPECT_EQ(std::get<KavoShareError>(missing), KavoShareError::copyFailed);
    EXPECT_TRUE(entries(items).isEmpty());

    const KavoShareRecord record = added(store().addFile(source("item.json", "{\"a\":1}"), alpha));
    EXPECT_EQ(record.name, "item (shared).json");
    EXPECT_EQ(contents(itemFolder(record) + "/item (shared).json"), "{\"a\":1}");
    EXPECT_EQ(store().list(), QList<KavoShareRecord>{record});
}

TEST_F(KavoShareStoreTest, WithoutRootNothingIsWrittenOrListed)
{
    const KavoShareStore none([] { return std::optional<QString>(); });
    for (const auto& result : {none.addFile(source("a.txt", "a"), alpha),
                               none.addImageData(pngBytes, {}, alpha), none.addText("t", alpha)}) {
        ASSERT_TRUE(std::holds_alternative<KavoShareError>(result));
        EXPECT_EQ(std::get<KavoShareError>(result), KavoShareError::unavailable);
    }
    EXPECT_TRUE(none.list().isEmpty());
    EXPECT_TRUE(none.confirmUploads(alpha).isEmpty());
    EXPECT_EQ(none.copyContent(sampleRecord(), outside + "/x"), KavoShareError::unavailable);
}

TEST_F(KavoShareStoreTest, ConfirmsOnlyItsOwnCompleteUploads)
{
    const KavoShareRecord mine = added(store().addFile(source("a.bin", "aaaa"), alpha));
    now = now.addSecs(1);
    const KavoShareRecord held = added(store().addImageData(pngBytes, {}, alpha));
    const KavoShareRecord theirs = added(store().addFile(source("b.bin", "bbbb"), beta));
    added(store().addText("hello", alpha));
    const QString theirRecord = itemFolder(theirs) + "/item.json";
    const QByteArray theirBytes = contents(theirRecord);

    const QString heldContent = itemFolder(held) + "/Image.png";
    const SyncError quota{SyncError::cocoaErrorDomain,
                          SyncError::ubiquitousFileNotUploadedDueToQuota, nullptr};
    container->errors.insert(heldContent, quota);

    EXPECT_EQ(store().pendingUploadFiles(alpha),
              QStringList({itemFolder(mine) + "/a.bin", heldContent}));

    const QList<KavoShareStore::Upload> uploading = store().confirmUploads(alpha);
    ASSERT_EQ(uploading.size(), 1);
    EXPECT_EQ(uploading[0].first, held);
    ASSERT_TRUE(uploading[0].second);
    EXPECT_EQ(uploading[0].second->code, SyncError::ubiquitousFileNotUploadedDueToQuota);

    KavoShareRecord confirmed = mine;
    confirmed.uploaded = true;
    EXPECT_EQ(KavoShareRecord::decoded(contents(itemFolder(mine) + "/item.json")), confirmed);
    EXPECT_EQ(contents(theirRecord), theirBytes);
    EXPECT_EQ(store().pendingUploadFiles(alpha), QStringList{heldContent});

    // A content file that has not all arrived is not uploaded yet.
    const KavoShareRecord late = added(store().addFile(source("c.bin", "cccc"), alpha));
    write(itemFolder(late) + "/c.bin", "cc");
    EXPECT_EQ(store().confirmUploads(alpha).size(), 2);
}

TEST_F(KavoShareStoreTest, TakesByteIdenticalCopiesAndReportsGoneOrFailedWithoutLeavingFiles)
{
    QByteArray body;
    for (int i = 0; i < 70000; ++i)
        body.append(char(i * 7));
    const KavoShareRecord record = added(store().addFile(source("data.bin", body), alpha));
    const QList<KavoShareRecord> seen = store().list();
    ASSERT_EQ(seen.size(), 1);

    const QString taken = outside + "/taken.bin";
    EXPECT_EQ(store().copyContent(seen[0], taken), std::nullopt);
    EXPECT_EQ(contents(taken), body);

    KavoShareRecord wrongSize = seen[0];
    wrongSize.byteCount += 1;
    const QString short_ = outside + "/short.bin";
    EXPECT_EQ(store().copyContent(wrongSize, short_), KavoShareError::copyFailed);
    EXPECT_FALSE(QFile::exists(short_));

    store().remove(record.id);
    EXPECT_FALSE(QFile::exists(itemFolder(record)));
    const QString again = outside + "/again.bin";
    EXPECT_EQ(store().copyContent(seen[0], again), KavoShareError::gone);
    EXPECT_FALSE(QFile::exists(again));
    EXPECT_TRUE(store().list().isEmpty());
}

// A copy handed to a receiver lands in the user's folder: whatever already stands at the name
// it asks for is never lost, not to the copy and not to a copy that fails part way, and the new
// file has the mode any program gives a file there.
TEST_F(KavoShareStoreTest, CopiesOutWithoutEverDestroyingWhatStandsAtTheDestination)
{
    const QByteArray body = QByteArray("shared bytes ").repeated(500);
    added(store().addFile(source("harbour.png", body), alpha));
    const KavoShareRecord record = store().list().value(0);
    KavoShareRecord wrongSize = record;
    wrongSize.byteCount += 1;
    const mode_t mask = ::umask(022);
    const auto restoreMask = qScopeGuard([mask] { ::umask(mask); });

    struct Case {
        const char* what;
        KavoShareRecord record;
        bool besideExisting;
        QStringList before; // names already in the folder
        std::optional<KavoShareError> result;
        QString landsAt; // empty: nowhere
    };
    const Case cases[] = {
        {"a free name", record, true, {}, std::nullopt, "harbour.png"},
        {"beside the user's file", record, true, {"harbour.png"}, std::nullopt, "harbour (2).png"},
        {"beside two",
         record,
         true,
         {"harbour.png", "harbour (2).png"},
         std::nullopt,
         "harbour (3).png"},
        {"a short copy over the user's file",
         wrongSize,
         false,
         {"harbour.png"},
         KavoShareError::copyFailed,
         {}},
        {"a short copy beside it",
         wrongSize,
         true,
         {"harbour.png"},
         KavoShareError::copyFailed,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = outside + "/out-" + QString::number(qHash(QString(c.what)));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& name : c.before)
            write(folder + u'/' + name, "the user's own " + name.toUtf8());
        QString landed;
        EXPECT_EQ(store().copyContent(c.record, folder + "/harbour.png", c.besideExisting, &landed),
                  c.result);
        for (const QString& name : c.before)
            EXPECT_EQ(contents(folder + u'/' + name), "the user's own " + name.toUtf8())
                << name.toStdString();
        QStringList expected = c.before;
        if (!c.landsAt.isEmpty()) {
            EXPECT_EQ(landed, folder + u'/' + c.landsAt);
            EXPECT_EQ(contents(landed), body);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(landed).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode_t(0644));
            expected.append(c.landsAt);
        }
        // Nothing half-made is left: no temporary, no empty file.
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected);
    }
}

TEST(KavoShareStoreNames, NumbersANameBeforeItsExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        {"report.pdf", "report (2).pdf"},
        {"archive.tar.gz", "archive.tar (2).gz"},
        {"README", "README (2)"},
        {".profile", ".profile (2)"},
    };
    for (const auto& [name, numbered] : cases)
        EXPECT_EQ(KavoShareStore::numberedName(name, 2), numbered) << name;
}

TEST_F(KavoShareStoreTest, CleansUpOnlyItsOwnUnfinishedSharesOnceOlderThanTheLimit)
{
    const auto unfinished = [&](const QString& writer, const QStringList& files) {
        const QString folder = items + u'/' + KavoShareRecord::idString(QUuid::createUuid());
        EXPECT_TRUE(QDir().mkpath(folder));
        if (!writer.isEmpty())
            write(folder + "/.tolvane-share-writer", writer.toUtf8());
        for (const QString& file : files)
            write(folder + u'/' + file, "x");
        if (!writer.isEmpty()) {
            QFile marker(folder + "/.tolvane-share-writer");
            EXPECT_TRUE(marker.open(QIODevice::ReadWrite));
            EXPECT_TRUE(marker.setFileTime(now, QFileDevice::FileModificationTime));
        }
        return folder;
    };
    const QString mine = unfinished(alpha, {"part.bin"});
    const QString theirs = unfinished(beta, {"part.bin"});
    const QString unmarked = unfinished({}, {"part.bin"});
    const QString arriving = unfinished(alpha, {".item.json.icloud"});
    const KavoShareRecord finished = added(store().addText("kept", alpha));

    store().removeUnfinishedShares(alpha, 86400, now.addSecs(86400));
    EXPECT_TRUE(QFile::exists(mine));

    store().removeUnfinishedShares(alpha, 86400, now.addSecs(86401));
    EXPECT_FALSE(QFile::exists(mine));
    EXPECT_TRUE(QFile::exists(theirs));
    EXPECT_TRUE(QFile::exists(unmarked));
    EXPECT_TRUE(QFile::exists(arriving));
    EXPECT_EQ(store().list(), QList<KavoShareRecord>{finished});
}

TEST_F(KavoShareStoreTest, SkipsHostilePeerFoldersAndNeverFollowsLinks)
{
    const QString elsewhere = temp.path() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    write(elsewhere + "/secret", "secret");

    struct Case {
        const char* label;
        std::function<void(const QString& folder, const QString& id)> plant;
    };
    const auto recordWith = [](const QString& id, const QString& name) {
        KavoShareRecord r = sampleRecord();
        r.id = QUuid::fromString(id);
        r.name = name;
        r.byteCount = 6;
        r.origin = QStringLiteral("beta");
        return r.encoded();
    };
    const Case cases[] = {
        {"name climbs out",
         [&](const QString& f, const QString& id) {
             QDir().mkpath(f);
             write(f + "/item.json", recordWith(id, "../x"));
         }},
        {"name is the record file",
         [&](const QString& f, const QString& id) {
             QDir().mkpath(f);
             write(f + "/item.json", recordWith(id, "item.json"));
         }},
        {"name is a placeholder",
         [&](const QString& f, const QString& id) {
             QDir().mkpath(f);
             write(f + "/item.json", recordWith(id, ".x.icloud"));
         }},
        {"item folder is a link",
         [&](const QString& f, const QString& id) {
             write(elsewhere + "/item.json", recordWith(id, "secret"));
             ASSERT_TRUE(QFile::link(elsewhere, f));
         }},
        {"record is a link",
         [&](const QString& f, const QString& id) {
             QDir().mkpath(f);
             write(elsewhere + "/record", recordWith(id, "secret"));
             ASSERT_TRUE(QFile::link(elsewhere + "/record", f + "/item.json"));
         }},
        {"content is a link",
         [&](const QString& f, const QString& id) {
             QDir().mkpath(f);
             write(f + "/item.json", recordWith(id, "secret"));
             ASSERT_TRUE(QFile::link(elsewhere + "/secret", f + "/secret"));
         }},
        {"record above 1 MiB",
         [&](const QString& f, const QString&) {
             QDir().mkpath(f);
             write(f + "/item.json", QByteArray(2 * 1024 * 1024, ' '));
         }},
        {"record is a FIFO",
         [&](const QString& f, const QString&) {
             QDir().mkpath(f);
             ASSERT_EQ(::mkfifo(QFile::encodeName(f + "/item.json").constData(), 0600), 0);
         }},
        {"record is a folder",
         [&](const QString& f, const QString&) { QDir().mkpath(f + "/item.json"); }},
        {"id is not the folder's",
         [&](const QString& f, const QString&) {
             QDir().mkpath(f);
             write(f + "/item.json", recordWith(QUuid::createUuid().toString(), "secret"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString id = KavoShareRecord::idString(QUuid::createUuid());
        const QString folder = items + u'/' + id;
        QDir().mkpath(items);
        c.plant(folder, id);
        QStringList refused;
        EXPECT_TRUE(store().list(&refused).isEmpty());
        EXPECT_EQ(refused.size(), 1) << refused.join(u'\n').toStdString();
        store().removeUnfinishedShares(beta, 0, now.addYears(1));
        store().remove(QUuid::fromString(id));
        EXPECT_FALSE(QFileInfo::exists(folder) || QFileInfo(folder).isSymLink());
        EXPECT_EQ(contents(elsewhere + "/secret"), "secret");
    }
}

// A peer that puts a FIFO where its record belongs loses that item only: the listing neither
// waits on it nor stops, and says why it skipped it.
TEST_F(KavoShareStoreTest, APeersRecordThatIsAFifoCostsOnlyThatItem)
{
    const KavoShareRecord mine = added(store().addText("mine", alpha));
    now = now.addSecs(1);
    const KavoShareRecord theirs = added(store().addText("theirs", beta));
    const QString planted = items + u'/' + KavoShareRecord::idString(QUuid::createUuid());
    ASSERT_TRUE(QDir().mkpath(planted));
    ASSERT_EQ(::mkfifo(QFile::encodeName(planted + "/item.json").constData(), 0600), 0);

    QStringList refused;
    EXPECT_EQ(store().list(&refused), (QList<KavoShareRecord>{mine, theirs}));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.first().contains(QStringLiteral("FIFO"))) << refused.first().toStdString();
}

// A share killed part way leaves its copy under a hidden temporary name; the next launch clears
// those from this computer's folders and leaves every other computer's alone, since one of them
// may be copying right now.
TEST_F(KavoShareStoreTest, RemovesPartialCopiesFromItsOwnFoldersOnly)
{
    const auto partial = [](const QString& folder, const QString& name) {
        QString temporary;
        const int fd = FileKit::createTemporary(folder + u'/' + name, temporary);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, "part", 4), 4);
        ::close(fd);
        return temporary;
    };
    const auto unfinished = [&](const QString& writer) {
        const QString folder = items + u'/' + KavoShareRecord::idString(QUuid::createUuid());
        EXPECT_TRUE(QDir().mkpath(folder));
        write(folder + "/.tolvane-share-writer", writer.toUtf8());
        return folder;
    };
    const QString mineUnfinished = unfinished(alpha);
    const QString mineFinished = itemFolder(added(store().addText("done", alpha)));
    const QString theirsUnfinished = unfinished(beta);
    const QString theirsFinished = itemFolder(added(store().addText("done", beta)));
    const QStringList removed = {
        partial(mineUnfinished, "Movie.mov"),
        partial(mineFinished, "item.json"),
    };
    write(mineUnfinished + "/.Movie.mov.sharing", "part"); // as copies were named before
    const QStringList kept = {
        partial(theirsUnfinished, "Movie.mov"),
        partial(theirsFinished, "item.json"),
    };

    EXPECT_EQ(store().removePartialCopies(alpha), 3);
    for (const QString& path : removed)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_FALSE(QFile::exists(mineUnfinished + "/.Movie.mov.sharing"));
    for (const QString& path : kept)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(mineUnfinished + "/.tolvane-share-writer"));
    EXPECT_EQ(store().list().size(), 2);
}

TEST_F(KavoShareStoreTest, TakesFromLowerCasePeerFoldersButNeverThroughALinkedContentFile)
{
    const KavoShareRecord record = added(store().addFile(source("a.txt", "peer!!"), beta));
    const QString lower = items + u'/' + record.id.toString(QUuid::WithoutBraces);
    ASSERT_TRUE(QDir().rename(itemFolder(record), lower));
    ASSERT_EQ(store().list(), QList<KavoShareRecord>{record});

    const QString taken = outside + "/taken.txt";
    EXPECT_EQ(store().copyContent(record, taken), std::nullopt);
    EXPECT_EQ(contents(taken), "peer!!");

    // Replaced by a link after it was listed: the take fails and delivers nothing.
    write(outside + "/private", "secret");
    ASSERT_TRUE(QFile::remove(lower + "/a.txt"));
    ASSERT_TRUE(QFile::link(outside + "/private", lower + "/a.txt"));
    const QString again = outside + "/again.txt";
    EXPECT_EQ(store().copyContent(record, again), KavoShareError::copyFailed);
    EXPECT_FALSE(QFile::exists(again));

    store().remove(record.id);
    EXPECT_FALSE(QFileInfo::exists(lower));
    EXPECT_EQ(contents(outside + "/private"), "secret");
}
