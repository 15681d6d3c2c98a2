#include "Platform/InProcessPasteboard.h"
#include "Platform/Platform.h"
#include "Platform/linux/qt/QtClipboardPasteboard.h"
#include "Platform/linux/x11/selection/X11SelectionTime.h"
#include "Platform/sim/Simulations.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

PasteboardItem item(std::initializer_list<std::pair<QString, QByteArray>> entries)
{
    PasteboardItem result;
    for (const auto& [type, data] : entries)
        result.setData(data, type);
    return result;
}

} // namespace

TEST(PasteboardTypes, MapEveryStoredTypeToOneMimeTypeAndBack)
{
    struct Case {
        QString type;
        QString mime;
    };
    const Case cases[] = {
        {PasteboardTypes::plainText, "text/plain;charset=utf-8"},
        {PasteboardTypes::png, "image/png"},
        {PasteboardTypes::jpeg, "image/jpeg"},
        {PasteboardTypes::tiff, "image/tiff"},
        {PasteboardTypes::heic, "image/heic"},
        {PasteboardTypes::gif, "image/gif"},
        {PasteboardTypes::rtf, "text/rtf"},
        {PasteboardTypes::html, "text/html"},
        {PasteboardTypes::flatRtfd, "application/x-tolvane-flat-rtfd"},
        {PasteboardTypes::fileUrl, "text/uri-list"},
        // Foreign types and the secrecy marks pass through unchanged.
        {PasteboardTypes::passwordManagerHint, "x-kde-passwordManagerHint"},
        {"application/x-nspasteboard-concealed-type", "application/x-nspasteboard-concealed-type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        EXPECT_EQ(PasteboardTypes::mimeType(c.type), c.mime);
        EXPECT_EQ(PasteboardTypes::typeIdentifier(c.mime), c.type);
    }
    EXPECT_EQ(PasteboardTypes::typeIdentifier("text/plain"), PasteboardTypes::plainText);
    EXPECT_EQ(PasteboardTypes::typeIdentifier("application/rtf"), PasteboardTypes::rtf);
}

TEST(InProcessPasteboard, KeepsSeveralItemsAndMovesItsCounterOnlyOnClear)
{
    InProcessPasteboardBoard board("test");
    EXPECT_EQ(board.changeCount(), 0);
    EXPECT_EQ(board.clearContents(), 1);
    board.setString("hello");
    board.setData("x", PasteboardTypes::remoteClipboard);
    board.writeItems({item({{PasteboardTypes::png, "PNG"}})});
    EXPECT_EQ(board.changeCount(), 1);

    EXPECT_EQ(board.types(), (QStringList{PasteboardTypes::plainText,
                                          PasteboardTypes::remoteClipboard, PasteboardTypes::png}));
    EXPECT_EQ(board.string(), QString("hello"));
    EXPECT_EQ(board.data(PasteboardTypes::png), QByteArray("PNG"));
    EXPECT_EQ(board.items().size(), 2);
    EXPECT_FALSE(board.data(PasteboardTypes::gif));

    EXPECT_EQ(board.clearContents(), 2);
    EXPECT_TRUE(board.items().isEmpty());
}

TEST(InProcessPasteboard, CountsReadsOfContentButNotOfTheCounter)
{
    InProcessPasteboardBoard board("test");
    for (int i = 0; i < 100; ++i)
        (void)board.changeCount();
    EXPECT_EQ(board.contentReads(), 0);
    (void)board.types();
    (void)board.data(PasteboardTypes::plainText);
    EXPECT_EQ(board.contentReads(), 2);
}

TEST(InProcessPasteboard, ReadsLocalFileUrlsFromUriLists)
{
    InProcessPasteboardBoard board("test");
    board.clearContents();
    board.setData(
        "# comment\r\nfile:///tmp/a.png\r\nhttps://example.invalid/x\r\nfile:///tmp/b%20c.gif\n",
        PasteboardTypes::fileUrl);
    const auto urls = board.fileUrls();
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[0].toLocalFile(), "/tmp/a.png");
    EXPECT_EQ(urls[1].toLocalFile(), "/tmp/b c.gif");
}

TEST(SimPasteboard, NamesReachTheirOwnBoardsAndGeneralIsShared)
{
    auto sim = sim::installSimulations();
    auto& service = Platform::pasteboard();
    EXPECT_EQ(&service.named(Pasteboard::generalName), &service.general());
    auto& privateBoard = service.named("com.tolvane.selftest.clipboard");
    EXPECT_NE(&privateBoard, &service.general());
    EXPECT_EQ(&privateBoard, &service.named("com.tolvane.selftest.clipboard"));

    PlainPasteboard::copy("42");
    EXPECT_EQ(PlainPasteboard::read(), QString("42"));
    EXPECT_FALSE(privateBoard.string());

    sim.pasteboard->copyFromOtherApp({item({{PasteboardTypes::gif, "GIF89a"}})});
    EXPECT_FALSE(PlainPasteboard::read());
    EXPECT_EQ(service.general().changeCount(), 2);
    uninstall();
}

// The general board over the toolkit's clipboard (the offscreen one here).
TEST(QtClipboardBoard, CountsOwnWritesOnceAndOtherWritersOnTheirNotice)
{
    linux_backend::QtClipboardPasteboard service;
    auto& board = service.general();
    const qint64 start = board.changeCount();

    board.clearContents();
    board.setString("ours");
    board.setData("<b>ours</b>", PasteboardTypes::html);
    QCoreApplication::processEvents();
    EXPECT_EQ(board.changeCount(), start + 1);
    EXPECT_EQ(board.string(), QString("ours"));
    EXPECT_EQ(board.data(PasteboardTypes::html), QByteArray("<b>ours</b>"));
    EXPECT_TRUE(board.types().contains(PasteboardTypes::html));

    // Another writer of the same clipboard.
    auto* mime = new QMimeData;
    mime->setData("image/png", "PNGDATA");
    mime->setData("x-kde-passwordManagerHint", "secret");
    QGuiApplication::clipboard()->setMimeData(mime);
    QCoreApplication::processEvents();
    EXPECT_EQ(board.changeCount(), start + 2);
    EXPECT_EQ(board.data(PasteboardTypes::png), QByteArray("PNGDATA"));
    EXPECT_EQ(board.data(PasteboardTypes::passwordManagerHint), QByteArray("secret"));
    EXPECT_FALSE(board.types().contains("application/x-qt-image"));

    const auto items = board.items();
    ASSERT_EQ(items.size(), 1);
    board.clearContents();
    board.writeItems(items);
    EXPECT_EQ(board.data(PasteboardTypes::png), QByteArray("PNGDATA"));
    EXPECT_EQ(board.changeCount(), start + 3);

    EXPECT_NE(&service.named("private"), &board);
    EXPECT_EQ(&service.named(Pasteboard::generalName), &board);
}

// The desktop clipboard's reads: a change noticed during a read waits for it instead of
// abandoning it, one waiting read stands for many notices, and a read that outlasts the
// overtake time, or our own write, gives way.
TEST(SelectionReadQueue, ANoticeDuringAReadWaitsForItUnlessItOutlastsTheOvertakeTime)
{
    using Queue = linux_backend::SelectionReadQueue;
    using Step = Queue::Step;
    Queue queue;
    EXPECT_EQ(queue.noticed(), Step::startRead) << "nothing under way: read at once";
    EXPECT_EQ(queue.noticed(), Step::armTimer) << "the read under way is not abandoned";
    EXPECT_EQ(queue.noticed(), Step::none) << "one waiting read stands for every later notice";
    EXPECT_TRUE(queue.isWaiting());
    EXPECT_EQ(queue.finished(), Step::startRead) << "the waiting change is read next";
    EXPECT_TRUE(queue.isReading());
    EXPECT_EQ(queue.overtakeDue(), Step::none) << "a timer left over starts nothing";
    EXPECT_EQ(queue.finished(), Step::none);
    EXPECT_FALSE(queue.isReading());

    // An owner that never answers holds the next change back for the overtake time only.
    EXPECT_EQ(queue.noticed(), Step::startRead);
    EXPECT_EQ(queue.noticed(), Step::armTimer);
    EXPECT_EQ(queue.overtakeDue(), Step::startRead);
    EXPECT_FALSE(queue.isWaiting());
    EXPECT_EQ(queue.finished(), Step::none);

    // Our own write ends what was read and what waited.
    queue.started();
    EXPECT_EQ(queue.noticed(), Step::armTimer);
    queue.ownWrite();
    EXPECT_FALSE(queue.isReading());
    EXPECT_EQ(queue.overtakeDue(), Step::none);
    EXPECT_EQ(queue.noticed(), Step::startRead);
}

// Another program's selection request stamped ahead of the server's clock is turned into one for
// "now" before the toolkit takes its time in; a request in the past, for "now" or within the
// server's clock passes unchanged, and the server is asked only when the request is later than
// the latest time known. The clock is a 32-bit circle.
TEST(SelectionTime, ARequestStampedAheadOfTheServerBecomesOneForNow)
{
    namespace x11 = linux_backend::x11;
    struct Case {
        const char* name;
        xcb_timestamp_t requested;
        xcb_timestamp_t known;
        std::optional<xcb_timestamp_t> now;
        xcb_timestamp_t kept;
        bool asked;
    };
    constexpr xcb_timestamp_t wallClockSeconds = 1'798'439'536;
    const Case cases[] = {
        {"a request for now", XCB_CURRENT_TIME, 5000, 6000, XCB_CURRENT_TIME, false},
        {"a request before the latest known time", 4000, 5000, 6000, 4000, false},
        {"a request at the latest known time", 5000, 5000, 6000, 5000, false},
        {"a request after it, within the server's clock", 5500, 5000, 6000, 5500, true},
        {"a request at the server's time", 6000, 5000, 6000, 6000, true},
        {"a request stamped with the wall clock in seconds", wallClockSeconds, 5000, 6000,
         XCB_CURRENT_TIME, true},
        {"a request a millisecond ahead", 6001, 5000, 6000, XCB_CURRENT_TIME, true},
        {"no time known yet", 5500, XCB_CURRENT_TIME, 6000, 5500, true},
        {"a server that does not answer", wallClockSeconds, 5000, std::nullopt, wallClockSeconds,
         true},
        {"across the clock's wrap, within it", 10, 0xFFFF'FF00u, 20, 10, true},
        {"across the clock's wrap, ahead of it", 30, 0xFFFF'FF00u, 20, XCB_CURRENT_TIME, true},
    };
    for (const Case& c : cases) {
        bool asked = false;
        const auto result = x11::checkRequestTime(c.requested, c.known, [&] {
            asked = true;
            return c.now;
        });
        EXPECT_EQ(result.time, c.kept) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(result.askedServer, c.asked) << c.name;
        EXPECT_EQ(result.rewritten, c.kept != c.requested) << c.name;
    }
}
