#include "CalculatorKit/CalculatorPreferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace DecimalSeparators {

QString rawValue(DecimalSeparator separator)
{
    return separator == DecimalSeparator::comma ? QStringLiteral("comma")
                                                : QStringLiteral("period");
}

std::optional<DecimalSeparator> fromRawValue(QStringView raw)
{
    if (raw == u"period")
        return DecimalSeparator::period;
    if (raw == u"comma")
        return DecimalSeparator::comma;
    return std::nullopt;
}

} // namespace DecimalSeparators

namespace CalculatorPreferencesCodec {

QByteArray encode(const CalculatorPreferences& preferences)
{
    QJsonObject object{
        {QStringLiteral("angleUnit"), CalculatorEngine::rawValue(preferences.angleUnit)}};
    if (preferences.decimalPlaces)
        object.insert(QStringLiteral("decimalPlaces"), *preferences.decimalPlaces);
    if (preferences.decimalSeparator)
        object.insert(QStringLiteral("decimalSeparator"),
                      DecimalSeparators::rawValue(*preferences.decimalSeparator));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

namespace {

std::optional<CalculatorPreferences> fromObject(const QJsonObject& object)
{
    const QJsonValue angle = object.value(QStringLiteral("angleUnit"));
    if (!angle.isString())
        return std::nullopt;
    const auto unit = CalculatorEngine::angleUnitFromRawValue(angle.toString());
    if (!unit)
        return std::nullopt;
    CalculatorPreferences preferences;
    preferences.angleUnit = *unit;

    const QJsonValue places = object.value(QStringLiteral("decimalPlaces"));
    if (!places.isUndefined() && !places.isNull()) {
        const double number = places.toDouble(std::nan(""));
        if (!places.isDouble() || number != std::floor(number) || std::fabs(number) > 1e9)
            return std::nullopt;
        const int value = static_cast<int>(number);
        if (value >= CalculatorEngine::minimumDecimalPlaces &&
            value <= CalculatorEngine::maximumDecimalPlaces)
            preferences.decimalPlaces = value;
    }

    const QJsonValue separator = object.value(QStringLiteral("decimalSeparator"));
    if (!separator.isUndefined() && !separator.isNull()) {
        if (!separator.isString())
            return std::nullopt;
        const auto parsed = DecimalSeparators::fromRawValue(separator.toString());
        if (!parsed)
            return std::nullopt;
        preferences.decimalSeparator = parsed;
    }
    return preferences;
}

} // namespace

Decoded decode(const QByteArray& bytes)
{
    Decoded result;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        if (const auto preferences = fromObject(document.object())) {
            result.preferences = *preferences;
            result.form = Form::current;
            return result;
        }
    }
    // The older form: one JSON string. Qt reads a top-level scalar only inside an array.
    const QJsonDocument wrapped =
        QJsonDocument::fromJson(QByteArray("[") + bytes + QByteArray("]"), &error);
    if (error.error == QJsonParseError::NoError && wrapped.isArray() &&
        wrapped.array().size() == 1 && wrapped.array().first().isString()) {
        result.preferences.angleUnit = wrapped.array().first().toString() == u"radians"
                                           ? CalculatorEngine::AngleUnit::radians
                                           : CalculatorEngine::AngleUnit::degrees;
        result.form = Form::legacy;
    }
    return result;
}

} // namespace CalculatorPreferencesCodec
