// The sandbox suite: before anything else it proves that a prototype run is cut off from the
// user's real data (the first gate that fails ends the process with 90), then that the tools
// work inside that isolation.

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/CheckWaits.h"
#include "AppSupport/PrototypeIsolation.h"
#include "Calendar/CalendarStore.h"
#include "Clipboard/ClipboardStore.h"
#include "Files/QuickLookSource.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/StatusItems/StatusItems.h"
#include "KavoList/KavoListStore.h"
#include "Navigation/CapsuleNavigation.h"
#include "Platform/ActiveApps.h"
#include "Platform/Bundle.h"
#include "Platform/Pasteboard.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/StatusBar.h"
#include "Privacy/PrivacyPreferencesStore.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/Suites.h"
#include "Shelf/FloatingShelf.h"
#include "Shelf/LiveShelf.h"
#include "Shelf/MenuBarController.h"
#include "Shelf/MenuBarItemScanner.h"
#include "Shelf/OrganizerStore.h"
#include "SyncFolderKit/SyncStorage.h"
#include "Timer/TimerModel.h"
#include "Weather/WeatherStore.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QUrl>

#include <memory>

namespace FloatingCalculatorSelfTest {

namespace {

const QString prototypeIdentifier = QStringLiteral("com.varnoli.tolvane.floatingproto");

// A gate: its line, and on failure the stop line and the end of the process.
bool gate(bool ok, const QString& name, const std::function<QString()>& detail = {})
{
    check(ok, name, detail);
    if (ok)
        return true;
    Platform::process().writeStandardOutput(
        QStringLiteral("FLOATTEST ISOLATION FAILED \u2014 stopping immediately\n").toUtf8());
    Platform::process().exit(90);
    return false;
}

bool insideStore(const QString& path, const QString& store)
{
    return PrototypeIsolation::isInside(PrototypeIsolation::canonical(path), store);
}

// The isolation gates; false once one failed (the process is then ending).
bool isolation(const SelfCheckContext& context, const QString& realHome, const QString& store)
{
    const auto identifier = Platform::bundle().identifier();
    if (!gate(identifier == prototypeIdentifier,
              QStringLiteral("running as the prototype's own bundle ID"),
              [&identifier] { return identifier.value_or(QStringLiteral("nil")); }))
        return false;
    if (!gate(PrototypeIsolation::isEnforced(),
              QStringLiteral("the kernel sandbox is applied and self-verified")))
        return false;
    const QString home = QDir::homePath();
    if (!gate(home != realHome && !home.startsWith(realHome + u'/'),
              QStringLiteral("its home folder is the isolated one"), [&home] { return home; }))
        return false;
    if (!AppStoreOverride::directory()) {
        gate(false, QStringLiteral("an isolated store is set"));
        return false;
    }
    const QList<QPair<QString, QString>> stores{
        {QStringLiteral("Shelf assignments"), OrganizerStore::url()},
        {QStringLiteral("Kavo List"), KavoListStore::url()},
        {QStringLiteral("Clipboard"), ClipboardStore::url()},
        {QStringLiteral("Calendar"), CalendarStore::url()},
        {QStringLiteral("Timer"), context.timer ? context.timer->storePath() : QString()},
        {QStringLiteral("Weather"), WeatherStore::url()},
        {QStringLiteral("Privacy"), PrivacyPreferencesStore::url()},
        {QStringLiteral("Shelf icons"),
         QFileInfo(OrganizerStore::url()).path() + QStringLiteral("/ShelfIcons")},
    };
    for (const auto& [label, path] : stores)
        if (!gate(insideStore(path, store), label + QStringLiteral(" lives in the isolated store"),
                  [&path] { return path; }))
            return false;

    const auto shown = [&realHome](QString path) { return path.replace(realHome, u"~"_qs); };
    for (const auto& [path, access] : PrototypeIsolation::audit(realHome)) {
        using Kind = PrototypeIsolation::Access::Kind;
        if (access.kind == Kind::refused)
            check(true, QStringLiteral("refused: ") + shown(path));
        else if (access.kind == Kind::absent)
            check(true, QStringLiteral("not present (nothing to read): ") + shown(path));
        else if (!gate(false, QStringLiteral("inaccessible: ") + shown(path),
                       [&access] { return access.how; }))
            return false;
    }

    const QString executable = PrototypeIsolation::installedExecutable();
    const auto writeDenied = PrototypeIsolation::profile(realHome).writeDenied;
    const bool protectedApp =
        !executable.isEmpty() &&
        std::any_of(writeDenied.begin(), writeDenied.end(), [&executable](const QString& root) {
            return PrototypeIsolation::isInside(executable, root);
        });
    if (!gate(protectedApp, QStringLiteral("the installed Tolvane app is write-protected")))
        return false;

    // The sync folder, when there is one, must resolve inside the scratch store.
    const std::optional<QString> container = SyncStorage::shared().root();
    if (!gate(!container || insideStore(*container, store),
              QStringLiteral("no access to Tolvane's iCloud container"),
              [container] { return container.value_or(QString()); }))
        return false;
    if (!gate(AppStoreOverride::isOverridden() && !LiveShelf::isActive(),
              QStringLiteral("the menu bar hide list can't be changed in this run")))
        return false;

    QFile probe(store + QStringLiteral("/sandbox-probe.txt"));
    bool probed = probe.open(QIODevice::WriteOnly) && probe.write("isolated") == 8;
    probe.close();
    probed = probed && probe.open(QIODevice::ReadOnly) &&
             QString::fromUtf8(probe.readAll()) == QStringLiteral("isolated");
    probe.close();
    if (!gate(probed, QStringLiteral("it reads and writes its own test data")))
        return false;
    info(QStringLiteral("isolation verified \u2014 continuing with functionality"));
    return true;
}

bool onAScreen(const QWidget* panel)
{
    const QRect inner = panel->frameGeometry().adjusted(28, 28, -28, -28);
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&inner](const QScreen* screen) {
        return screen->geometry().intersects(inner);
    });
}

void functionality(const QString& store)
{
    for (int id = 0; id <= int(FloatingToolID::mouse); ++id)
        if (auto* host = FloatingTools::existingHost(FloatingToolID(id)))
            host->close();
    const QList<QPair<FloatingToolID, QString>> tools{
        {FloatingToolID::calculator, QStringLiteral("calculator")},
        {FloatingToolID::worldClock, QStringLiteral("worldClock")},
        {FloatingToolID::weatherCalendar, QStringLiteral("weatherCalendar")},
        {FloatingToolID::clipboard, QStringLiteral("clipboard")},
        {FloatingToolID::kavoList, QStringLiteral("kavoList")},
        {FloatingToolID::desktop, QStringLiteral("desktop")},
        {FloatingToolID::kavoLaunch, QStringLiteral("kavoLaunch")},
        {FloatingToolID::timer, QStringLiteral("timer")},
        {FloatingToolID::currency, QStringLiteral("currency")},
    };
    for (const auto& [id, name] : tools) {
        FloatingToolHost& host = FloatingTools::host(id);
        host.show();
        settle(900);
        const FloatingPanel* panel = host.panel();
        check(host.isVisible() && panel && onAScreen(panel),
              name + QStringLiteral(" opens normally"));
        if (id == FloatingToolID::desktop || id == FloatingToolID::clipboard)
            shot(QStringLiteral("sandbox-") + name);
        host.close();
        settle(300);
    }

    const auto* navigationItem = StatusItems::shared().item(StatusItems::Role::navigation());
    check(navigationItem && navigationItem->isVisible() &&
              navigationItem->button().isInVisibleWindow(),
          QStringLiteral("the Tolvane menu bar icon is there"));
    const auto* reveal = MenuBarController::shared().revealItem();
    check(reveal && reveal->isVisible(), QStringLiteral("the Shelf menu bar icon is there"));

    auto& navigation = CapsuleNavigation::shared();
    navigation.show(true);
    settle(600);
    check(navigation.panel() && navigation.panel()->isVisible(),
          QStringLiteral("the capsule navigation opens"));
    shot(QStringLiteral("sandbox-navigation"));
    navigation.dismiss();
    auto& shelf = MenuBarController::shared();
    shelf.setRevealed(!shelf.isRevealed());
    settle(600);
    check(FloatingShelf::shared().panel() && FloatingShelf::shared().panel()->isVisible(),
          QStringLiteral("the Shelf opens"));
    shot(QStringLiteral("sandbox-shelf"));
    shelf.setRevealed(false);
    settle(300);

    // X11 asks no permission to read other programs' tray items.
    info(QStringLiteral("Accessibility granted to the prototype: true"));
    const QList<DiscoveredItem> items = MenuBarItemScanner().scan();
    check(!items.isEmpty(),
          QStringLiteral("Accessibility works in the sandbox: other apps' menu bar items are "
                         "readable"),
          [&items] { return QString::number(items.size()); });
    check(std::none_of(items.begin(), items.end(),
                       [](const DiscoveredItem& item) {
                           return item.itemID.bundleID.startsWith(
                               QStringLiteral("com.varnoli.tolvane"));
                       }),
          QStringLiteral("the real Tolvane's icons are never included"));
    QSet<QString> apps;
    for (const auto& item : items)
        apps.insert(item.itemID.bundleID);
    info(QStringLiteral("read %1 menu bar items from %2 apps (read only)")
             .arg(items.size())
             .arg(apps.size()));
    info(QStringLiteral("Screen Recording granted to the prototype: true"));

    const QString fixture = store + QStringLiteral("/Quick Look test.txt");
    {
        QFile file(fixture);
        if (file.open(QIODevice::WriteOnly))
            file.write("A Quick Look test file in the isolated store.\n");
    }
    auto& quickLook = QuickLookSource::shared();
    quickLook.show({QUrl::fromLocalFile(fixture)}, 0);
    settle(1500);
    check(quickLook.panel() && quickLook.panel()->isVisible(), QStringLiteral("Quick Look opens"));
    shot(QStringLiteral("sandbox-quicklook"));
    if (quickLook.panel())
        quickLook.panel()->hide();
    settle(400);

    auto ended = std::make_shared<bool>(false);
    auto* dialog = new QFileDialog(nullptr, QString(), store);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    QPointer<QFileDialog> panel(dialog);
    QObject::connect(dialog, &QDialog::finished, [ended] { *ended = true; });
    dialog->open();
    settle(1200);
    check(panel && panel->isVisible(), QStringLiteral("the open panel opens"));
    shot(QStringLiteral("sandbox-openpanel"));
    if (panel)
        panel->reject();
    settle(400);
    check(*ended && !(panel && panel->isVisible()), QStringLiteral("\u2026and cancels"));

    auto& board = Platform::pasteboard().named(QStringLiteral("com.tolvane.selftest.sandbox"));
    board.clearContents();
    board.setString(QStringLiteral("sandbox"));
    check(board.string() == QStringLiteral("sandbox"), QStringLiteral("the pasteboard works"));
    check(Platform::activeApps().frontmost().has_value(),
          QStringLiteral("running apps are visible (Kavo Launch, Shelf)"));

    QFile::remove(store + QStringLiteral("/sandbox-probe.txt"));
    QFile::remove(fixture);
}

} // namespace

void sandboxChecks(const SelfCheckContext& context)
{
    const QString realHome = Platform::process().realHomeDirectory();
    const QString store =
        PrototypeIsolation::canonical(AppStoreOverride::directory().value_or(QString()));
    if (!isolation(context, realHome, store))
        return;
    functionality(store);
}

} // namespace FloatingCalculatorSelfTest
