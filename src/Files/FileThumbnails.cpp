#include "Files/FileThumbnails.h"

#include "Platform/Platform.h"
#include "Platform/Thumbnails.h"

#include <QCache>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QPointer>

#include <cmath>

namespace {

constexpr qint64 referenceMsecs = 978307200000; // 1 January 2001, 00:00 UTC

struct Waiter {
    QPointer<QObject> context;
    std::function<void(const QImage&)> done;
};

struct Store {
    QCache<QString, QImage> cache{FileThumbnails::cacheLimit};
    QHash<QString, QList<Waiter>> running;
    int requests = 0;
    int generation = 0;
};

Store& store()
{
    static Store s;
    return s;
}

// The platform's replies arrive on this object, which lives as long as the application.
QObject* anchor()
{
    static QPointer<QObject> object;
    if (!object)
        object = new QObject(QCoreApplication::instance());
    return object;
}

} // namespace

QString FileThumbnails::secondsText(const std::optional<QDateTime>& modified)
{
    if (!modified || !modified->isValid())
        return QStringLiteral("0.0");
    const double seconds = (modified->toMSecsSinceEpoch() - referenceMsecs) / 1000.0;
    QString text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString FileThumbnails::key(const FileEntry& entry, const QSizeF& size)
{
    return entry.url.path() + u'|' + secondsText(entry.modified) + u'|' +
           QString::number(static_cast<qint64>(size.width())) + u'x' +
           QString::number(static_cast<qint64>(size.height()));
}

std::optional<QImage> FileThumbnails::cached(const QString& key)
{
    if (const QImage* image = store().cache.object(key))
        return *image;
    return std::nullopt;
}

void FileThumbnails::thumbnail(const FileEntry& entry, const QSizeF& size, qreal scale,
                               QObject* context, std::function<void(const QImage&)> done)
{
    const QString k = key(entry, size);
    if (const auto image = cached(k)) {
        done(*image);
        return;
    }
    Store& s = store();
    auto running = s.running.find(k);
    if (running != s.running.end()) {
        running->append({QPointer<QObject>(context), std::move(done)});
        return;
    }
    s.running.insert(k, {{QPointer<QObject>(context), std::move(done)}});
    ++s.requests;
    const qreal pixelsPerPoint = scale > 0 ? scale : 1.0;
    const QSize pixels(std::max(1, int(std::ceil(size.width() * pixelsPerPoint))),
                       std::max(1, int(std::ceil(size.height() * pixelsPerPoint))));
    const int generation = s.generation;
    Platform::thumbnails().thumbnail(entry.url.toLocalFile(), pixels, anchor(),
                                     [k, generation](const QImage& image) {
                                         Store& now = store();
                                         if (generation != now.generation)
                                             return;
                                         const QList<Waiter> waiters = now.running.take(k);
                                         if (!image.isNull())
                                             now.cache.insert(k, new QImage(image));
                                         for (const Waiter& waiter : waiters) {
                                             if (waiter.context)
                                                 waiter.done(image);
                                         }
                                     });
}

int FileThumbnails::requests()
{
    return store().requests;
}

void FileThumbnails::resetForTesting()
{
    Store& s = store();
    s.cache.clear();
    s.running.clear();
    s.requests = 0;
    ++s.generation;
}
