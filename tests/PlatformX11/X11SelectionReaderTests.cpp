#include "Platform/linux/x11/selection/X11SelectionReader.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include "Support/X11Client.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

using Platform::linux_backend::SelectionContents;
using Platform::linux_backend::X11SelectionReader;

namespace {

// Another program owning CLIPBOARD and offering one target. It answers at once, never, or
// hands the content over in chunks (announcing a size that may be a lie). Only its own thread
// touches its connection once it runs.
class ClipboardOwner {
public:
    enum class Answer { whole, never, incremental };
    struct Offer {
        QByteArray target;
        QByteArray content;
        Answer answer = Answer::whole;
        // The size an incremental answer announces; -1 announces the true size.
        qint64 announced = -1;
        int chunkBytes = 64 * 1024;
        // Further targets listed beside it (answered empty), such as a secrecy mark.
        QList<QByteArray> alsoOffered = {};
        // An incremental transfer that never ends: a full chunk at every deletion.
        bool endless = false;
        // How many targets stand in the list before `target` (all one junk atom).
        int targetsBefore = 0;
    };

    explicit ClipboardOwner(Offer offer) : offer_(std::move(offer))
    {
        Display* d = client_.display();
        window_ = XCreateSimpleWindow(d, client_.root(), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(d, "CLIPBOARD", False);
        targets_ = XInternAtom(d, "TARGETS", False);
        incr_ = XInternAtom(d, "INCR", False);
        target_ = XInternAtom(d, offer_.target.constData(), False);
        for (const QByteArray& name : offer_.alsoOffered)
            also_.push_back(XInternAtom(d, name.constData(), False));
        XSetSelectionOwner(d, clipboard_, window_, CurrentTime);
        client_.sync();
        stop_ = eventfd(0, EFD_CLOEXEC);
        thread_ = std::thread([this] { serve(); });
    }
    ~ClipboardOwner()
    {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(stop_, &one, sizeof one);
        thread_.join();
        ::close(stop_);
        XDestroyWindow(client_.display(), window_);
        client_.sync();
    }

    int chunksSent() const { return chunks_; }
    // An incremental transfer got to its empty last chunk.
    bool finished() const { return finished_; }
    int requests() const { return requests_; }
    // Requests for content, TARGETS aside: what a one-shot owner counts.
    int contentRequests() const { return contentRequests_; }

private:
    void notify(const XSelectionRequestEvent& request, Atom property)
    {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.property = property;
        reply.xselection.time = request.time;
        XSendEvent(client_.display(), request.requestor, False, 0, &reply);
    }

    void answer(const XSelectionRequestEvent& request)
    {
        Display* d = client_.display();
        ++requests_;
        if (offer_.answer == Answer::never)
            return;
        if (request.target != targets_)
            ++contentRequests_;
        if (request.target == targets_) {
            std::vector<Atom> list(size_t(offer_.targetsBefore), XA_INTEGER);
            list.insert(list.end(), {targets_, target_});
            list.insert(list.end(), also_.begin(), also_.end());
            XChangeProperty(d, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
            notify(request, request.property);
        } else if (std::find(also_.begin(), also_.end(), request.target) != also_.end()) {
            XChangeProperty(d, request.requestor, request.property, request.target, 8,
                            PropModeReplace, nullptr, 0);
            notify(request, request.property);
        } else if (request.target != target_) {
            notify(request, None);
        } else if (offer_.answer == Answer::whole) {
            XChangeProperty(d, request.requestor, request.property, target_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offer_.content.constData()),
                            int(offer_.content.size()));
            notify(request, request.property);
        } else {
            const long size =
                offer_.announced >= 0 ? long(offer_.announced) : long(offer_.content.size());
            XSelectInput(d, request.requestor, PropertyChangeMask);
            XChangeProperty(d, request.requestor, request.property, incr_, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            requestor_ = request.requestor;
            property_ = request.property;
            sent_ = 0;
            notify(request, request.property);
        }
        XFlush(d);
    }

    // The requestor deleted the property: the next chunk, and an empty one at the end.
    void sendChunk()
    {
        Display* d = client_.display();
        const qint64 left = offer_.content.size() - sent_;
        int length = int(std::min<qint64>(left, offer_.chunkBytes));
        if (sent_ < 0)
            return;
        if (offer_.endless) {
            length = int(std::min<qint64>(offer_.content.size(), offer_.chunkBytes));
            sent_ = 0;
        }
        if (length == 0)
            finished_ = true;
        XChangeProperty(d, requestor_, property_, target_, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offer_.content.constData() + sent_),
                        length);
        XFlush(d);
        ++chunks_;
        sent_ = length == 0 ? -1 : sent_ + length;
    }

    void serve()
    {
        Display* d = client_.display();
        for (;;) {
            while (XPending(d)) {
                XEvent event;
                XNextEvent(d, &event);
                if (event.type == SelectionRequest)
                    answer(event.xselectionrequest);
                else if (event.type == PropertyNotify && event.xproperty.window == requestor_ &&
                         event.xproperty.atom == property_ &&
                         event.xproperty.state == PropertyDelete)
                    sendChunk();
            }
            pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {stop_, POLLIN, 0}};
            ::poll(fds, 2, -1);
            if (fds[1].revents & POLLIN)
                return;
        }
    }

    X11Client client_;
    Offer offer_;
    Window window_ = 0;
    Atom clipboard_ = 0, targets_ = 0, incr_ = 0, target_ = 0;
    Window requestor_ = 0;
    Atom property_ = 0;
    qint64 sent_ = -1;
    std::atomic<int> chunks_{0};
    std::atomic<bool> finished_{false};
    std::atomic<int> requests_{0};
    std::atomic<int> contentRequests_{0};
    std::vector<Atom> also_;
    int stop_ = -1;
    std::thread thread_;
};

QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 4096) % 26);
    return bytes;
}

SelectionContents readOnce(X11SelectionReader& reader, const X11SelectionReader::Limits& limits)
{
    QObject context;
    std::optional<SelectionContents> result;
    reader.read(limits, &context, [&](SelectionContents contents) { result = contents; });
    // Generous: the reader's own deadlines end every read long before.
    EXPECT_TRUE(waitFor([&] { return result.has_value(); }, 60000));
    return result.value_or(SelectionContents{});
}

X11SelectionReader::Limits limits(qint64 maximumBytes)
{
    X11SelectionReader::Limits limits;
    limits.maximumBytes = maximumBytes;
    limits.answerMilliseconds = 300;
    limits.totalMilliseconds = 20000;
    return limits;
}

} // namespace

TEST(X11SelectionReader, AnOwnerThatNeverAnswersCostsOneReadAndTheNextOwnerIsReadAgain)
{
    X11SelectionReader reader(qgetenv("DISPLAY"));
    ASSERT_TRUE(reader.isOpen());
    {
        ClipboardOwner silent(
            {"text/plain;charset=utf-8", "never seen", ClipboardOwner::Answer::never});
        const auto contents = readOnce(reader, limits(1'000'000));
        EXPECT_EQ(contents.outcome, SelectionContents::Outcome::noAnswer);
        EXPECT_TRUE(contents.data.isEmpty());
        EXPECT_GE(silent.requests(), 1);
    }
    ClipboardOwner answering(
        {"text/plain;charset=utf-8", "copied after", ClipboardOwner::Answer::whole});
    const auto contents = readOnce(reader, limits(1'000'000));
    EXPECT_EQ(contents.outcome, SelectionContents::Outcome::read);
    ASSERT_EQ(contents.data.size(), 1);
    EXPECT_EQ(contents.data.first().second, "copied after");
}

TEST(X11SelectionReader, ANewerReadAbandonsOneWaitingForASilentOwner)
{
    X11SelectionReader reader(qgetenv("DISPLAY"));
    ASSERT_TRUE(reader.isOpen());
    ClipboardOwner silent({"text/plain;charset=utf-8", "", ClipboardOwner::Answer::never});
    QObject context;
    std::optional<SelectionContents> first;
    std::optional<SelectionContents> second;
    auto slow = limits(1'000'000);
    slow.answerMilliseconds = 60000;
    reader.read(slow, &context, [&](SelectionContents c) { first = c; });
    reader.read(limits(1'000'000), &context, [&](SelectionContents c) { second = c; });
    ASSERT_TRUE(waitFor([&] { return first && second; }, 30000));
    EXPECT_EQ(first->outcome, SelectionContents::Outcome::abandoned);
    EXPECT_EQ(second->outcome, SelectionContents::Outcome::noAnswer);
}

TEST(X11SelectionReader, ContentIsSizedAndRefusedAboveTheLimitWhileItIsRead)
{
    using Answer = ClipboardOwner::Answer;
    struct Case {
        const char* name;
        qint64 size;
        Answer answer;
        qint64 announced;
        qint64 limit;
        bool read;
        qint64 refusedAtLeast;
    };
    const Case cases[] = {
        {"an incremental transfer arrives whole", 3'000'000, Answer::incremental, -1, 25'000'000,
         true, 0},
        {"a transfer of exactly the limit is read", 400'000, Answer::incremental, -1, 400'000, true,
         0},
        {"a transfer announced above the limit runs to its end unread", 200'000,
         Answer::incremental, 30'000'000, 25'000'000, false, 30'000'000},
        {"a transfer that outgrows what it announced is cut off at the limit", 900'000,
         Answer::incremental, 100'000, 500'000, false, 500'001},
        {"a whole property above the limit is not read", 300'000, Answer::whole, -1, 200'000, false,
         300'000},
        {"a whole property within the limit is read", 300'000, Answer::whole, -1, 300'000, true, 0},
    };
    X11SelectionReader reader(qgetenv("DISPLAY"));
    ASSERT_TRUE(reader.isOpen());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray content = pattern(c.size);
        ClipboardOwner owner({"image/png", content, c.answer, c.announced, 64 * 1024});
        const auto contents = readOnce(reader, limits(c.limit));
        EXPECT_EQ(contents.outcome, SelectionContents::Outcome::read);
        EXPECT_TRUE(contents.targets.contains("image/png"));
        if (c.read) {
            ASSERT_EQ(contents.data.size(), 1);
            EXPECT_EQ(contents.data.first().first, "image/png");
            EXPECT_TRUE(contents.data.first().second == content);
            EXPECT_FALSE(contents.refusedBytes);
        } else {
            EXPECT_TRUE(contents.data.isEmpty());
            ASSERT_TRUE(contents.refusedBytes);
            EXPECT_GE(*contents.refusedBytes, c.refusedAtLeast);
            // An owner left waiting for us would serve nobody else, the user's paste included.
            if (c.answer == Answer::incremental) {
                EXPECT_TRUE(owner.finished());
            }
        }
    }
}

TEST(X11SelectionReader, AConcealedCopyIsKnownByItsTargetsAndNeverAskedForItsContent)
{
    X11SelectionReader reader({});
    ASSERT_TRUE(reader.isOpen());
    struct Case {
        const char* name;
        QList<QByteArray> marks;
        int contentRequests;
    };
    const Case cases[] = {
        {"plain copy", {}, 1},
        {"concealed", {"application/x-nspasteboard-concealed-type"}, 0},
        {"transient", {"org.nspasteboard.TransientType"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardOwner owner(
            {"UTF8_STRING", "hunter2", ClipboardOwner::Answer::whole, -1, 64 * 1024, c.marks});
        const SelectionContents contents = readOnce(reader, limits(1'000'000));
        EXPECT_EQ(contents.outcome, SelectionContents::Outcome::read);
        EXPECT_EQ(owner.contentRequests(), c.contentRequests);
        EXPECT_EQ(X11SelectionReader::isConcealed(contents.targets), !c.marks.isEmpty());
        for (const QByteArray& mark : c.marks)
            EXPECT_TRUE(contents.targets.contains(mark));
        if (c.marks.isEmpty()) {
            ASSERT_EQ(contents.data.size(), 1);
            EXPECT_EQ(contents.data.first().second, QByteArray("hunter2"));
        } else {
            EXPECT_TRUE(contents.data.isEmpty());
        }
    }
}

TEST(X11SelectionReader, OnlyTheTargetsWorthKeepingAreChosen)
{
    struct Case {
        const char* name;
        QList<QByteArray> offered;
        QList<QByteArray> chosen;
    };
    const Case cases[] = {
        {"a toolkit's picture offers many encodings; one is read",
         {"TARGETS", "MULTIPLE", "image/bmp", "image/jpeg", "image/png", "image/ppm", "image/tiff",
          "application/x-qt-image"},
         {"image/png"}},
        {"text in every spelling is read once, as UTF-8",
         {"TIMESTAMP", "STRING", "TEXT", "COMPOUND_TEXT", "UTF8_STRING", "text/plain",
          "text/plain;charset=utf-8"},
         {"text/plain;charset=utf-8"}},
        {"a web page copy keeps text, HTML and RTF",
         {"text/rtf", "text/html", "UTF8_STRING", "chromium/x-source-url"},
         {"UTF8_STRING", "text/html", "text/rtf"}},
        {"the secrecy marks come first",
         {"UTF8_STRING", "x-kde-passwordManagerHint"},
         {"x-kde-passwordManagerHint", "UTF8_STRING"}},
        {"files keep their URI list",
         {"text/uri-list", "x-special/gnome-copied-files"},
         {"text/uri-list"}},
        {"GIF wins over other pictures", {"image/png", "image/gif"}, {"image/gif"}},
        {"nothing known offers nothing", {"TARGETS", "application/x-foreign"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(X11SelectionReader::chooseTargets(c.offered), c.chosen);
    }
}

// An owner whose incremental transfer never ends costs one read within its deadline, not the
// copies made after it: the read is given up (as too large) at the read's deadline, and a copy
// made while it drains is read as soon as it is asked for.
TEST(X11SelectionReader, AnEndlessTransferIsGivenUpAndTheCopiesAfterItAreRead)
{
    X11SelectionReader reader(QByteArray{});
    ASSERT_TRUE(reader.isOpen());
    auto bounded = limits(100'000);
    bounded.totalMilliseconds = 2000;
    {
        ClipboardOwner endless({"text/plain;charset=utf-8",
                                QByteArray(64 * 1024, 'x'),
                                ClipboardOwner::Answer::incremental,
                                1000,
                                64 * 1024,
                                {},
                                true});
        const auto started = std::chrono::steady_clock::now();
        const SelectionContents contents = readOnce(reader, bounded);
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took, std::chrono::seconds(5));
        EXPECT_EQ(contents.outcome, SelectionContents::Outcome::read);
        EXPECT_TRUE(contents.data.isEmpty());
        EXPECT_TRUE(contents.refusedBytes.has_value());
        EXPECT_GT(endless.chunksSent(), 2);
    }

    // A copy made while such a transfer drains.
    auto endless =
        std::make_unique<ClipboardOwner>(ClipboardOwner::Offer{"text/plain;charset=utf-8",
                                                               QByteArray(64 * 1024, 'x'),
                                                               ClipboardOwner::Answer::incremental,
                                                               1000,
                                                               64 * 1024,
                                                               {},
                                                               true});
    auto slow = limits(100'000);
    slow.totalMilliseconds = 60000;
    QObject context;
    std::optional<SelectionContents> first;
    reader.read(slow, &context, [&](SelectionContents c) { first = c; });
    ASSERT_TRUE(waitFor([&] { return endless->chunksSent() > 3; }, 5000));
    ClipboardOwner meanwhile({"UTF8_STRING", "copied meanwhile"});
    const auto started = std::chrono::steady_clock::now();
    const SelectionContents second = readOnce(reader, limits(100'000));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    ASSERT_TRUE(waitFor([&] { return first.has_value(); }, 5000));
    EXPECT_EQ(first->outcome, SelectionContents::Outcome::abandoned);
    EXPECT_EQ(second.outcome, SelectionContents::Outcome::read);
    ASSERT_EQ(second.data.size(), 1);
    EXPECT_EQ(second.data.first().second, "copied meanwhile");
}

// A copy whose content lies past the targets that are looked at is read as offering nothing, and
// says that its list was cut; one within them is read as usual.
TEST(X11SelectionReader, ACopyOfferingMoreTargetsThanAreLookedAtSaysSo)
{
    X11SelectionReader reader(QByteArray{});
    ASSERT_TRUE(reader.isOpen());
    struct Case {
        const char* name;
        int before;
        bool cut;
        bool read;
    };
    const Case cases[] = {
        {"a few targets", 3, false, true},
        {"the content just within the first ones", X11SelectionReader::maxTargets - 2, false, true},
        {"the content past them", X11SelectionReader::maxTargets + 10, true, false},
    };
    for (const Case& c : cases) {
        ClipboardOwner owner({"UTF8_STRING",
                              "many types",
                              ClipboardOwner::Answer::whole,
                              -1,
                              64 * 1024,
                              {},
                              false,
                              c.before});
        const SelectionContents contents = readOnce(reader, limits(100'000));
        EXPECT_EQ(contents.outcome, SelectionContents::Outcome::read) << c.name;
        EXPECT_EQ(contents.targetsCut, c.cut) << c.name;
        EXPECT_EQ(!contents.data.isEmpty(), c.read) << c.name;
    }
}
