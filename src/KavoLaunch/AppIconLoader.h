#pragma once

#include "Platform/AppIcons.h"

#include <QHash>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

class QPainter;

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Application icons for Kavo Launch's cards, the Fave Apps chooser and the settings: each one
// is found, read and decoded off the main thread (an icon file is an outside file, and a
// planted named pipe must not freeze the app), and handed back on the main thread in the order
// asked, so cards fill in from the first. A decoded icon is kept for the rest of the run, so a
// later opening shows it at once. Main thread only, apart from its workers.
class AppIconLoader final : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QImage&)>;

    static AppIconLoader& shared();
    ~AppIconLoader() override;

    // The icon as already decoded (a null image: none could be read); nothing while it is not.
    std::optional<QImage> cached(const QString& icon, int pixels) const;
    // Calls `done` with the icon (null when none could be read) on the main thread while
    // `context` lives: at once when it is cached, else once it and every icon asked before it
    // are in.
    void request(const QString& icon, int pixels, QObject* context, Done done);
    // The pixels of a square icon `side` points wide on a screen of that ratio.
    static int pixelsFor(int side, qreal devicePixelRatio);
    // What stands in for an icon that is not in (yet): a rounded square with the name's
    // initial.
    static void paintGlyph(QPainter& painter, const QRect& rect, const QString& name,
                           const QColor& colour);
    // Waits for every icon asked so far (tests).
    void waitForTesting();

private:
    AppIconLoader();
    struct Pending {
        QString key;
        QPointer<QObject> context;
        Done done;
    };
    static QString keyOf(const QString& icon, int pixels);
    void lookUp();
    std::shared_ptr<const Platform::AppIcons::Index>
    sharedIndex(const Platform::AppIcons::Lookup& lookup);
    void arrived(quint64 sequence, const QString& key, const QImage& image, const QString& why);
    void deliverInOrder();

    QThreadPool workers_;
    bool lookedUp_ = false;
    Platform::AppIcons::Lookup lookup_;
    std::mutex indexMutex_;
    std::shared_ptr<const Platform::AppIcons::Index> index_; // built by the first job
    QHash<QString, QImage> cache_;
    QHash<QString, quint64> inFlight_; // key → the sequence of the job that reads it
    QMap<quint64, Pending> waiting_;   // by sequence
    QHash<quint64, bool> landed_;      // jobs whose icon is in
    quint64 nextSequence_ = 0;
    int delivered_ = 0; // since the queue was last empty
};
