#include "Platform/linux/x11/selection/X11FilePromises.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "Support/X11Client.h"

#include <X11/Xatom.h>

#include <mutex>
#include <optional>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

using Platform::FilePromises;
using Platform::linux_backend::X11FilePromises;

namespace {

// Another program's drag that promises "offered.txt": it names the file on its window, owns
// the drag's selection, and answers the receiver's request with `answer` ('S' after saving
// where the receiver's URI says; 'E' followed by serving the bytes as application/octet-stream;
// none: it never answers), on a thread of its own.
class PromisingSource {
public:
    PromisingSource(std::optional<char> answer, QByteArray bytes)
        : answer_(answer), bytes_(std::move(bytes))
    {
        if (!client_.isOpen())
            return;
        Display* d = client_.display();
        window_ = XCreateSimpleWindow(d, client_.root(), 0, 0, 1, 1, 0, 0, 0);
        directSave_ = XInternAtom(d, "XdndDirectSave0", False);
        octetStream_ = XInternAtom(d, "application/octet-stream", False);
        const QByteArray name("offered.txt");
        XChangeProperty(d, window_, directSave_, XInternAtom(d, "text/plain", False), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(name.data()),
                        int(name.size()));
        XSetSelectionOwner(d, XInternAtom(d, "XdndSelection", False), window_, CurrentTime);
        client_.sync();
        stop_ = eventfd(0, EFD_CLOEXEC);
        server_ = std::thread([this] { serve(); });
    }
    ~PromisingSource()
    {
        if (server_.joinable()) {
            const uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(stop_, &one, sizeof one);
            server_.join();
            ::close(stop_);
        }
    }
    bool isOpen() const { return client_.isOpen(); }
    quint32 window() const { return quint32(window_); }
    // The URI the receiver wrote back, as the source read it when asked.
    QByteArray askedURI() const
    {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    void serve()
    {
        Display* d = client_.display();
        while (true) {
            while (XPending(d)) {
                XEvent event;
                XNextEvent(d, &event);
                if (event.type == SelectionRequest)
                    answer(event.xselectionrequest);
            }
            pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {stop_, POLLIN, 0}};
            ::poll(fds, 2, -1);
            if (fds[1].revents)
                return;
        }
    }
    void answer(const XSelectionRequestEvent& request)
    {
        Display* d = client_.display();
        Atom property = request.property;
        if (request.target == directSave_ && answer_) {
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char* value = nullptr;
            XGetWindowProperty(d, window_, directSave_, 0, 2048, False, AnyPropertyType, &type,
                               &format, &count, &after, &value);
            {
                std::lock_guard lock(mutex_);
                asked_ = QByteArray(reinterpret_cast<const char*>(value), int(count));
            }
            XFree(value);
            char result = *answer_;
            if (result == 'S') {
                QFile file(QUrl::fromEncoded(askedURI()).path());
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes_) != bytes_.size())
                    result = 'F';
            }
            XChangeProperty(d, request.requestor, property, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&result), 1);
        } else if (request.target == octetStream_ && answer_ == 'E') {
            XChangeProperty(d, request.requestor, property, octetStream_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(bytes_.data()),
                            int(bytes_.size()));
        } else if (!answer_) {
            return; // it never answers
        } else {
            property = None;
        }
        XEvent notify{};
        notify.xselection.type = SelectionNotify;
        notify.xselection.requestor = request.requestor;
        notify.xselection.selection = request.selection;
        notify.xselection.target = request.target;
        notify.xselection.property = property;
        notify.xselection.time = request.time;
        XSendEvent(d, request.requestor, False, NoEventMask, &notify);
        XFlush(d);
    }

    X11Client client_;
    std::optional<char> answer_;
    QByteArray bytes_;
    Window window_ = 0;
    Atom directSave_ = 0;
    Atom octetStream_ = 0;
    mutable std::mutex mutex_;
    QByteArray asked_;
    int stop_ = -1;
    std::thread server_;
};

} // namespace

TEST(X11FilePromisesTest, TheSourceIsAskedToSaveInTheDropsFolderAndItsAnswerIsTold)
{
    using Outcome = FilePromises::Received::Outcome;
    struct Case {
        const char* name;
        std::optional<char> answer;
        QByteArray bytes;
        qint64 maximumBytes;
        Outcome outcome;
        bool written;
    };
    const Case cases[] = {
        {"it saves and says S", 'S', "saved by the source", 1024, Outcome::saved, true},
        {"it fails and says F", 'F', "", 1024, Outcome::failed, false},
        {"it sends the bytes after E", 'E', "sent instead", 1024, Outcome::saved, true},
        {"the bytes it sends are too many", 'E', QByteArray(4096, 'x'), 1024, Outcome::tooLarge,
         false},
        {"it never answers", std::nullopt, "", 1024, Outcome::noAnswer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromisingSource source(c.answer, c.bytes);
        ASSERT_TRUE(source.isOpen());
        QTemporaryDir folder;
        FilePromises::Limits limits;
        limits.maximumBytes = c.maximumBytes;
        limits.answerBound = std::chrono::milliseconds(c.answer ? 5000 : 300);
        const FilePromises::Received received =
            X11FilePromises::ask(source.window(), 0, folder.path(), limits);
        EXPECT_EQ(received.outcome, c.outcome);
        EXPECT_EQ(received.path, folder.path() + QStringLiteral("/offered.txt"));
        if (c.answer) {
            // The receiver names a file of its folder, on this host, as a file URI.
            const QUrl asked = QUrl::fromEncoded(source.askedURI());
            EXPECT_EQ(asked.scheme(), QStringLiteral("file"));
            EXPECT_FALSE(asked.host().isEmpty());
            EXPECT_EQ(asked.path(), received.path);
        }
        QFile file(received.path);
        EXPECT_EQ(file.exists(), c.written);
        if (c.written && file.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(file.readAll(), c.bytes);
        }
    }
}
