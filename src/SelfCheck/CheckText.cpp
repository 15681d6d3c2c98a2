#include "SelfCheck/CheckText.h"

namespace CheckText {

QString frame(const Platform::ScreenRect& rect)
{
    return rect.description();
}

QString frame(const QRectF& rect)
{
    return Platform::ScreenRect{rect.x(), rect.y(), rect.width(), rect.height()}.description();
}

QString point(const Platform::ScreenPoint& point)
{
    return u'{' + Platform::ScreenSpace::number(point.x) + QStringLiteral(", ") +
           Platform::ScreenSpace::number(point.y) + u'}';
}

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString& name : names) {
        QString escaped = name;
        escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        quoted.append(u'"' + escaped + u'"');
    }
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

} // namespace CheckText
