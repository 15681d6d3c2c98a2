#include "KavoLaunch/AppIconLoader.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <cmath>

AppIconLoader& AppIconLoader::shared()
{
    static auto* loader = new AppIconLoader;
    return *loader;
}

AppIconLoader::AppIconLoader() : QObject(QCoreApplication::instance())
{
    // Two readers keep a cold disk busy without taking the machine.
    workers_.setMaxThreadCount(2);
}

AppIconLoader::~AppIconLoader()
{
    workers_.waitForDone();
}

QString AppIconLoader::keyOf(const QString& icon, int pixels)
{
    return QString::number(pixels) + u' ' + icon;
}

std::optional<QImage> AppIconLoader::cached(const QString& icon, int pixels) const
{
    const auto it = cache_.constFind(keyOf(icon, pixels));
    if (it == cache_.constEnd())
        return std::nullopt;
    return it.value();
}

void AppIconLoader::request(const QString& icon, int pixels, QObject* context, Done done)
{
    const QString key = keyOf(icon, pixels);
    if (waiting_.isEmpty()) {
        if (const auto it = cache_.constFind(key); it != cache_.constEnd()) {
            done(it.value());
            return;
        }
    }
    const quint64 sequence = nextSequence_++;
    waiting_.insert(sequence, {key, context, std::move(done)});
    if (cache_.contains(key) || inFlight_.contains(key)) {
        // Another job reads it (or it is in): this one lands with it.
        landed_.insert(sequence, cache_.contains(key));
        if (cache_.contains(key))
            deliverInOrder();
        return;
    }
    inFlight_.insert(key, sequence);
    lookUp();
    workers_.start([this, sequence, key, icon, pixels, lookup = lookup_] {
        const auto loaded = Platform::AppIcons::load(*sharedIndex(lookup), icon, pixels);
        QMetaObject::invokeMethod(
            this,
            [this, sequence, key, image = loaded.image, why = loaded.refusal] {
                arrived(sequence, key, image, why);
            },
            Qt::QueuedConnection);
    });
}

void AppIconLoader::lookUp()
{
    if (lookedUp_)
        return;
    // The theme settings are the toolkit's, read on this thread; a worker lists the folders.
    lookedUp_ = true;
    lookup_ = Platform::AppIcons::currentLookup();
}

std::shared_ptr<const Platform::AppIcons::Index>
AppIconLoader::sharedIndex(const Platform::AppIcons::Lookup& lookup)
{
    // The first job lists the folders; the others wait for it.
    std::lock_guard lock(indexMutex_);
    if (!index_)
        index_ = Platform::AppIcons::index(lookup);
    return index_;
}

void AppIconLoader::arrived(quint64 sequence, const QString& key, const QImage& image,
                            const QString& why)
{
    if (!why.isEmpty())
        Platform::log().warning(QStringLiteral("kavoLaunch"),
                                QStringLiteral("an icon was not read: ") + why);
    cache_.insert(key, image);
    inFlight_.remove(key);
    landed_.insert(sequence, true);
    // Requests that waited on this job's key are in too.
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (it.value().key == key)
            landed_.insert(it.key(), true);
    }
    deliverInOrder();
}

void AppIconLoader::deliverInOrder()
{
    while (!waiting_.isEmpty()) {
        const auto first = waiting_.begin();
        if (!landed_.value(first.key(), false))
            return;
        Pending pending = first.value();
        landed_.remove(first.key());
        waiting_.erase(first);
        ++delivered_;
        if (pending.context && pending.done)
            pending.done(cache_.value(pending.key));
    }
    // When the last icon asked is in: the benches read this line's clock (monotonic).
    if (delivered_ > 0) {
        QElapsedTimer clock;
        clock.start();
        Platform::log().debug(QStringLiteral("kavoLaunch"),
                              QStringLiteral("%1 icons handed over in order, the last at %2 ms")
                                  .arg(delivered_)
                                  .arg(clock.msecsSinceReference()));
    }
    delivered_ = 0;
}

void AppIconLoader::waitForTesting()
{
    while (!waiting_.isEmpty()) {
        workers_.waitForDone(20);
        QCoreApplication::processEvents();
    }
}

int AppIconLoader::pixelsFor(int side, qreal devicePixelRatio)
{
    return int(std::ceil(side * std::max<qreal>(1, devicePixelRatio)));
}

void AppIconLoader::paintGlyph(QPainter& painter, const QRect& rect, const QString& name,
                               const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = colour;
    fill.setAlphaF(0.12f);
    QColor edge = colour;
    edge.setAlphaF(0.35f);
    const QRectF plate = QRectF(rect).adjusted(6, 6, -6, -6);
    painter.setPen(QPen(edge, 1.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(plate, plate.width() / 5, plate.height() / 5);
    const QString initial = name.trimmed().left(1).toUpper();
    if (!initial.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(int(plate.height() * 0.45));
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        QColor text = colour;
        text.setAlphaF(0.7f);
        painter.setPen(text);
        painter.drawText(plate, Qt::AlignCenter, initial);
    }
    painter.restore();
}
