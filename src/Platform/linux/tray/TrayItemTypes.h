#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

namespace Platform::linux_backend {

// The structured values a StatusNotifierItem hands over ("IconPixmap" and the pixmaps of its
// "ToolTip"), as DBusMenuBarItems reads them, and the path an item lives at when it registers
// by bus name alone.
inline const QString defaultTrayItemPath = QStringLiteral("/StatusNotifierItem");

// One "(iiay)": ARGB32 in network byte order.
struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
// One "(sa(iiay)ss)".
struct SniToolTip {
    QString iconName;
    QList<SniPixmap> pixmaps;
    QString title;
    QString text;
};

// One "(ia{sv}av)" menu layout node as it came, to be read by hand, within bounds: the type
// the generated menu proxy names for it, so its reply's signature is checked.
struct DBusMenuLayout {
    QDBusArgument node;
};

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& tip);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayout& layout);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayout& layout);

// Makes the types known to the bus; once is enough, more is harmless.
void registerTrayItemTypes();

// The pixmap nearest the bar's icon size (larger ones first); entries that are not 4·w·h bytes
// or larger than DBusMenuBarItems::maxPixmapSide are left out and named in `problem`.
QImage pickTrayPixmap(const QList<SniPixmap>& pixmaps, QString* problem);

} // namespace Platform::linux_backend

Q_DECLARE_METATYPE(Platform::linux_backend::SniPixmap)
Q_DECLARE_METATYPE(Platform::linux_backend::SniToolTip)
Q_DECLARE_METATYPE(Platform::linux_backend::DBusMenuLayout)
