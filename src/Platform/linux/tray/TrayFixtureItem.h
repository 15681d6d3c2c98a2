#pragma once

#include "Platform/MenuBarItems.h"

#include <QThread>

#include <atomic>

namespace Platform::linux_backend {

class ServedTrayItem;

// A StatusNotifierItem served from a bus connection and a thread of this process's own: the
// watcher and the bar read and call it as they would another program's item (the bar's calls
// are synchronous, so an item answering on the main thread would hold them to their time-out).
// Registers with the watcher at once; its Activate calls are counted.
class TrayFixtureItem final : public MenuBarFixtureItem {
public:
    TrayFixtureItem(const QString& id, const QString& title);
    ~TrayFixtureItem() override;

    int activations() const override { return activations_.load(); }

private:
    QThread thread_;
    // Lives on the thread, so the item is made and destroyed there.
    QObject* worker_ = nullptr;
    ServedTrayItem* served_ = nullptr;
    std::atomic<int> activations_{0};
};

} // namespace Platform::linux_backend
