#include "Shelf/ItemDrag.h"

#include <QMimeData>

namespace ItemDrag {

QMimeData* mimeData(const MenuBarItemID& id)
{
    auto* data = new QMimeData();
    const QByteArray json = id.toJsonText();
    data->setText(QString::fromUtf8(json));
    data->setData(mimeType, json);
    return data;
}

std::optional<MenuBarItemID> receive(const QMimeData* data)
{
    if (!data || !data->hasFormat(mimeType))
        return std::nullopt;
    return MenuBarItemID::fromJsonText(data->data(mimeType));
}

bool isInternalShelfDrag(const QString& plainString)
{
    return MenuBarItemID::fromJsonText(plainString.toUtf8()).has_value();
}

} // namespace ItemDrag
