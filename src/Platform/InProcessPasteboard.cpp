#include "Platform/InProcessPasteboard.h"

namespace Platform {

QStringList InProcessPasteboardBoard::types() const
{
    ++contentReads_;
    QStringList result;
    for (const auto& item : items_) {
        for (const auto& type : item.types()) {
            if (!result.contains(type))
                result << type;
        }
    }
    return result;
}

std::optional<QByteArray> InProcessPasteboardBoard::data(const QString& type) const
{
    ++contentReads_;
    for (const auto& item : items_) {
        if (auto bytes = item.data(type))
            return bytes;
    }
    return std::nullopt;
}

QList<PasteboardItem> InProcessPasteboardBoard::items() const
{
    ++contentReads_;
    return items_;
}

qint64 InProcessPasteboardBoard::clearContents()
{
    items_.clear();
    ++changeCount_;
    announceChange();
    return changeCount_;
}

bool InProcessPasteboardBoard::setData(const QByteArray& data, const QString& type)
{
    if (items_.isEmpty())
        items_.append(PasteboardItem{});
    items_.first().setData(data, type);
    return true;
}

bool InProcessPasteboardBoard::writeItems(const QList<PasteboardItem>& items)
{
    items_.append(items);
    return true;
}

} // namespace Platform
