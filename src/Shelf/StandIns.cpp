#include "Shelf/StandIns.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/RunKinds.h"
#include "AppSupport/StandIn.h"
#include "Floating/StatusItems/AppMenu.h"
#include "Floating/StatusItems/StatusItemHint.h"
#include "Floating/StatusItems/StatusItems.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/StatusBar.h"

#include <QJsonDocument>
#include <QJsonObject>

OrganizerModel& OrganizerModel::shared()
{
    static OrganizerModel model;
    return model;
}

QStringList OrganizerModel::items(Tier) const
{
    return {};
}

void OrganizerModel::startScanning()
{
    StandIn::record(QStringLiteral("OrganizerModel.startScanning"));
}

MenuBarController& MenuBarController::shared()
{
    static MenuBarController controller;
    return controller;
}

void MenuBarController::reconcile()
{
    StandIn::record(QStringLiteral("MenuBarController.reconcile"));
    refreshAppearance();
}

QMenu* MenuBarController::makeAppMenu(SettingsTab settingsTab) const
{
    return AppMenu::make(settingsTab);
}

void MenuBarController::refreshAppearance()
{
    auto& items = StatusItems::shared();
    auto* item = items.item(StatusItems::Role::shelf());
    if (!item)
        return;
    auto& button = item->button();
    if (!RunKinds::isShippingApp() && !RunKinds::isPrototypeLaunch()) {
        button.setImage(AppMenu::appIconImage());
        button.setAccessibilityLabel(QStringLiteral("Show hidden menu bar icons"));
        return;
    }
    if (!shelfHint_) {
        button.setImage(AppMenu::shelfImage());
        button.setAccessibilityLabel(QStringLiteral("Shelf"));
        shelfHint_ = new StatusItemHint(
            button, QStringLiteral("Organize your menu bar icons — right-click for Settings"), {},
            QStringLiteral("Shelf"));
        // A left click opens the Shelf panel once the Shelf exists; until then it is noted.
        items.setAction(StatusItems::Role::shelf(), [](Platform::MouseButton click) {
            auto* shelf = StatusItems::shared().item(StatusItems::Role::shelf());
            if (click == Platform::MouseButton::right && shelf)
                AppMenu::popUp(shelf->button(), SettingsTab::items);
            else if (click == Platform::MouseButton::left)
                StandIn::record(QStringLiteral("StatusItems.click(TolvaneShelf, left)"));
        });
    }
    shelfHint_->refreshToolTip();
}
void MenuBarController::stop()
{
    StandIn::record(QStringLiteral("MenuBarController.stop"));
}

namespace LiveShelf {

void startIfRequested(OrganizerModel&)
{
    StandIn::record(QStringLiteral("LiveShelf.startIfRequested"));
}

void stop()
{
    StandIn::record(QStringLiteral("LiveShelf.stop"));
}

} // namespace LiveShelf

namespace DumpItems {

void runIfRequested(OrganizerModel&)
{
    StandIn::record(QStringLiteral("DumpItems.runIfRequested"));
    auto& process = Platform::process();
    if (!process.hasArgument(QStringLiteral("--dump-items")))
        return;
    if (!AppStoreOverride::isInTemporaryFolder()) {
        process.writeStandardOutput("DUMPITEMS refused: set APP_STORE to a directory in /tmp\n");
        process.exit(1);
        return;
    }
    process.writeStandardOutput("DUMPITEMS count=0\n");
}

} // namespace DumpItems

namespace MenuBarAllowList {

void apply(const QSet<QString>&)
{
    StandIn::record(QStringLiteral("MenuBarAllowList.apply"));
}

bool read()
{
    return true;
}

} // namespace MenuBarAllowList

namespace ItemDrag {

bool isInternalShelfDrag(const QString& plainString)
{
    const QJsonDocument document = QJsonDocument::fromJson(plainString.toUtf8());
    if (!document.isObject())
        return false;
    const QJsonObject id = document.object();
    return id.value(QStringLiteral("bundleID")).isString() &&
           id.value(QStringLiteral("itemLabel")).isString();
}

} // namespace ItemDrag
