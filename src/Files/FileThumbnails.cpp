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

// One request to the platform and the cards waiting for its answer. `request` is the context
// handed to the platform: it goes when the last card waiting goes, so a request nobody waits
// for any more is dropped before it costs a decode.
struct Running {
    QObject* request = nullptr;
    QList<Waiter> waiters;
};

struct Store {
    QCache<QString, QImage> cache{FileThumbnails::cacheLimit};
    QHash<QString, Running> running;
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

// When a waiting card goes and no other card waits for the same key, the request goes too.
void forgetWhenGone(QObject* context, const QString& key, QObject* request)
{
    if (!context)
        return;
    QObject::connect(context, &QObject::destroyed, request, [key, request](QObject* gone) {
        Store& s = store();
        const auto running = s.running.find(key);
        if (running == s.running.end() || running->request != request)
            return;
        for (const Waiter& waiter : running->waiters) {
            if (waiter.context && waiter.context != gone)
                return;
        }
        s.running.erase(running);
        request->deleteLater();
    });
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
        running->waiters.append({QPointer<QObject>(context), std::move(done)});
        forgetWhenGone(context, k, running->request);
        return;
    }
    auto* request = new QObject(anchor());
    s.running.insert(k, {request, {{QPointer<QObject>(context), std::move(done)}}});
    forgetWhenGone(context, k, request);
    ++s.requests;
    const qreal pixelsPerPoint = scale > 0 ? scale : 1.0;
    const QSize pixels(std::max(1, int(std::ceil(size.width() * pixelsPerPoint))),
                       std::max(1, int(std::ceil(size.height() * pixelsPerPoint))));
    const int generation = s.generation;
    Platform::thumbnails().thumbnail(
        entry.url.toLocalFile(), pixels, request, [k, generation, request](const QImage& image) {
            request->deleteLater();
            Store& now = store();
            const auto pending = now.running.constFind(k);
            if (generation != now.generation || pending == now.running.cend() ||
                pending->request != request)
                return;
            const QList<Waiter> waiters = now.running.take(k).waiters;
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
    for (const Running& running : std::as_const(s.running))
        running.request->deleteLater();
    s.running.clear();
    s.requests = 0;
    ++s.generation;
}
