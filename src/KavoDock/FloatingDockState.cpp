#include "KavoDock/FloatingDockState.h"

QList<QColor> DropZones::colours(DropZone zone)
{
    if (zone == DropZone::dock)
        return {QColor::fromRgbF(0.20f, 0.72f, 0.86f), QColor::fromRgbF(0.36f, 0.48f, 0.96f),
                QColor::fromRgbF(0.62f, 0.40f, 0.94f)};
    return {QColor::fromRgbF(0.16f, 0.70f, 0.62f), QColor::fromRgbF(0.18f, 0.62f, 0.82f),
            QColor::fromRgbF(0.30f, 0.50f, 0.94f)};
}
