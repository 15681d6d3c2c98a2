#pragma once

#include "AppSupport/AppStoreOverride.h"

#include <QDir>
#include <QString>

#include <memory>
#include <optional>

// The ways a store of the data directory is made, for the stores that keep one file there
// (`ClipboardStore`, `KavoListStore`). `Store` names its `fileName`, has an `open(path)` and
// a private constructor that takes no database for a store in memory; it befriends this
// class so `inMemory` can reach it.
template <typename Store> class DataDirectoryStore {
public:
    // The store's path: in "APP_STORE" when set, else in the data directory (created).
    static QString url() { return QDir(DataDirectory::directory()).filePath(Store::fileName); }
    // The app's own store, opened at `url()`.
    static std::unique_ptr<Store> makeContainer() { return Store::open(url()); }
    // A store that keeps its changes in memory until the app quits.
    static std::unique_ptr<Store> inMemory()
    {
        auto store = std::unique_ptr<Store>(new Store(std::nullopt));
        store->outcome_ = Store::OpenOutcome::inMemory;
        return store;
    }
};
