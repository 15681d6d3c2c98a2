#include "TimerKit/TimerStore.h"

#include "StoreKit/FeatureFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace TimerKit::TimerStore {

namespace {

// Shortest text that reads back as the same double; always finite here.
void appendNumber(QByteArray& out, double value)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, TimerSession::safeValue(value));
    out.append(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

void appendString(QByteArray& out, const QString& text)
{
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        default:
            if (u < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", u);
                out.append(escape);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

void appendSession(QByteArray& out, const TimerSession& session)
{
    out.append("{\"id\":");
    appendString(out, session.id().toString(QUuid::WithoutBraces).toUpper());
    out.append(",\"name\":");
    appendString(out, session.name());
    out.append(",\"kind\":{");
    if (const auto* countdown = session.countdownKind()) {
        out.append("\"countdown\":{\"duration\":");
        appendNumber(out, countdown->duration);
        out.append(",\"target\":");
        appendNumber(out, countdown->target);
    } else {
        out.append("\"stopwatch\":{\"start\":");
        appendNumber(out, session.stopwatchKind()->start);
    }
    out.append("}}");
    if (const auto paused = session.pausedValue()) {
        out.append(",\"pausedValue\":");
        appendNumber(out, *paused);
    }
    out.append(",\"notifiedCompletion\":");
    out.append(session.notifiedCompletion() ? "true" : "false");
    if (const auto sound = session.alertSound()) {
        out.append(",\"alertSound\":");
        appendString(out, TimerAlertSounds::rawValue(*sound));
    }
    out.append('}');
}

// The canonical 8-4-4-4-12 form, hexadecimal digits in either case; no braces.
std::optional<QUuid> parseUuid(const QString& text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != QLatin1Char('-'))
                return std::nullopt;
        } else if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                     (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                     (c >= QLatin1Char('A') && c <= QLatin1Char('F')))) {
            return std::nullopt;
        }
    }
    return QUuid::fromString(text);
}

std::optional<double> requiredNumber(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

std::optional<TimerSession::Kind> decodeKind(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject kind = value.toObject();
    const bool hasCountdown = kind.contains(QLatin1String("countdown"));
    const bool hasStopwatch = kind.contains(QLatin1String("stopwatch"));
    if (hasCountdown == hasStopwatch)
        return std::nullopt;
    if (hasCountdown) {
        const QJsonValue payload = kind.value(QLatin1String("countdown"));
        if (!payload.isObject())
            return std::nullopt;
        const auto duration = requiredNumber(payload.toObject(), "duration");
        const auto target = requiredNumber(payload.toObject(), "target");
        if (!duration || !target)
            return std::nullopt;
        return TimerSession::Countdown{*duration, *target};
    }
    const QJsonValue payload = kind.value(QLatin1String("stopwatch"));
    if (!payload.isObject())
        return std::nullopt;
    const auto start = requiredNumber(payload.toObject(), "start");
    if (!start)
        return std::nullopt;
    return TimerSession::Stopwatch{*start};
}

std::optional<TimerSession> decodeSession(const QJsonValue& element)
{
    if (!element.isObject())
        return std::nullopt;
    const QJsonObject object = element.toObject();

    const QJsonValue idValue = object.value(QLatin1String("id"));
    if (!idValue.isString())
        return std::nullopt;
    const auto id = parseUuid(idValue.toString());
    if (!id)
        return std::nullopt;

    const QJsonValue nameValue = object.value(QLatin1String("name"));
    if (!nameValue.isString())
        return std::nullopt;

    const auto kind = decodeKind(object.value(QLatin1String("kind")));
    if (!kind)
        return std::nullopt;

    std::optional<double> pausedValue;
    const QJsonValue pausedJson = object.value(QLatin1String("pausedValue"));
    if (!pausedJson.isUndefined() && !pausedJson.isNull()) {
        if (!pausedJson.isDouble() || !std::isfinite(pausedJson.toDouble()))
            return std::nullopt;
        pausedValue = pausedJson.toDouble();
    }

    const QJsonValue notifiedJson = object.value(QLatin1String("notifiedCompletion"));
    if (!notifiedJson.isBool())
        return std::nullopt;

    std::optional<TimerAlertSound> alertSound;
    const QJsonValue soundJson = object.value(QLatin1String("alertSound"));
    if (!soundJson.isUndefined() && !soundJson.isNull()) {
        if (!soundJson.isString())
            return std::nullopt;
        alertSound = TimerAlertSounds::fromRawValue(soundJson.toString());
        if (!alertSound)
            return std::nullopt;
    }

    return TimerSession(*id, nameValue.toString(), *kind, pausedValue, notifiedJson.toBool(),
                        alertSound);
}

} // namespace

QString url(const QString& dataDirectory)
{
    QDir().mkpath(dataDirectory);
    return QDir(dataDirectory).filePath(QLatin1String(fileName));
}

QByteArray encode(const QList<TimerSession>& sessions)
{
    QByteArray out("[");
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendSession(out, sessions.at(i));
    }
    out.append(']');
    return out;
}

std::optional<QList<TimerSession>> decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<TimerSession> sessions;
    sessions.reserve(array.size());
    for (const QJsonValue& element : array) {
        auto session = decodeSession(element);
        if (!session)
            return std::nullopt;
        sessions.append(std::move(*session));
    }
    return sessions;
}

LoadResult load(const QString& path)
{
    auto loaded =
        StoreKit::FeatureFile::load(path, [](const QByteArray& bytes) { return decode(bytes); });
    return {std::move(loaded.value), loaded.status};
}

SaveResult save(const QList<TimerSession>& sessions, const QString& path)
{
    const auto written = StoreKit::FeatureFile::write(
        path, encode(sessions), [](const QByteArray& bytes) { return decode(bytes).has_value(); });
    return {written.written, written.movedAsidePath};
}

} // namespace TimerKit::TimerStore
