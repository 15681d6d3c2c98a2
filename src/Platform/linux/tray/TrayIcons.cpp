#include "Platform/linux/tray/TrayIcons.h"

#include <QCoreApplication>
#include <QPointer>

#include <mutex>

namespace Platform::linux_backend {

// The icon themes as the toolkit was set up, taken on the main thread at the first icon, and
// their index, built once by the first job that needs it.
struct TrayIcons::Themes {
    AppIcons::Lookup lookup;
    std::mutex mutex;
    std::shared_ptr<const AppIcons::Index> index;

    std::shared_ptr<const AppIcons::Index> indexed()
    {
        const std::lock_guard guard(mutex);
        if (!index)
            index = AppIcons::index(lookup);
        return index;
    }
};

TrayIcons::TrayIcons()
    : latest_(std::make_shared<QHash<const QObject*, quint64>>()),
      fallback_(std::make_shared<QImage>())
{
    worker_.setMaxThreadCount(1);
}

TrayIcons::~TrayIcons() = default;

void TrayIcons::request(const QString& name, const QString& themeFolder, QObject* context,
                        Done done)
{
    if (!themes_) {
        themes_ = std::make_shared<Themes>();
        themes_->lookup = AppIcons::currentLookup();
    }
    const quint64 ticket = ++requests_;
    latest_->insert(context, ticket);
    QPointer<QObject> weak(context);
    worker_.start([themes = themes_, latest = latest_, ticket, name, themeFolder, weak,
                   done = std::move(done)] {
        AppIcons::Loaded loaded;
        if (!themeFolder.isEmpty()) {
            // The item's own folder: a theme root, or the icon files themselves.
            const AppIcons::Lookup own{{themeFolder}, themes->lookup.themes, {themeFolder}};
            loaded = AppIcons::load(*AppIcons::index(own), name, pixels);
        }
        if (loaded.image.isNull()) {
            AppIcons::Loaded themed = AppIcons::load(*themes->indexed(), name, pixels);
            if (themed.refusal.isEmpty())
                themed.refusal = loaded.refusal;
            loaded = themed;
        }
        // Handed back on the main thread, where the asker lives and may have gone meanwhile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, latest, ticket, done, loaded] {
                if (weak && latest->value(weak.data()) == ticket)
                    done(loaded);
            },
            Qt::QueuedConnection);
    });
}

void TrayIcons::cancel(QObject* context)
{
    latest_->remove(context);
}

QImage TrayIcons::fallback(QObject* context, std::function<void()> arrived)
{
    if (!fallbackAsked_) {
        fallbackAsked_ = true;
        // A context of its own, so it is never dropped for an item's later request.
        request(QStringLiteral("application-x-executable"), {}, context,
                [image = fallback_, arrived = std::move(arrived)](const AppIcons::Loaded& loaded) {
                    *image = loaded.image;
                    if (!loaded.image.isNull())
                        arrived();
                });
    }
    return *fallback_;
}

void TrayIcons::waitForTesting()
{
    worker_.waitForDone();
    QCoreApplication::sendPostedEvents();
}

} // namespace Platform::linux_backend
