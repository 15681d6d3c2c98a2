#include "KavoDockKit/DockPlacement.h"

#include <QStringList>

#include <algorithm>

namespace DockPlacement {

Offset offset(std::optional<double> storedX, std::optional<double> storedY)
{
    if (!storedX)
        return {};
    return {*storedX, storedY.value_or(0)};
}

Frame compositionFrame(double w, double h, const Frame& v, const Offset& o)
{
    double x = v.maxX() - o.x - w;
    if (x <= v.x + 8)
        x = v.x + 8;
    x = std::min(x, v.maxX() - 8 - w);
    double y = v.maxY() - o.y - h;
    if (y <= v.y + 8)
        y = v.y + 8;
    y = std::min(y, v.maxY() - h);
    return {x, y, w, h};
}

Offset offsetAfterMove(const Frame& v, const Frame& c)
{
    return {std::max(0.0, v.maxX() - c.maxX()), std::max(0.0, v.maxY() - c.maxY())};
}

double maxLength(double visibleWidth)
{
    return std::min(0.62 * visibleWidth, 900.0);
}

} // namespace DockPlacement

namespace DockTexts {

QString statusToolTip(int count)
{
    return QStringLiteral("Kavo Dock and Kavo Share — ") + QString::number(count) +
           (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items")) +
           QStringLiteral(". Click to show.");
}

std::optional<QString> shareNote(const std::optional<QString>& message, bool waitingForSpace,
                                 const QStringList& sharing)
{
    if (message)
        return message;
    if (waitingForSpace)
        return QStringLiteral(
            "Your shared storage is full. Items will finish uploading once there's space.");
    if (sharing.size() == 1)
        return QStringLiteral("Adding “") + sharing.first() + QStringLiteral("”…");
    if (sharing.size() > 1)
        return QStringLiteral("Adding ") + QString::number(sharing.size()) +
               QStringLiteral(" items…");
    return std::nullopt;
}

} // namespace DockTexts
