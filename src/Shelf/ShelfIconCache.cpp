#include "Shelf/ShelfIconCache.h"

#include "FileKit/AtomicFile.h"
#include "Platform/MenuBarItems.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Shelf/MenuBarItemScanner.h"
#include "Shelf/OrganizerStore.h"
#include "Shelf/OwnModuleItems.h"
#include "Shelf/ShelfGlyphExtractor.h"
#include "Shelf/ShelfPermissions.h"
#include "StoreKit/FeatureFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

namespace {

struct Meta {
    MenuBarItemID id;
    QString file;
    bool isTemplate = false;
};

QString indexPath()
{
    return ShelfIconCache::directory() + QStringLiteral("/index.json");
}

std::optional<QList<Meta>> decodeIndex(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<Meta> list;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject o = value.toObject();
        const QJsonValue bundle = o.value(QStringLiteral("bundleID"));
        const QJsonValue label = o.value(QStringLiteral("itemLabel"));
        const QJsonValue file = o.value(QStringLiteral("file"));
        const QJsonValue flag = o.value(QStringLiteral("template"));
        if (!bundle.isString() || !label.isString() || !file.isString() || !flag.isBool())
            return std::nullopt;
        list.append({{bundle.toString(), label.toString()}, file.toString(), flag.toBool()});
    }
    return list;
}

QList<Meta> readIndex()
{
    const auto file = StoreKit::FeatureFile::read(indexPath());
    if (file.status != StoreKit::FeatureFile::ReadStatus::loaded)
        return {};
    return decodeIndex(file.bytes).value_or(QList<Meta>{});
}

// A name inside the folder, never a path out of it.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(u'/') && !name.contains(QChar(0)) &&
           name.endsWith(QStringLiteral(".png"));
}

QImage withHalfPointSize(QImage image)
{
    image.setDevicePixelRatio(2);
    return image;
}

} // namespace

ShelfIconCache& ShelfIconCache::shared()
{
    static ShelfIconCache cache;
    return cache;
}

QString ShelfIconCache::directory()
{
    return QFileInfo(OrganizerStore::url()).absolutePath() + QStringLiteral("/ShelfIcons");
}

QString ShelfIconCache::fileName(const MenuBarItemID& id)
{
    QString stem;
    int characters = 0;
    for (const char32_t c : (id.bundleID + u'_' + id.itemLabel).toUcs4()) {
        if (characters == maxFileNameCharacters)
            break;
        const bool kept = c == U'.' || QChar::isLetter(c) || QChar::isNumber(c);
        const QString piece = kept ? QString::fromUcs4(&c, 1) : QStringLiteral("_");
        if ((stem + piece).toUtf8().size() > maxFileNameBytes)
            break;
        stem += piece;
        ++characters;
    }
    return stem + QStringLiteral(".png");
}

void ShelfIconCache::loadIfNeeded()
{
    if (loaded_)
        return;
    loaded_ = true;
    const auto file = StoreKit::FeatureFile::read(indexPath());
    if (file.status != StoreKit::FeatureFile::ReadStatus::loaded)
        return;
    const auto index = decodeIndex(file.bytes);
    if (!index)
        return;
    for (const Meta& meta : *index) {
        if (!isPlainFileName(meta.file))
            continue;
        const auto png = StoreKit::FeatureFile::read(directory() + u'/' + meta.file);
        QImage image;
        if (png.status != StoreKit::FeatureFile::ReadStatus::loaded ||
            !image.loadFromData(png.bytes, "PNG"))
            continue;
        glyphs_.insert(meta.id, {withHalfPointSize(image), meta.isTemplate});
    }
}

ShelfIcon ShelfIconCache::icon(const MenuBarItemID& id, const std::optional<DiscoveredItem>& info)
{
    loadIfNeeded();
    if (const auto it = glyphs_.constFind(id); it != glyphs_.constEnd())
        return ShelfIcon::glyph(it->image, it->isTemplate);
    for (auto it = glyphs_.constBegin(); it != glyphs_.constEnd(); ++it) {
        if (it.key().bundleID == id.bundleID)
            return ShelfIcon::glyph(it->image, it->isTemplate);
    }
    if (const auto module = OwnModuleItems::module(id))
        return ShelfIcon::named(OwnModuleItems::symbol(*module));
    if (const auto it = appIcons_.constFind(id.bundleID); it != appIcons_.constEnd())
        return ShelfIcon::app(*it);
    if (!info || info->icon.isNull())
        return ShelfIcon::placeholder();
    ++renders_;
    QImage rendered(2 * appIconSize, 2 * appIconSize, QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    {
        QPainter painter(&rendered);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rendered.rect(), info->icon);
    }
    rendered.setDevicePixelRatio(2);
    appIcons_.insert(id.bundleID, rendered);
    return ShelfIcon::app(rendered);
}

bool ShelfIconCache::hasGlyph(const MenuBarItemID& id)
{
    loadIfNeeded();
    return glyphs_.contains(id);
}

void ShelfIconCache::captureIfNeeded(const MenuBarItemID& id, qint64 pid, const QRectF& frame)
{
    loadIfNeeded();
    if (!Platform::process().hasArgument(QStringLiteral("--shelf-capture-icons")))
        return;
    if (glyphs_.contains(id) || capturing_.contains(id))
        return;
    if (frame.width() <= 2 || frame.height() <= 2 ||
        ScreenRecordingPermission::currentState() != PermissionState::granted)
        return;
    const auto handle = MenuBarItemScanner().handle(id, pid);
    if (!handle || !Platform::installed().menuBarItems)
        return;
    capturing_.insert(id);
    if (const auto capture = Platform::menuBarItems().capture(*handle))
        store(*capture, id);
    capturing_.remove(id);
}

bool ShelfIconCache::store(const QImage& capture, const MenuBarItemID& id)
{
    const auto glyph = ShelfGlyphExtractor::extract(capture);
    if (!glyph)
        return false;
    glyphs_.insert(id, {withHalfPointSize(glyph->first), glyph->second});
    save(glyph->first, id, glyph->second);
    return true;
}

void ShelfIconCache::save(const QImage& glyph, const MenuBarItemID& id, bool isTemplate)
{
    QDir().mkpath(directory());
    QList<Meta> index = readIndex();
    index.removeIf([&](const Meta& m) { return m.id == id; });
    // Two ids whose names agree after the rule each keep a file of their own.
    const QString base = fileName(id);
    QString name = base;
    for (int n = 2;
         std::any_of(index.begin(), index.end(), [&](const Meta& m) { return m.file == name; });
         ++n)
        name = base.chopped(4) + QStringLiteral("_%1.png").arg(n);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (glyph.save(&buffer, "PNG"))
        FileKit::replace(directory() + u'/' + name, png);

    index.append({id, name, isTemplate});
    QJsonArray array;
    for (const Meta& m : index)
        array.append(QJsonObject{{QStringLiteral("bundleID"), m.id.bundleID},
                                 {QStringLiteral("itemLabel"), m.id.itemLabel},
                                 {QStringLiteral("file"), m.file},
                                 {QStringLiteral("template"), m.isTemplate}});
    StoreKit::FeatureFile::write(
        indexPath(), QJsonDocument(array).toJson(QJsonDocument::Compact),
        [](const QByteArray& bytes) { return decodeIndex(bytes).has_value(); });
}

void ShelfIconCache::resetForTesting()
{
    glyphs_.clear();
    appIcons_.clear();
    renders_ = 0;
    loaded_ = true;
    QDir(directory()).removeRecursively();
}

void ShelfIconCache::forgetForTesting()
{
    glyphs_.clear();
    appIcons_.clear();
    renders_ = 0;
    loaded_ = false;
}
