#pragma once

#include "Platform/MovieWriter.h"
#include "Platform/Thumbnails.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace Platform::sim {

// Thumbnails a test plants: `pictures` maps a path to the picture the "generator" makes of it
// (no entry: it makes none). Every ask is recorded in `asked`; replies come on the next turn
// of the event loop, or only at `replyAll()` while `holdReplies` is set.
class SimThumbnails final : public Thumbnails {
public:
    QHash<QString, QImage> pictures;
    QHash<QString, QIcon> icons; // by MIME type
    QList<QString> asked;
    bool holdReplies = false;

    void thumbnail(const QString& path, QSize pixelSize, QObject* context,
                   std::function<void(const QImage&)> done) override
    {
        asked.append(path);
        QImage image = pictures.value(path);
        if (!image.isNull() &&
            (image.width() > pixelSize.width() || image.height() > pixelSize.height()))
            image = image.scaled(pixelSize, Qt::KeepAspectRatio);
        Pending pending{QPointer<QObject>(context), std::move(done), image};
        if (holdReplies) {
            pending_.append(std::move(pending));
            return;
        }
        QTimer::singleShot(0, context,
                           [pending = std::move(pending)] { pending.done(pending.image); });
    }
    // Planted icons are there at once: `arrived` is never called.
    QIcon typeIcon(const QString& mimeType, QObject*, std::function<void()>) override
    {
        return icons.value(mimeType);
    }

    int pendingReplies() const { return static_cast<int>(pending_.size()); }
    void replyAll()
    {
        const QList<Pending> now = std::exchange(pending_, {});
        for (const Pending& pending : now) {
            if (pending.context)
                pending.done(pending.image);
        }
    }

private:
    struct Pending {
        QPointer<QObject> context;
        std::function<void(const QImage&)> done;
        QImage image;
    };
    QList<Pending> pending_;
};

// A movie writer without an encoder: it records what it was asked and writes nothing.
class SimMovieWriter final : public MovieWriter {
public:
    QStringList written;
    bool write(const QString& path, QSize, int, int, const std::function<QImage(int)>&) override
    {
        written.append(path);
        return false;
    }
};

} // namespace Platform::sim
