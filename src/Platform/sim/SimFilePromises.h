#pragma once

#include "FileKit/AtomicFile.h"
#include "Platform/FilePromises.h"

#include <QFile>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace Platform::sim {

// Promised files a test scripts: the drop's source saves `bytes` under `name` (or answers
// `outcome` without saving) on the next turn of the event loop.
class SimFilePromises final : public FilePromises {
public:
    struct Source {
        QString name;
        QByteArray bytes;
        Received::Outcome outcome = Received::Outcome::saved;
        // What stands at the name asked for once it says it saved: the bytes, a named pipe,
        // a link to the bytes saved elsewhere, or nothing at all.
        enum class Saves { bytes, fifo, link, nothing };
        Saves saves = Saves::bytes;
        // Saved under a name of its own rather than the one asked for.
        QString ownName = {};
        // Files it saves beside it, unasked ("more-1.txt" …).
        int moreFiles = 0;
    };
    // The source of the drag being dropped; none: no promise to ask.
    std::optional<Source> source;
    int asks = 0;
    QString lastFolder;

    void receive(const QString& folder, const Limits& limits, QObject* context,
                 std::function<void(Received)> done) override
    {
        ++asks;
        lastFolder = folder;
        Received received;
        if (source) {
            received.outcome = source->outcome;
            received.path = folder + u'/' + safeFileName(source->name.toUtf8());
            if (received.outcome == Received::Outcome::saved) {
                const QString at =
                    source->ownName.isEmpty() ? received.path : folder + u'/' + source->ownName;
                const QByteArray where = QFile::encodeName(at);
                if (source->bytes.size() > limits.maximumBytes && limits.maximumBytes > 0)
                    received.outcome = Received::Outcome::tooLarge;
                else if (source->saves == Source::Saves::fifo)
                    ::mkfifo(where.constData(), 0600);
                else if (source->saves == Source::Saves::link)
                    ::symlink(QFile::encodeName(linkTarget(folder)).constData(), where.constData());
                else if (source->saves == Source::Saves::bytes &&
                         !FileKit::replace(at, source->bytes).isWritten())
                    received.outcome = Received::Outcome::failed;
                // Written as plainly as a busy source writes them: thousands, unflushed.
                for (int i = 1; i <= source->moreFiles; ++i) {
                    const QByteArray more =
                        QFile::encodeName(folder + QStringLiteral("/more-%1.txt").arg(i));
                    const int fd = ::open(more.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                    if (fd >= 0) {
                        FileKit::writeAll(fd, "more");
                        ::close(fd);
                    }
                }
            }
        }
        QTimer::singleShot(0, context, [done, received] { done(received); });
    }

    // A file outside the drop's folder that a link of the source's points at.
    static QString linkTarget(const QString& folder)
    {
        const QString outside = folder + QStringLiteral(".outside");
        FileKit::replace(outside, "outside");
        return outside;
    }

    // The promise of the drag of ours now running, while its offer lives: a test plays the
    // receiver by calling `offeredSave`.
    std::optional<QString> offeredName;
    Save offeredSave;
    class SimOffer final : public Offer {
    public:
        explicit SimOffer(SimFilePromises& owner) : owner_(owner) {}
        ~SimOffer() override
        {
            owner_.offeredName.reset();
            owner_.offeredSave = nullptr;
        }

    private:
        SimFilePromises& owner_;
    };
    std::unique_ptr<Offer> offerDrag(const QString& name, Save save) override
    {
        offeredName = name;
        offeredSave = std::move(save);
        return std::make_unique<SimOffer>(*this);
    }

    class SimSource final : public SourceForTesting {
    public:
        SimSource(SimFilePromises& owner, Source source) : owner_(owner)
        {
            owner_.source = std::move(source);
        }
        ~SimSource() override { owner_.source.reset(); }
        int saves() const override { return owner_.asks; }

    private:
        SimFilePromises& owner_;
    };
    std::unique_ptr<SourceForTesting> promiseForTesting(const QString& name,
                                                        const QByteArray& bytes) override
    {
        return std::make_unique<SimSource>(*this, Source{name, bytes});
    }
};

} // namespace Platform::sim
