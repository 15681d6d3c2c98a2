#include "Shelf/MenuBarItemScanner.h"

#include "AppSupport/RunKinds.h"
#include "Platform/Bundle.h"
#include "Platform/MenuBarItems.h"
#include "Platform/Platform.h"
#include "Platform/Pointer.h"
#include "Platform/Screens.h"
#include "Shelf/ShelfPermissions.h"

#include <QCoreApplication>

namespace {

const QString defaultPath = QStringLiteral("/StatusNotifierItem");

QList<Platform::MenuBarItemRecord> records()
{
    const auto items = Platform::installed().menuBarItems;
    return items ? items->items() : QList<Platform::MenuBarItemRecord>{};
}

// The process an item belongs to; items whose owner pid is unknown count per bus name.
QString processKey(const Platform::MenuBarItemRecord& record)
{
    if (record.pid > 0)
        return QString::number(record.pid);
    return record.handle.section(u'/', 0, 0);
}

// The items of one process that stand in a bar, in registration order.
QList<Platform::MenuBarItemRecord> shownItemsOf(const QList<Platform::MenuBarItemRecord>& all,
                                                const QString& process)
{
    QList<Platform::MenuBarItemRecord> result;
    for (const auto& record : all) {
        if (record.inBar && processKey(record) == process)
            result.append(record);
    }
    return result;
}

// The items of one process that are registered but stand in no bar, in registration order.
QList<Platform::MenuBarItemRecord> unshownItemsOf(const QList<Platform::MenuBarItemRecord>& all,
                                                  const QString& process)
{
    QList<Platform::MenuBarItemRecord> result;
    for (const auto& record : all) {
        if (!record.inBar && processKey(record) == process)
            result.append(record);
    }
    return result;
}

std::optional<QString> attributeLabel(const Platform::MenuBarItemRecord& record)
{
    const QString path = record.objectPath == defaultPath ? QString() : record.objectPath;
    for (const QString& candidate : {path, record.title, record.toolTipTitle, record.text}) {
        if (!candidate.isEmpty())
            return candidate;
    }
    return std::nullopt;
}

QString label(const QList<Platform::MenuBarItemRecord>& siblings, qsizetype index)
{
    if (siblings.size() < 2)
        return QStringLiteral("#0");
    return attributeLabel(siblings[index]).value_or(QStringLiteral("#%1").arg(index));
}

std::optional<QString> skipReason(const QString& bundleID, qint64 pid)
{
    if (pid == QCoreApplication::applicationPid())
        return QStringLiteral("this app");
    if (RunKinds::isDevelopmentBuild() &&
        bundleID.toLower().startsWith(RunKinds::shippingBundleIdentifier))
        return QStringLiteral("the installed Tolvane");
    return std::nullopt;
}

bool skipped(const QString& bundleID, qint64 pid)
{
    return skipReason(bundleID, pid).has_value();
}

// Appends one app's items, labelled among `siblings`; `inBar` keeps the frames they have there.
void appendDiscovered(QList<DiscoveredItem>& result,
                      const QList<Platform::MenuBarItemRecord>& siblings, bool inBar)
{
    for (qsizetype i = 0; i < siblings.size(); ++i) {
        const auto& item = siblings[i];
        const QString bundle = MenuBarItemScanner::bundleID(item);
        if (skipped(bundle, item.pid))
            continue;
        DiscoveredItem found{MenuBarItemID{bundle, label(siblings, i)},
                             item.title.isEmpty() ? bundle : item.title,
                             item.pixmap,
                             {},
                             item.pid,
                             {}};
        if (inBar)
            found.frame = item.frame;
        result.append(found);
    }
}

// The items of the apps that stand in a bar (`inBar`), or of those none of whose items does.
QList<DiscoveredItem> discovered(bool inBar)
{
    if (Permission::currentState() != PermissionState::granted)
        return {};
    const auto all = records();
    QList<DiscoveredItem> result;
    QStringList seen;
    for (const auto& record : all) {
        const QString process = processKey(record);
        if (record.inBar != inBar || seen.contains(process))
            continue;
        seen.append(process);
        const auto shown = shownItemsOf(all, process);
        if (inBar)
            appendDiscovered(result, shown, true);
        else if (shown.isEmpty())
            // Labelled among themselves, as they were when the whole app stood in the bar.
            appendDiscovered(result, unshownItemsOf(all, process), false);
    }
    return result;
}

std::optional<Platform::MenuBarItemRecord> find(const MenuBarItemID& id, qint64 pid)
{
    const auto all = records();
    for (const auto& record : all) {
        if (record.pid != pid || !record.inBar)
            continue;
        const auto siblings = shownItemsOf(all, processKey(record));
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            if (label(siblings, i) == id.itemLabel)
                return siblings[i];
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QString MenuBarItemScanner::bundleID(const Platform::MenuBarItemRecord& record)
{
    return record.id.isEmpty() ? QStringLiteral("pid:%1").arg(record.pid) : record.id;
}

QList<DiscoveredItem> MenuBarItemScanner::scan() const
{
    return discovered(true);
}

QList<DiscoveredItem> MenuBarItemScanner::unplacedItems() const
{
    return discovered(false);
}

QList<MenuBarItemScanner::AppRecord> MenuBarItemScanner::diagnosis() const
{
    const auto all = records();
    QList<AppRecord> result;
    QStringList seen;
    for (const auto& record : all) {
        const QString process = processKey(record);
        if (!record.inBar || seen.contains(process))
            continue;
        seen.append(process);
        AppRecord app;
        app.name = record.title.isEmpty() ? QStringLiteral("?") : record.title;
        if (!record.id.isEmpty())
            app.bundleID = record.id;
        // A tray item's process says nothing of how it runs (no activation policy here).
        app.policy = QStringLiteral("?");
        app.skipped = skipReason(bundleID(record), record.pid);
        for (const auto& item : shownItemsOf(all, process)) {
            const QString text = attributeLabel(item).value_or(QString());
            app.extras.append({item.frame, !text.isEmpty(), text});
        }
        result.append(app);
    }
    return result;
}

std::optional<QString> MenuBarItemScanner::handle(const MenuBarItemID& id, qint64 pid) const
{
    if (Permission::currentState() != PermissionState::granted)
        return std::nullopt;
    if (auto record = find(id, pid))
        return record->handle;
    return std::nullopt;
}

bool MenuBarItemScanner::press(const MenuBarItemID& id, qint64 pid) const
{
    if (Permission::currentState() != PermissionState::granted)
        return false;
    const auto record = find(id, pid);
    if (!record)
        return false;
    // An item in the desktop's tray has no known place: it opens where the pointer is.
    QPoint at;
    if (record->frame.isEmpty()) {
        const auto pointer = Platform::screens().pointerLocation();
        const QPointF qt =
            Platform::ScreenSpace::toQt(pointer, Platform::screens().primaryQtGeometry());
        at = qt.toPoint();
    } else {
        at = record->frame.center().toPoint();
    }
    return Platform::menuBarItems().activate(record->handle, at);
}

std::optional<QRectF> MenuBarItemScanner::currentFrame(const MenuBarItemID& id, qint64 pid) const
{
    if (Permission::currentState() != PermissionState::granted)
        return std::nullopt;
    if (auto record = find(id, pid))
        return record->frame;
    return std::nullopt;
}

QHash<QString, MenuBarItemScanner::RunningApp> MenuBarItemScanner::runningApps() const
{
    QHash<QString, RunningApp> result;
    for (const auto& record : records()) {
        const QString bundle = bundleID(record);
        if (!result.contains(bundle))
            result.insert(bundle, {record.title.isEmpty() ? bundle : record.title, record.pixmap,
                                   record.pid});
    }
    return result;
}

namespace ScreenCoordinates {

std::optional<QRectF> flip(const QRectF& rect)
{
    for (const auto& screen : Platform::screens().screens()) {
        if (screen.frame.x == 0 && screen.frame.y == 0) {
            const double height = screen.frame.height;
            return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
        }
    }
    return std::nullopt;
}

} // namespace ScreenCoordinates
