#pragma once

#include "Platform/AppIcons.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace Platform::linux_backend {

// The icons other programs' tray items name. Another program names them, and the theme folders
// hold whatever the user's own folders do, so each is found in the icon themes (and first in
// the folder an item names as its IconThemePath), read through FileKit and decoded off the main
// thread: a named pipe planted as an icon is refused, never waited on. Main thread, but for its
// one worker.
class TrayIcons final {
public:
    // The side of a tray button's picture.
    static constexpr int pixels = 22;
    using Done = std::function<void(const AppIcons::Loaded&)>;

    TrayIcons();
    ~TrayIcons();

    // Calls `done` on the main thread with icon `name` (a null image when none could be read),
    // while `context` lives and asks no other icon meanwhile: the icon of an earlier request of
    // the same context that arrives late is dropped. `themeFolder` is absolute or empty.
    void request(const QString& name, const QString& themeFolder, QObject* context, Done done);
    // Drops what the requests of `context` bring back.
    void cancel(QObject* context);
    // What an item without an icon of its own shows: null until it is in, and `arrived` is
    // called (while `context` lives) when it is.
    QImage fallback(QObject* context, std::function<void()> arrived);
    // Waits for the icons asked for so far and hands them over (tests).
    void waitForTesting();

private:
    struct Themes;
    std::shared_ptr<Themes> themes_;
    // The latest request of each context; shared with the hand-backs, which may come late.
    std::shared_ptr<QHash<const QObject*, quint64>> latest_;
    quint64 requests_ = 0;
    std::shared_ptr<QImage> fallback_;
    bool fallbackAsked_ = false;
    // Last: it ends first, waiting for a job that still uses the themes.
    QThreadPool worker_;
};

} // namespace Platform::linux_backend
