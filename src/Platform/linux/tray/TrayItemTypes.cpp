#include "Platform/linux/tray/TrayItemTypes.h"

#include "Platform/linux/tray/DBusMenuBarItems.h"

#include <QDBusMetaType>
#include <QDBusVariant>
#include <QVariantMap>

namespace Platform::linux_backend {

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& tip)
{
    argument.beginStructure();
    argument << tip.iconName << tip.pixmaps << tip.title << tip.text;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& tip)
{
    argument.beginStructure();
    argument >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayout&)
{
    // An empty node: what gives the type its signature.
    argument.beginStructure();
    argument << 0 << QVariantMap();
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    argument.endArray();
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayout& layout)
{
    layout.node = argument.asVariant().value<QDBusArgument>();
    return argument;
}

void registerTrayItemTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<SniPixmap>();
        qDBusRegisterMetaType<QList<SniPixmap>>();
        qDBusRegisterMetaType<SniToolTip>();
        qDBusRegisterMetaType<DBusMenuLayout>();
        return true;
    }();
    Q_UNUSED(registered);
}

QImage pickTrayPixmap(const QList<SniPixmap>& pixmaps, QString* problem)
{
    QImage best;
    for (const auto& pixmap : pixmaps) {
        if (pixmap.width <= 0 || pixmap.height <= 0 ||
            pixmap.width > DBusMenuBarItems::maxPixmapSide ||
            pixmap.height > DBusMenuBarItems::maxPixmapSide ||
            qint64(pixmap.bytes.size()) != 4 * qint64(pixmap.width) * pixmap.height) {
            *problem = QStringLiteral("a pixmap of %1×%2 with %3 bytes")
                           .arg(pixmap.width)
                           .arg(pixmap.height)
                           .arg(pixmap.bytes.size());
            continue;
        }
        QImage image(pixmap.width, pixmap.height, QImage::Format_ARGB32);
        const auto* data = reinterpret_cast<const uchar*>(pixmap.bytes.constData());
        for (int y = 0; y < pixmap.height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < pixmap.width; ++x) {
                const uchar* p = data + 4 * (y * pixmap.width + x);
                line[x] = qRgba(p[1], p[2], p[3], p[0]); // network order ARGB
            }
        }
        // The one nearest the bar's icon size, larger ones first.
        const auto score = [](const QImage& i) {
            return i.isNull() ? 1 << 20
                              : (i.width() >= 22 ? i.width() - 22 : 1000 + 22 - i.width());
        };
        if (score(image) < score(best))
            best = image;
    }
    return best;
}

} // namespace Platform::linux_backend
