#include "Onboarding/OnboardingFrames.h"

#include "Platform/InstallLayout.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <set>

namespace OnboardingFrames {

namespace {

const QString logCategory = QStringLiteral("onboarding");
// A shipped picture is a few hundred kilobytes; a larger file is not one of them.
constexpr qint64 largestPictureBytes = 8 * 1024 * 1024;

struct State {
    bool directoryChosen = false;
    std::optional<QString> folder;
    std::map<QString, QImage> images;
    std::optional<Manifest> manifest;
    int decodes = 0;
    // Pictures already reported missing: each is named once, however often it is asked for.
    std::set<QString> reported;
};
State& state()
{
    static State s;
    return s;
}

std::optional<double> number(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<QPointF> pair(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    if (!value.isArray() || a.size() != 2)
        return std::nullopt;
    const auto x = number(a[0]);
    const auto y = number(a[1]);
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

QJsonArray pairJson(double a, double b)
{
    QJsonArray out;
    out.append(a);
    out.append(b);
    return out;
}

} // namespace
} // namespace OnboardingFrames

using OnboardingFrames::pair;
using OnboardingFrames::pairJson;

QJsonObject OnboardingFrameInfo::toJson() const
{
    QJsonObject pointsJson;
    for (const auto& [name, p] : points)
        pointsJson.insert(name, pairJson(p.x(), p.y()));
    QJsonObject rectsJson;
    for (const auto& [name, r] : rects) {
        QJsonArray parts;
        parts.append(pairJson(r.x(), r.y()));
        parts.append(pairJson(r.width(), r.height()));
        rectsJson.insert(name, parts);
    }
    QJsonObject out;
    out.insert(QStringLiteral("points"), pointsJson);
    out.insert(QStringLiteral("rects"), rectsJson);
    out.insert(QStringLiteral("size"), pairJson(size.width(), size.height()));
    return out;
}

std::optional<OnboardingFrameInfo> OnboardingFrameInfo::fromJson(const QJsonObject& object)
{
    const QJsonValue sizeValue = object.value(QStringLiteral("size"));
    const QJsonValue pointsValue = object.value(QStringLiteral("points"));
    const QJsonValue rectsValue = object.value(QStringLiteral("rects"));
    if (!pointsValue.isObject() || !rectsValue.isObject())
        return std::nullopt;
    const auto size = pair(sizeValue);
    if (!size)
        return std::nullopt;
    OnboardingFrameInfo out;
    out.size = QSizeF(size->x(), size->y());
    const QJsonObject pointsJson = pointsValue.toObject();
    for (auto it = pointsJson.begin(); it != pointsJson.end(); ++it) {
        const auto p = pair(it.value());
        if (!p)
            return std::nullopt;
        out.points.emplace(it.key(), *p);
    }
    const QJsonObject rectsJson = rectsValue.toObject();
    for (auto it = rectsJson.begin(); it != rectsJson.end(); ++it) {
        const QJsonArray parts = it.value().toArray();
        if (!it.value().isArray() || parts.size() != 2)
            return std::nullopt;
        const auto origin = pair(parts[0]);
        const auto extent = pair(parts[1]);
        if (!origin || !extent)
            return std::nullopt;
        out.rects.emplace(it.key(), QRectF(*origin, QSizeF(extent->x(), extent->y())));
    }
    return out;
}

std::optional<QString> OnboardingFramesFolder::folder() const
{
    return Platform::InstallLayout::dataFolder(QStringLiteral("Onboarding"));
}

namespace OnboardingFrames {

bool isFrameName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9-]+$"));
    return pattern.match(name).hasMatch();
}

std::optional<QString> directory()
{
    State& s = state();
    if (!s.directoryChosen) {
        s.folder = OnboardingFramesFolder::current().folder();
        s.directoryChosen = true;
    }
    return s.folder;
}

std::optional<QImage> image(const QString& name, bool dark)
{
    if (!isFrameName(name))
        return std::nullopt;
    const QString key = name + (dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
    State& s = state();
    if (const auto found = s.images.find(key); found != s.images.end())
        return found->second;
    const auto folder = directory();
    if (!folder)
        return std::nullopt;
    const auto file = Platform::RegularFile::read(
        QDir(*folder).filePath(key + QStringLiteral(".png")), largestPictureBytes);
    const auto missing = [&] {
        if (s.reported.insert(key).second)
            Platform::log().warning(logCategory, QStringLiteral("picture missing: ") + key);
        return std::nullopt;
    };
    if (file.status != Platform::RegularFile::Status::loaded)
        return missing();
    QImage picture;
    ++s.decodes;
    if (!picture.loadFromData(file.bytes, "PNG") || picture.isNull())
        return missing();
    s.images.emplace(key, picture);
    return picture;
}

Manifest decodeManifest(const QByteArray& bytes, QStringList* skipped)
{
    Manifest out;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return out;
    const QJsonObject records = document.object();
    for (auto it = records.begin(); it != records.end(); ++it) {
        std::optional<OnboardingFrameInfo> record;
        if (isFrameName(it.key()) && it.value().isObject())
            record = OnboardingFrameInfo::fromJson(it.value().toObject());
        if (record)
            out.emplace(it.key(), *record);
        else if (skipped)
            skipped->append(it.key());
    }
    return out;
}

QByteArray encodeManifest(const Manifest& manifest)
{
    QJsonObject object;
    for (const auto& [name, record] : manifest)
        object.insert(name, record.toJson());
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

const Manifest& manifest()
{
    State& s = state();
    if (s.manifest)
        return *s.manifest;
    s.manifest.emplace();
    const auto folder = directory();
    if (!folder)
        return *s.manifest;
    const QString path = QDir(*folder).filePath(QStringLiteral("manifest.json"));
    const auto file = Platform::RegularFile::read(path, largestManifestBytes);
    if (file.status != Platform::RegularFile::Status::loaded) {
        if (file.status == Platform::RegularFile::Status::unreadable)
            Platform::log().warning(logCategory,
                                    QStringLiteral("manifest unreadable: ") + file.error);
        return *s.manifest;
    }
    if (!QJsonDocument::fromJson(file.bytes).isObject()) {
        Platform::log().warning(logCategory,
                                QStringLiteral("manifest is not a JSON object: ") + path);
        return *s.manifest;
    }
    QStringList skipped;
    *s.manifest = decodeManifest(file.bytes, &skipped);
    for (const QString& name : skipped)
        Platform::log().warning(logCategory,
                                QStringLiteral("manifest record skipped: ") + name.left(80));
    return *s.manifest;
}

std::optional<OnboardingFrameInfo> info(const QString& name)
{
    const Manifest& all = manifest();
    if (const auto found = all.find(name); found != all.end())
        return found->second;
    return std::nullopt;
}

QRectF fitted(const QString& name, const QSizeF& size, double maxScale)
{
    const auto record = info(name);
    if (!record || !(record->size.width() > 0) || !(record->size.height() > 0))
        return QRectF(QPointF(0, 0), size);
    const double scale = std::min(
        {maxScale, size.height() / record->size.height(), size.width() / record->size.width()});
    const double w = record->size.width() * scale;
    const double h = record->size.height() * scale;
    return QRectF((size.width() - w) / 2, (size.height() - h) / 2, w, h);
}

int decodeCount()
{
    return state().decodes;
}

void resetForTesting()
{
    State& s = state();
    s.directoryChosen = false;
    s.folder.reset();
    s.images.clear();
    s.manifest.reset();
    s.reported.clear();
}

} // namespace OnboardingFrames
