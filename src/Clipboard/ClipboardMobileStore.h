#pragma once

// The companion app's own clip store, "ClipboardMobile.sqlite": one table of `ClipMobileItem`
// rows, local only (nothing mirrors it to the sync folder). Linux has no application group
// shared by the maker's apps, so the file lives in the user's data folder ($XDG_DATA_HOME).
// Nothing in this app makes, reads or opens it. Rows are told apart by their row id alone:
// there is no uniqueness on `uuid`. Owned by the thread that opened it.

#include "ClipboardHistoryKit/ClipMobileItem.h"
#include "Platform/Sqlite.h"

#include <QList>
#include <QString>

#include <optional>

class ClipboardMobileStore {
public:
    static inline const QString appGroupID = QStringLiteral("group.com.varnoli.tolvane");
    static inline const QString fileName = QStringLiteral("ClipboardMobile.sqlite");

    struct Row {
        qint64 id = 0;
        ClipMobileItem item;
    };

    // The store's file: the data folder plus "ClipboardMobile.sqlite".
    static QString path();
    // Opens or creates the store; none when it cannot, `error` then reading "Could not open the
    // Clipboard store: " and SQLite's description.
    static std::optional<ClipboardMobileStore> makeContainer(QString* error = nullptr);
    static std::optional<ClipboardMobileStore> open(const QString& path, QString* error = nullptr);

    // The row id of the new row; none when it could not be written.
    std::optional<qint64> insert(const ClipMobileItem& item);
    bool save(const Row& row);
    bool remove(qint64 id);
    // Every row, in the order they were inserted.
    QList<Row> rows();

private:
    explicit ClipboardMobileStore(Platform::Sqlite::Database database);
    Platform::Sqlite::Database database_;
};
