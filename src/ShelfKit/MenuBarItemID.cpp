#include "ShelfKit/MenuBarItemID.h"

#include <QJsonDocument>

namespace ShelfText {

QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f ||
                (c.unicode() >= 0x80 && c.unicode() < 0xa0) || c.unicode() == 0x2028 ||
                c.unicode() == 0x2029)
                out += QStringLiteral("\\u{%1}").arg(c.unicode(), 0, 16);
            else
                out += c;
        }
    }
    return out;
}

} // namespace ShelfText

QString MenuBarItemID::printed() const
{
    return QStringLiteral("MenuBarItemID(bundleID: \"%1\", itemLabel: \"%2\")")
        .arg(ShelfText::escaped(bundleID), ShelfText::escaped(itemLabel));
}

QJsonObject MenuBarItemID::toJson() const
{
    return QJsonObject{{QStringLiteral("bundleID"), bundleID},
                       {QStringLiteral("itemLabel"), itemLabel}};
}

std::optional<MenuBarItemID> MenuBarItemID::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue bundle = object.value(QStringLiteral("bundleID"));
    const QJsonValue label = object.value(QStringLiteral("itemLabel"));
    if (!bundle.isString() || !label.isString())
        return std::nullopt;
    return MenuBarItemID{bundle.toString(), label.toString()};
}

QByteArray MenuBarItemID::toJsonText() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

std::optional<MenuBarItemID> MenuBarItemID::fromJsonText(const QByteArray& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}
