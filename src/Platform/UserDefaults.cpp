#include "Platform/UserDefaults.h"

#include "Platform/Platform.h"

#include <QJsonObject>

#include <cmath>

namespace Platform {

namespace {
const QString dataTag = QStringLiteral("$data");
}

void UserDefaults::setData(const QString& key, const QByteArray& v)
{
    setValue(key, QJsonObject{{dataTag, QString::fromLatin1(v.toBase64())}});
}

std::optional<bool> UserDefaults::optionalBool(const QString& key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (v->isBool())
        return v->toBool();
    if (v->isDouble())
        return v->toDouble() != 0.0;
    if (v->isString()) {
        const auto s = v->toString().trimmed().toLower();
        if (s == u"true" || s == u"yes" || s == u"1")
            return true;
        if (s == u"false" || s == u"no" || s == u"0")
            return false;
    }
    return std::nullopt;
}

std::optional<qint64> UserDefaults::optionalInteger(const QString& key) const
{
    const auto d = optionalDouble(key);
    if (!d || !std::isfinite(*d))
        return std::nullopt;
    return static_cast<qint64>(std::trunc(*d));
}

std::optional<double> UserDefaults::optionalDouble(const QString& key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (v->isDouble())
        return v->toDouble();
    if (v->isBool())
        return v->toBool() ? 1.0 : 0.0;
    if (v->isString()) {
        bool ok = false;
        const double d = v->toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

std::optional<QString> UserDefaults::string(const QString& key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (v->isString())
        return v->toString();
    return std::nullopt;
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    const auto v = value(key);
    if (!v || !v->isObject())
        return std::nullopt;
    const auto encoded = v->toObject().value(dataTag);
    if (!encoded.isString())
        return std::nullopt;
    return QByteArray::fromBase64(encoded.toString().toLatin1());
}

UserDefaults& userDefaults()
{
    return defaultsStore().standard();
}

} // namespace Platform
