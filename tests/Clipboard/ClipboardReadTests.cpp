// How copies are read, kept around a paste and saved when reading or saving goes wrong: rich
// text the reader cannot take keeps its plain text, long documents are read off the main
// thread, a paste keeps only what is worth putting back, a clipboard still being read does not
// hold up the paste, a copy too large to read is told once, and a store write that fails is
// kept, told once and written again.
#include "ClipboardFixture.h"

#include "Clipboard/ClipboardPaster.h"
#include "Platform/RichText.h"
#include "Support/FileSizeLimit.h"
#include "Support/WaitFor.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace Types = Platform::PasteboardTypes;

namespace {

QByteArray rtfOf(const QString& text)
{
    return Platform::RichText::writeRtf(Platform::AttributedText(text));
}

// A board that hands its content out only once a test says it has been read, and can report
// content that was offered too large to read, as the desktop's clipboard does.
class ReadingBoard final : public Platform::PasteboardBoard {
public:
    QString name() const override { return inner.name(); }
    qint64 changeCount() const override { return inner.changeCount(); }
    QStringList types() const override { return inner.types(); }
    std::optional<QByteArray> data(const QString& type) const override { return inner.data(type); }
    QList<Platform::PasteboardItem> items() const override { return inner.items(); }
    qint64 clearContents() override { return inner.clearContents(); }
    bool setData(const QByteArray& bytes, const QString& type) override
    {
        return inner.setData(bytes, type);
    }
    bool writeItems(const QList<Platform::PasteboardItem>& items) override
    {
        return inner.writeItems(items);
    }
    std::optional<qint64> refusedBytes() const override { return refused; }
    void setReadLimit(qint64 bytes) override { limit = bytes; }
    void whenContentRead(int deadline, QObject*, std::function<void(bool)> done) override
    {
        if (!reading) {
            done(true);
            return;
        }
        deadlines << deadline;
        waiting.push_back(std::move(done));
    }

    Platform::InProcessPasteboardBoard inner{Platform::Pasteboard::generalName};
    std::optional<qint64> refused;
    qint64 limit = 0;
    bool reading = false;
    QList<int> deadlines;
    std::vector<std::function<void(bool)>> waiting;
};

} // namespace

TEST_F(ClipboardTest, RichTextTheReaderCannotTakeKeepsThePlainTextOffered)
{
    // One byte beyond what the reader takes, still a well-formed document.
    QByteArray huge = rtfOf(QStringLiteral("x"));
    huge.insert(huge.lastIndexOf('}'),
                QByteArray(Platform::RichText::maxInputBytes - huge.size() + 1, 'y'));
    ASSERT_GT(huge.size(), Platform::RichText::maxInputBytes);
    struct Case {
        const char* name;
        std::initializer_list<std::pair<QString, QByteArray>> entries;
        QString text;
    };
    const Case cases[] = {
        {"beyond the reader's cap",
         {{Types::rtf, huge}, {Types::plainText, "the plain one"}},
         "the plain one"},
        {"not RTF at all",
         {{Types::rtf, "no rtf here"}, {Types::plainText, "plain again"}},
         "plain again"},
        {"readable RTF still gives its own text",
         {{Types::rtf, rtfOf("from the rtf")}, {Types::plainText, "not this"}},
         "from the rtf"},
        {"unreadable and nothing beside it", {{Types::rtf, "no rtf here"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        copy(c.entries);
        const auto payload = ClipboardMonitor::capture(board());
        ASSERT_TRUE(payload);
        EXPECT_EQ(payload->kind(), ClipPayload::Case::richText);
        EXPECT_EQ(payload->string(), c.text);
    }
}

TEST_F(ClipboardTest, ALongDocumentIsReadOffTheMainThreadAndAStaleOneIsDropped)
{
    auto model = makeModel();
    model->monitor().stop();
    const QString words = QStringLiteral("long words ").repeated(40'000);
    copy({{Types::rtf, rtfOf(words)}});
    model->monitor().poll();
    EXPECT_TRUE(model->items().isEmpty()) << "not read on the main thread";
    EXPECT_TRUE(model->monitor().isCapturing());
    ASSERT_TRUE(waitFor([&] { return !model->items().isEmpty(); }, 60000));
    EXPECT_EQ(model->items().first()->text().trimmed(), words.trimmed());

    // A newer copy arrives while the long one is being read: only the newer one is recorded.
    copy({{Types::rtf, rtfOf(QStringLiteral("stale ").repeated(60'000))}});
    model->monitor().poll();
    copyText(QStringLiteral("newer"));
    model->monitor().poll();
    ASSERT_TRUE(waitFor([&] { return !model->monitor().isCapturing(); }, 60000));
    QCoreApplication::processEvents();
    ASSERT_EQ(model->items().size(), 2);
    EXPECT_EQ(model->items().first()->text(), QStringLiteral("newer"));
}

TEST_F(ClipboardTest, AShortDocumentOfManyColouredRunsIsReadOffTheMainThreadToo)
{
    // About 90 KB: what costs is the runs, not the length.
    QByteArray rtf = "{\\rtf1\\ansi{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue200;}";
    for (int i = 0; i < 10'000; ++i)
        rtf += (i % 2 ? "\\cf1 " : "\\cf2 ") + QByteArray("run ");
    rtf += "}";
    auto model = makeModel();
    model->monitor().stop();
    copy({{Types::rtf, rtf}});
    model->monitor().poll();
    EXPECT_TRUE(model->items().isEmpty()) << "not read on the main thread";
    ASSERT_TRUE(waitFor([&] { return !model->items().isEmpty(); }, 60000));
    EXPECT_TRUE(model->items().first()->text().startsWith(QStringLiteral("run run")));
}

TEST_F(ClipboardTest, OnlyWhatIsWorthPuttingBackIsKeptAndNothingBeyondTheCap)
{
    const auto item = [](std::initializer_list<std::pair<QString, QByteArray>> entries) {
        Platform::PasteboardItem made;
        for (const auto& [type, bytes] : entries)
            made.setData(bytes, type);
        return made;
    };
    struct Case {
        const char* name;
        QList<Platform::PasteboardItem> items;
        qint64 cap;
        std::optional<QList<Platform::PasteboardItem>> kept;
    };
    const Case cases[] = {
        {"text, HTML, RTF and file URLs stay; foreign types go",
         {item({{Types::plainText, "t"},
                {"application/x-foreign", "f"},
                {Types::html, "<b>h</b>"},
                {Types::rtf, "{\\rtf1 r}"},
                {Types::fileUrl, "file:///tmp/a"}})},
         1000,
         QList{item({{Types::plainText, "t"},
                     {Types::html, "<b>h</b>"},
                     {Types::rtf, "{\\rtf1 r}"},
                     {Types::fileUrl, "file:///tmp/a"}})}},
        {"one picture of several encodings",
         {item({{Types::png, "png"}, {"image/bmp", "bmp"}, {Types::tiff, "tiff"}})},
         1000,
         QList{item({{Types::png, "png"}})}},
        {"the secrecy marks stay with the secret",
         {item({{Types::plainText, "pw"}, {Types::passwordManagerHint, "secret"}})},
         1000,
         QList{item({{Types::plainText, "pw"}, {Types::passwordManagerHint, "secret"}})}},
        {"exactly the cap is kept",
         {item({{Types::png, QByteArray(100, 'p')}})},
         100,
         QList{item({{Types::png, QByteArray(100, 'p')}})}},
        {"beyond the cap nothing is kept",
         {item({{Types::plainText, "t"}}), item({{Types::png, QByteArray(100, 'p')}})},
         100,
         std::nullopt},
        {"an empty clipboard keeps an empty list", {}, 100, QList<Platform::PasteboardItem>{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClipboardMonitor::restorableItems(c.items, c.cap), c.kept);
    }
}

TEST_F(ClipboardTest, APasteDoesNotWaitLongForAClipboardStillBeingRead)
{
    ClipboardPasteWaits::install(std::make_shared<ScriptedClipboardPasteWaits>(
        [](int, std::function<void()> then) { then(); }));
    ReadingBoard slow;
    auto model = std::make_unique<ClipboardModel>(ClipboardStore::inMemory(), slow);
    model->monitor().stop();
    slow.inner.setString(QStringLiteral("users own"));
    const auto record = ClipItem::make(ClipPayload::text(QStringLiteral("pasted")));
    model->container().insert(record);

    struct Case {
        const char* name;
        bool readInTime;
        QString afterwards;
    };
    const Case cases[] = {
        {"read within the deadline: put back", true, "users own"},
        {"not read by the deadline: the pasted text stays", false, "pasted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slow.inner.clearContents();
        slow.inner.setString(QStringLiteral("users own"));
        slow.reading = true;
        QString seen;
        bool done = false;
        model->pasteWithoutDisturbingClipboard(
            record,
            [&](std::function<void()> pasted) {
                seen = slow.string().value_or(QString());
                pasted();
            },
            [&] { done = true; });
        EXPECT_TRUE(seen.isEmpty()) << "the paste waits for the read or the deadline";
        EXPECT_TRUE(model->monitor().isWritingSelf);
        ASSERT_EQ(slow.waiting.size(), 1u);
        EXPECT_EQ(slow.deadlines.last(), ClipboardModel::keepDeadlineMilliseconds);
        slow.reading = false;
        auto answer = std::move(slow.waiting.front());
        slow.waiting.clear();
        answer(c.readInTime);
        EXPECT_EQ(seen, QStringLiteral("pasted"));
        EXPECT_TRUE(done);
        EXPECT_EQ(slow.string(), c.afterwards);
        EXPECT_FALSE(model->monitor().isWritingSelf);
        EXPECT_EQ(model->monitor().lastChangeCount, slow.changeCount());
    }
    ClipboardPaster::resetForTesting();
}

TEST_F(ClipboardTest, ACopyTooLargeToReadIsToldOnceAndTheReadLimitFollowsTheSetting)
{
    ReadingBoard board;
    auto model = std::make_unique<ClipboardModel>(ClipboardStore::inMemory(), board);
    model->monitor().stop();
    EXPECT_EQ(board.limit, ClipboardStorageLimits::bytes(model->storageLimits().maxCaptureMB));
    auto limits = model->storageLimits();
    limits.maxCaptureMB = 50;
    model->setStorageLimits(limits);
    EXPECT_EQ(board.limit, 50'000'000);

    QList<ClipboardModel::DropReason> drops;
    QObject::connect(model.get(), &ClipboardModel::copyDropped, model.get(),
                     [&](ClipboardModel::DropReason reason) { drops << reason; });
    board.inner.clearContents();
    board.refused = 200'000'000;
    model->monitor().poll();
    model->monitor().poll();
    EXPECT_EQ(drops, QList{ClipboardModel::DropReason::tooLarge});
    EXPECT_TRUE(model->items().isEmpty());
    EXPECT_EQ(model->lastSkippedCaptureBytes(), 200'000'000);
    EXPECT_EQ(model->takeDropNotice(), QStringLiteral("Copy too large to keep"));
    EXPECT_FALSE(model->takeDropNotice()) << "shown once";

    board.refused.reset();
    board.inner.clearContents();
    board.inner.setString(QStringLiteral("small again"));
    model->monitor().poll();
    ASSERT_EQ(model->items().size(), 1);
    EXPECT_EQ(drops.size(), 1);
}

TEST_F(ClipboardTest, AFailedStoreWriteIsKeptToldOnceAndWrittenAgain)
{
    auto model = makeModel();
    model->monitor().stop();
    copyText(QStringLiteral("saved first"));
    model->monitor().poll();
    ASSERT_EQ(model->items().size(), 1);
    QList<ClipboardModel::DropReason> drops;
    QObject::connect(model.get(), &ClipboardModel::copyDropped, model.get(),
                     [&](ClipboardModel::DropReason reason) { drops << reason; });
    const auto logged = [&] {
        int lines = 0;
        for (const auto& entry : sim.log->entries)
            lines += entry.message.contains(QStringLiteral("could not be saved")) ? 1 : 0;
        return lines;
    };
    const QByteArray secret = "do not log me " + QByteArray(400'000, 'z');
    {
        const qint64 now = std::max(QFileInfo(storePath()).size(),
                                    QFileInfo(storePath() + QStringLiteral("-wal")).size());
        FileSizeLimit full(rlim_t(now + 4096));
        later(1);
        copyText(QString::fromLatin1(secret));
        model->monitor().poll();
        later(1);
        copyText(QString::fromLatin1("second " + secret));
        model->monitor().poll();
        model->container().retryUnsaved();
        EXPECT_TRUE(model->container().hasUnsavedChanges());
    }
    EXPECT_EQ(model->items().size(), 3) << "nothing is lost while the disk is full";
    EXPECT_EQ(logged(), 1);
    EXPECT_EQ(drops, QList{ClipboardModel::DropReason::notSaved});
    EXPECT_EQ(model->takeDropNotice(), QStringLiteral("Clipboard history could not be saved"));
    for (const auto& entry : sim.log->entries)
        EXPECT_FALSE(entry.message.contains(QStringLiteral("do not log me")));

    EXPECT_TRUE(model->container().retryUnsaved());
    EXPECT_FALSE(model->container().hasUnsavedChanges());
    model.reset();
    auto reopened = ClipboardStore::open(storePath());
    ASSERT_EQ(reopened->items().size(), 3);
    EXPECT_TRUE(reopened->items().first()->text().startsWith(QStringLiteral("second do not")));
}

TEST_F(ClipboardTest, CopiesThatFoundNoRoomAreSaidAndWrittenAtQuitOnceRoomCameBack)
{
    auto model = makeModel();
    model->monitor().stop();
    copyText(QStringLiteral("saved first"));
    model->monitor().poll();
    EXPECT_FALSE(model->unsavedNotice());
    {
        const qint64 now = std::max(QFileInfo(storePath()).size(),
                                    QFileInfo(storePath() + QStringLiteral("-wal")).size());
        FileSizeLimit full(rlim_t(now + 4096));
        for (int i = 1; i <= 2; ++i) {
            later(1);
            copyText(QStringLiteral("kept %1 ").arg(i) + QString(300'000, u'k'));
            model->monitor().poll();
        }
        EXPECT_EQ(model->container().unsavedCopies(), 2);
        // A file over the size limit reads as a full disk or as a failed write, by where the
        // limit cut the write.
        EXPECT_TRUE(model->unsavedNotice().value_or(QString()).startsWith(
            QStringLiteral("2 copies are waiting ")))
            << "the windows say so for as long as they wait";
    }
    // Room came back, and the quit comes before any retry.
    ASSERT_TRUE(model->container().hasUnsavedChanges());
    model.reset();
    auto reopened = ClipboardStore::open(storePath());
    ASSERT_EQ(reopened->items().size(), 3);
    EXPECT_TRUE(reopened->items().first()->text().startsWith(QStringLiteral("kept 2")));
}

TEST_F(ClipboardTest, AHistoryThatCannotBeOpenedAtLaunchKeepsTheRunsCopiesAndWritesThemLater)
{
    // A file with an older record, or none at all, on a disk that is full at launch.
    struct Case {
        const char* name;
        bool fileHoldsARecord;
    };
    const Case cases[] = {{"no file yet", false}, {"a file with a record", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(storePath() + suffix);
        if (c.fileHoldsARecord) {
            auto earlier = ClipboardStore::open(storePath());
            earlier->insert(ClipItem::makeText(QStringLiteral("from an earlier run")));
        }
        const int before = c.fileHoldsARecord ? 1 : 0;
        const QByteArray png("\x89PNG\r\n\x1a\nkept in memory", 22);
        std::unique_ptr<ClipboardModel> model;
        {
            FileSizeLimit full(0);
            model = makeModel();
            if (model->container().isPersistent())
                GTEST_SKIP() << "this file system opens the store without writing";
            EXPECT_TRUE(model->container().isWaitingForFile());
            EXPECT_EQ(model->takeDropNotice(),
                      QStringLiteral("Clipboard history could not be saved"))
                << "the window tells that the history is not saved";
            model->monitor().stop();
            later(1);
            copyText(QStringLiteral("copied on a full disk"));
            model->monitor().poll();
            later(1);
            copy({{Types::png, png}});
            model->monitor().poll();
            EXPECT_FALSE(model->container().retryUnsaved()) << "still full";
            EXPECT_EQ(model->items().size(), 2);
        }
        EXPECT_TRUE(model->container().retryUnsaved()) << "space came back";
        EXPECT_FALSE(model->container().isWaitingForFile());
        EXPECT_TRUE(model->container().isPersistent());
        EXPECT_FALSE(model->container().hasUnsavedChanges());
        EXPECT_EQ(model->items().size(), before + 2) << "the file's records come back beside";
        model.reset();

        auto reopened = ClipboardStore::open(storePath());
        ASSERT_EQ(reopened->items().size(), before + 2);
        EXPECT_EQ(reopened->items().at(0)->kind(), ClipKind::image);
        EXPECT_EQ(reopened->items().at(0)->imageData().value_or(QByteArray()), png);
        EXPECT_EQ(reopened->items().at(1)->text(), QStringLiteral("copied on a full disk"));
        if (c.fileHoldsARecord) {
            EXPECT_EQ(reopened->items().at(2)->text(), QStringLiteral("from an earlier run"));
        }
    }
}

TEST_F(ClipboardTest, CopiesOfARunWhoseFileNeverOpenedAreWrittenAtQuitWhenSpaceReturned)
{
    std::unique_ptr<ClipboardModel> model;
    {
        FileSizeLimit full(0);
        model = makeModel();
        if (model->container().isPersistent())
            GTEST_SKIP() << "this file system opens the store without writing";
        model->monitor().stop();
        copyText(QStringLiteral("made before quit"));
        model->monitor().poll();
    }
    // Nothing tried the file again before the quit.
    ASSERT_TRUE(model->container().isWaitingForFile());
    ASSERT_EQ(model->items().size(), 1);
    model.reset();
    auto reopened = ClipboardStore::open(storePath());
    ASSERT_EQ(reopened->items().size(), 1);
    EXPECT_EQ(reopened->items().first()->text(), QStringLiteral("made before quit"));
}

namespace {

// A picture of megabytes, new to the history.
QByteArray bigPicture(char fill)
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3'000'000, fill);
}

QStringList storedTexts(const QString& path)
{
    QStringList texts;
    const auto store = ClipboardStore::open(path);
    for (const auto& item : store->items())
        texts << (item->kind() == ClipKind::image ? QStringLiteral("<picture>") : item->text()) +
                     (item->isStarred() ? QStringLiteral(" *") : QString());
    return texts;
}

} // namespace

TEST_F(ClipboardTest, APictureOfMegabytesIsWrittenOffTheMainThreadAndTheChangesMeanwhileFollow)
{
    auto model = makeModel();
    model->monitor().stop();
    auto& store = model->container();
    model->recordClip(ClipPayload::text(QStringLiteral("older")), false);
    later(1);
    model->recordClip(ClipPayload::text(QStringLiteral("deleted meanwhile")), false);
    later(1);
    const QByteArray picture = bigPicture('p');
    model->recordClip(ClipPayload::image(picture), false);
    ASSERT_EQ(model->items().size(), 3);
    const ClipItemPtr shown = model->items().first();
    EXPECT_TRUE(store.isWritingInBackground()) << "in the history before it is written";
    EXPECT_EQ(shown->imageData().value_or(QByteArray()), picture);
    EXPECT_FALSE(model->unsavedNotice()) << "a write under way is not said as one that failed";

    // A pin, a delete and a copy made while the bytes are being written wait, then follow.
    shown->setStarred(true);
    model->remove(model->items().at(1));
    later(1);
    model->recordClip(ClipPayload::text(QStringLiteral("newest")), false);
    store.finishBackgroundWrites();
    // A second picture deleted while its write is under way leaves no row behind.
    later(1);
    model->recordClip(ClipPayload::image(bigPicture('q')), false);
    ASSERT_TRUE(store.isWritingInBackground());
    model->remove(model->items().first());
    store.finishBackgroundWrites();
    EXPECT_FALSE(store.isWritingInBackground());
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(shown->imageData().value_or(QByteArray()), picture) << "read from the file now";
    EXPECT_EQ(storedTexts(storePath()),
              (QStringList{QStringLiteral("newest"), QStringLiteral("<picture> *"),
                           QStringLiteral("older")}));
    model.reset();
    EXPECT_EQ(storedTexts(storePath()),
              (QStringList{QStringLiteral("newest"), QStringLiteral("<picture> *"),
                           QStringLiteral("older")}));
}

TEST_F(ClipboardTest, APictureThatFindsNoRoomIsKeptSaidAndWrittenOnceThereIsRoom)
{
    auto model = makeModel();
    model->monitor().stop();
    auto& store = model->container();
    model->recordClip(ClipPayload::text(QStringLiteral("saved first")), false);
    const QByteArray picture = bigPicture('r');
    {
        const qint64 now = std::max(QFileInfo(storePath()).size(),
                                    QFileInfo(storePath() + QStringLiteral("-wal")).size());
        FileSizeLimit full(rlim_t(now + 4096));
        later(1);
        model->recordClip(ClipPayload::image(picture), false);
        store.finishBackgroundWrites();
        EXPECT_EQ(store.unsavedCopies(), 1);
        EXPECT_TRUE(model->unsavedNotice().value_or(QString()).startsWith(
            QStringLiteral("1 copy is waiting ")));
        EXPECT_EQ(model->takeDropNotice(), QStringLiteral("Clipboard history could not be saved"));
        EXPECT_FALSE(store.retryUnsaved()) << "still full";
        store.finishBackgroundWrites();
        EXPECT_EQ(store.unsavedCopies(), 1);
        EXPECT_EQ(model->items().first()->imageData().value_or(QByteArray()), picture);
    }
    EXPECT_FALSE(store.retryUnsaved()) << "handed to the writer again";
    store.finishBackgroundWrites();
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_FALSE(model->unsavedNotice());
    model.reset();
    auto reopened = ClipboardStore::open(storePath());
    ASSERT_EQ(reopened->items().size(), 2);
    EXPECT_EQ(reopened->items().first()->imageData().value_or(QByteArray()), picture);
}
