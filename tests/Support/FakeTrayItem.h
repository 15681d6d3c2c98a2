#pragma once

// Another program's tray item for tests: it serves org.kde.StatusNotifierItem (and, when it
// has one, a com.canonical.dbusmenu menu) on its own bus connection, answers GetAll with the
// properties it was given (right or deliberately wrong), records each call, and appends one
// line per call to `logFile` when given one ("Activate 10 20", "Event 2 clicked").

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>

#include <memory>

struct FakeMenuEntry {
    int id = 0;
    QString label;
    QList<FakeMenuEntry> children;
};

class FakeTrayItem final : public QDBusVirtualObject {
    Q_OBJECT
public:
    struct Options {
        QString id{};
        QString title{};
        QString toolTipTitle{};
        // Square pixmap of this side (0: none), and a byte count that lies (-1: right).
        int pixmapSide = 0;
        int pixmapBytes = -1;
        QString iconName{};
        bool itemIsMenu = false;
        QList<FakeMenuEntry> menu{};
        // Properties to send instead of the right ones (wrong types, say).
        QVariantMap overrides{};
        QString path = QStringLiteral("/StatusNotifierItem");
        QString logFile{};
    };

    // Connects under `connectionName` and registers the item's objects.
    FakeTrayItem(const QString& connectionName, Options options);
    ~FakeTrayItem() override;

    // Registers with the watcher: by bus name, or (`byPath`) by object path alone.
    bool registerWithWatcher(bool byPath = false);
    QDBusConnection bus() const { return bus_; }
    QString busName() const { return bus_.baseService(); }
    void setTitle(const QString& title);

    QStringList calls;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // A menu `depth` levels deep, or `entries` long.
    static QList<FakeMenuEntry> deepMenu(int depth);
    static QList<FakeMenuEntry> longMenu(int entries);

private:
    QVariantMap properties() const;
    void record(const QString& call);

    QString connectionName_;
    QDBusConnection bus_;
    Options options_;
};
