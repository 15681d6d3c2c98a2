#include "TimerKit/UserTimerPreset.h"

#include "StoreKit/FeatureFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cctype>
#include <charconv>
#include <cmath>

namespace TimerKit {

namespace UserTimerPresets {

namespace {
bool isTrimmed(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}
} // namespace

QString trimmedName(const QString& name)
{
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && isTrimmed(name.at(first)))
        ++first;
    while (last > first && isTrimmed(name.at(last - 1)))
        --last;
    return name.mid(first, last - first);
}

} // namespace UserTimerPresets

namespace TimerPresetStore {

namespace {

void appendString(QByteArray& out, const QString& text)
{
    // The standard encoder's own escaping, without the array around the string.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    out.append(json.mid(1, json.size() - 2));
}

void appendNumber(QByteArray& out, double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

bool isCanonicalUuid(const QString& text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != QLatin1Char('-'))
                return false;
        } else if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 127) {
            return false;
        }
    }
    return true;
}

std::optional<UserTimerPreset> decodePreset(const QJsonValue& element)
{
    if (!element.isObject())
        return std::nullopt;
    const QJsonObject object = element.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue name = object.value(QLatin1String("name"));
    const QJsonValue duration = object.value(QLatin1String("duration"));
    if (!id.isString() || !isCanonicalUuid(id.toString()) || !name.isString() ||
        !duration.isDouble() || !std::isfinite(duration.toDouble()))
        return std::nullopt;
    std::optional<TimerAlertSound> sound;
    const QJsonValue soundJson = object.value(QLatin1String("alertSound"));
    if (!soundJson.isUndefined() && !soundJson.isNull()) {
        if (!soundJson.isString())
            return std::nullopt;
        sound = TimerAlertSounds::fromRawValue(soundJson.toString());
        if (!sound)
            return std::nullopt;
    }
    return UserTimerPreset{QUuid::fromString(id.toString()), name.toString(), duration.toDouble(),
                           sound};
}

} // namespace

QString url(const QString& dataDirectory)
{
    QDir().mkpath(dataDirectory);
    return QDir(dataDirectory).filePath(QLatin1String(fileName));
}

QByteArray encode(const QList<UserTimerPreset>& presets)
{
    QByteArray out("[");
    for (qsizetype i = 0; i < presets.size(); ++i) {
        const auto& preset = presets.at(i);
        if (i > 0)
            out.append(',');
        out.append("{\"id\":");
        appendString(out, preset.id.toString(QUuid::WithoutBraces).toUpper());
        out.append(",\"name\":");
        appendString(out, preset.name);
        out.append(",\"duration\":");
        appendNumber(out, std::isfinite(preset.duration) ? preset.duration : 0.0);
        if (preset.alertSound) {
            out.append(",\"alertSound\":");
            appendString(out, TimerAlertSounds::rawValue(*preset.alertSound));
        }
        out.append('}');
    }
    out.append(']');
    return out;
}

std::optional<QList<UserTimerPreset>> decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<UserTimerPreset> presets;
    for (const QJsonValue& element : document.array()) {
        auto preset = decodePreset(element);
        if (!preset)
            return std::nullopt;
        presets.append(std::move(*preset));
    }
    return presets;
}

LoadResult load(const QString& path)
{
    auto loaded =
        StoreKit::FeatureFile::load(path, [](const QByteArray& bytes) { return decode(bytes); });
    return {std::move(loaded.value), loaded.status};
}

SaveResult save(const QList<UserTimerPreset>& presets, const QString& path)
{
    const auto written = StoreKit::FeatureFile::write(
        path, encode(presets), [](const QByteArray& bytes) { return decode(bytes).has_value(); });
    return {written.written, written.movedAsidePath};
}

} // namespace TimerPresetStore
} // namespace TimerKit
