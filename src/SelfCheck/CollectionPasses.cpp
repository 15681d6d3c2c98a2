#include "SelfCheck/CollectionPasses.h"

#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "KavoDock/KavoDockDrag.h"
#include "Navigation/GlobalShortcuts.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/RunnerFixtures.h"

#include <QFileInfo>

#include <cmath>

namespace FloatingCalculatorSelfTest {

namespace {

constexpr double hintMargin = 6;

} // namespace

QList<int> numbers(int from, int to)
{
    QList<int> result;
    for (int n = from; n < to; ++n)
        result.append(n);
    return result;
}

QList<QRectF> regionRects(const FloatingToolHost& host)
{
    QList<QRectF> result;
    if (const FloatingPanel* panel = host.panel())
        for (const auto& shape : panel->regions().shapes)
            result.append(shape.rect);
    return result;
}

QList<FloatingToolHost*> hosts(const QList<FloatingToolID>& tools)
{
    return mapped(tools, [](FloatingToolID tool) { return &FloatingTools::host(tool); });
}

QList<std::optional<Platform::ScreenRect>> compositionFrames(const QList<FloatingToolHost*>& hosts)
{
    return mapped(hosts, [](const FloatingToolHost* host) {
        return host ? host->compositionFrame() : std::nullopt;
    });
}

QList<int> panelCounts(const QList<FloatingToolID>& tools)
{
    return mapped(tools, [](FloatingToolID tool) {
        return int(FloatingTools::host(tool).allPanels().size());
    });
}

QList<int> zIndices(const QList<FloatingToolHost*>& hosts)
{
    return compactMapped(hosts, [](const FloatingToolHost* host) -> std::optional<int> {
        return host ? zIndex(host->panel()) : std::nullopt;
    });
}

QList<MenuBarItemID> shelfFixtureIDs(const QString& stem, int from, int to)
{
    return mapped(numbers(from, to), [&stem](int n) { return shelfFixtureID(stem, n); });
}

QList<DiscoveredItem> shelfFixtureItems(const QList<MenuBarItemID>& ids, const QString& namePrefix,
                                        std::optional<qsizetype> count)
{
    return enumeratedMapped(
        ids,
        [&namePrefix](int offset, const MenuBarItemID& id) {
            return fakeDiscoveredItem(offset, id, namePrefix);
        },
        count);
}

QString iconKind(const ShelfState::Entry& entry)
{
    switch (entry.icon.kind) {
    case ShelfIcon::Kind::glyph:
        return entry.icon.isTemplate ? QStringLiteral("glyph-template")
                                     : QStringLiteral("glyph-colour");
    case ShelfIcon::Kind::app:
        return QStringLiteral("app");
    case ShelfIcon::Kind::symbol:
        return QStringLiteral("symbol");
    case ShelfIcon::Kind::placeholder:
        return QStringLiteral("placeholder");
    }
    return {};
}

QList<QString> iconKinds(const QList<ShelfState::Entry>& entries)
{
    return mapped(entries, iconKind);
}

QString shortcutStatusText(ShortcutAction action)
{
    using Kind = GlobalShortcuts::Status::Kind;
    const QString raw = ShortcutActions::rawValue(action);
    const auto status = GlobalShortcuts::shared().status(action);
    if (!status)
        return raw + QStringLiteral("=-");
    QString printed = status->rawValue();
    if (status->kind == Kind::duplicate)
        printed += u'(' + ShortcutActions::rawValue(status->other) + u')';
    else if (status->kind == Kind::reserved || status->kind == Kind::usedBy ||
             status->kind == Kind::toolOff)
        printed += QStringLiteral("(\"") + status->name + QStringLiteral("\")");
    return raw + u'=' + printed;
}

QList<std::optional<int>> quickPastePositions(const QList<ShortcutAction>& actions)
{
    return mapped(actions, ShortcutActions::quickPastePosition);
}

NavDestination desktopDestination(FileCategory category)
{
    return NavDestination::desktop(FileCategories::rawValue(category));
}

int rounded(double value)
{
    return int(std::round(value));
}

Platform::ScreenRect expectedHintFrame(const Platform::ScreenRect& anchor,
                                       Platform::ScreenSize size,
                                       const Platform::ScreenRect& screen)
{
    double y = anchor.minY() - hintMargin - size.height;
    if (y < screen.minY() + hintMargin)
        y = anchor.maxY() + hintMargin;
    double x = anchor.midX() - size.width / 2;
    if (x <= screen.minX() + hintMargin)
        x = screen.minX() + hintMargin;
    if (screen.maxX() - hintMargin - size.width < x)
        x = screen.maxX() - hintMargin - size.width;
    if (screen.maxY() - hintMargin - size.height < y)
        y = screen.maxY() - hintMargin - size.height;
    // The smallest rectangle on whole points that holds it.
    const double left = std::floor(x);
    const double bottom = std::floor(y);
    return {left, bottom, std::ceil(x + size.width) - left, std::ceil(y + size.height) - bottom};
}

QList<ClipKind> kinds(const QList<ClipItemPtr>& items)
{
    return mapped(items, [](const ClipItemPtr& item) { return item->kind(); });
}

QList<QDateTime> createdDates(const QList<ClipItemPtr>& items)
{
    return mapped(items, [](const ClipItemPtr& item) { return item->createdAt(); });
}

QList<QUuid> uuids(const QList<ClipItemPtr>& items)
{
    return mapped(items, [](const ClipItemPtr& item) { return item->uuid(); });
}

QList<Saved> savedCopies(const QList<ClipItemPtr>& items)
{
    return mapped(items, [](const ClipItemPtr& item) {
        return Saved{item->kind(),         item->text(),      item->imageData(),
                     item->richTextData(), item->createdAt(), item->uuid()};
    });
}

KavoListCategory category(const TextReplacement& item)
{
    if (item.kind == ReplacementKind::text)
        return KavoListCategory::text;
    return item.isGIF() ? KavoListCategory::gifs : KavoListCategory::images;
}

QList<KavoDockKind> kinds(const QList<KavoDockItem>& items)
{
    return mapped(items, &KavoDockItem::kind);
}

QList<std::optional<QUrl>> fileURLs(const QList<KavoDockItem>& items)
{
    return mapped(items, &KavoDockItem::fileURL);
}

QList<QUuid> ids(const QList<KavoDockItem>& items)
{
    return mapped(items, &KavoDockItem::id);
}

QList<QUuid> ids(const QList<KavoShareRecord>& records)
{
    return mapped(records, &KavoShareRecord::id);
}

QList<QUrl> urls(const QList<FileEntry>& entries)
{
    return mapped(entries, &FileEntry::url);
}

QList<QString> names(const QList<FileEntry>& entries)
{
    return mapped(entries, &FileEntry::name);
}

QList<QWidget*> dragTiles(const QList<KavoDockItem>& items)
{
    return mapped(items, [](const KavoDockItem& item) { return DragTileRegistry::view(item.id); });
}

QList<KavoDockItem> dockTextFixtures(int from, int to)
{
    return mapped(numbers(from, to), dockTextFixture);
}

QString categoryCountText(FileCategory category, const QList<FileEntry>& entries)
{
    const auto count = std::count_if(entries.begin(), entries.end(), [category](const auto& entry) {
        return entry.category == category;
    });
    return FileCategories::title(category) + u'=' + QString::number(count);
}

QString bundleFileName(const FaveApp& app)
{
    return QFileInfo(app.path).fileName();
}

QString sampleKey(KeyboardSoundStyle style, const QString& name)
{
    return QStringLiteral("keyboard.") + InputSoundNames::rawValue(style) + u'.' + name;
}

QList<QString> sampleKeys(KeyboardSoundStyle style, const QStringList& names)
{
    return mapped(names, [style](const QString& name) { return sampleKey(style, name); });
}

float peak(const std::vector<float>& samples)
{
    float loudest = 0;
    for (float sample : samples)
        loudest = std::max(loudest, std::abs(sample));
    return loudest;
}

} // namespace FloatingCalculatorSelfTest
