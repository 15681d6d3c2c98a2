#include "Navigation/ModuleBar.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/RunKinds.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/StatusItems/StatusItems.h"
#include "Navigation/NavigationLinks.h"
#include "Platform/DragPasteboard.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/StatusBar.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QPalette>

#include <memory>

namespace {

std::unique_ptr<ModuleBar>& instance()
{
    static std::unique_ptr<ModuleBar> bar;
    return bar;
}

// The symbol in the bar's text colour at the sizes a status item uses.
QIcon symbolImage(const QString& symbol)
{
    const QColor ink = qApp ? QApplication::palette().color(QPalette::WindowText) : Qt::black;
    QIcon icon;
    for (const int side : {16, 18, 22, 32})
        icon.addPixmap(Platform::symbolPixmap(symbol, {side, side}, ink));
    // A template image: the bar draws it in its own ink as the look changes.
    icon.setIsMask(true);
    return icon;
}

// Each module's entry in the tools' list with its floating tool, none for a page without one.
struct ModuleTool {
    std::optional<OwnModule> module;
    std::optional<FloatingToolID> tool;
};
constexpr ModuleTool moduleTools[] = {
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module)                  \
    ModuleTool{module, floating},
#define TOOL(name, number, title, kind) FloatingToolID::name
#define NO_TOOL std::nullopt
#define MODULE(name, number, raw) OwnModule::name
#define NO_MODULE std::nullopt
#include "AppSupport/Tools.def"
};

std::optional<FloatingToolID> floatingToolOf(OwnModule module)
{
    for (const ModuleTool& row : moduleTools) {
        if (row.module == module)
            return row.tool;
    }
    return std::nullopt;
}

// A floating tool opened from the Shelf or an icon: closed when it shows, shown otherwise.
void toggleFloating(FloatingToolID tool)
{
    FloatingTools::host(tool).toggle();
}

} // namespace

const QList<ModuleBar::Module>& ModuleBar::modules()
{
    // One icon per page of the tools' list that has a module, in the pages' order.
    static const QList<Module> table = [] {
        QList<Module> list;
        for (const SettingsTab page : SettingsTabs::allCases()) {
            if (const auto module = OwnModules::ofPage(page))
                list.append({*module, OwnModules::symbol(*module), OwnModules::title(*module)});
        }
        return list;
    }();
    return table;
}

ModuleBar& ModuleBar::shared()
{
    auto& bar = instance();
    if (!bar)
        bar.reset(new ModuleBar);
    return *bar;
}

void ModuleBar::resetSharedForTesting()
{
    instance().reset();
}

void ModuleBar::configure(QObject* appModel)
{
    Platform::log().debug(QStringLiteral("launch"), QStringLiteral("ModuleBar.configure"));
    appModel_ = appModel;
    if (RunKinds::hasFloatingTools())
        return;
    auto& registry = StatusItems::shared();
    for (const auto& m : modules()) {
        const auto role = StatusItems::Role::module(m.module);
        auto& item = registry.make(role, StatusItems::variableLength, false);
        auto& button = item.button();
        button.setImage(symbolImage(m.symbol));
        button.setAccessibilityLabel(m.description);
        items_.insert(m.module, &item);
        registry.setAction(role, [module = m.module](Platform::MouseButton) {
            auto& bar = ModuleBar::shared();
            if (auto* clickedItem = bar.item(module))
                bar.clicked(clickedItem->button());
        });
    }
    applyVisibility();
    updateTimerIcon();
    updateCurrencyIcon();
    updateKavoDockIcon();
    updateWeatherIcon();
    if (AppStoreOverride::isOverridden())
        return;
    if (isModuleEnabled(OwnModule::kavoDock))
        startDragMonitor();
}

bool ModuleBar::isModuleEnabled(OwnModule module) const
{
    if (!appModel_)
        return true;
    switch (module) {
    case OwnModule::organizer:
        return true;
    case OwnModule::kavoDock:
        return NavigationLinks::isOn(kavoDockEnabled);
    default:
        break;
    }
    // Every other module is one tool's, and its settings page bears its name.
    const auto page = SettingsTabs::fromRawValue(OwnModules::rawValue(module));
    return !page || NavigationLinks::shared().isOn(*page);
}

bool ModuleBar::shouldShowIcon(OwnModule module) const
{
    if (!appModel_ || !isModuleEnabled(module) || RunKinds::hasFloatingTools())
        return false;
    if (module == OwnModule::kavoDock && kavoDockItemCount && kavoDockItemCount() > 0)
        return true;
    return !tierIsVisible || tierIsVisible(module);
}

void ModuleBar::applyVisibility()
{
    if (!appModel_)
        return;
    auto& registry = StatusItems::shared();
    for (auto it = items_.cbegin(); it != items_.cend(); ++it)
        registry.setShown(StatusItems::Role::module(it.key()), shouldShowIcon(it.key()));
}

void ModuleBar::setTitle(OwnModule module, const QString& title)
{
    if (auto* item = items_.value(module))
        item->button().setTitle(title);
}

void ModuleBar::updateTimerIcon()
{
    const auto text = timerIconText ? timerIconText() : std::nullopt;
    timerIconTitle_ = text ? QStringLiteral(" ") + *text : QString();
    if (appModel_)
        setTitle(OwnModule::timer, timerIconTitle_);
}

void ModuleBar::updateCurrencyIcon()
{
    if (!appModel_)
        return;
    const auto text = currencyIconText ? currencyIconText() : std::nullopt;
    setTitle(OwnModule::currency, text ? QStringLiteral(" ") + *text : QString());
}

void ModuleBar::updateKavoDockIcon()
{
    if (!appModel_)
        return;
    const int count = kavoDockItemCount ? kavoDockItemCount() : 0;
    setTitle(OwnModule::kavoDock,
             count > 0 ? QStringLiteral(" ") + QString::number(count) : QString());
    StatusItems::shared().setShown(StatusItems::Role::module(OwnModule::kavoDock),
                                   shouldShowIcon(OwnModule::kavoDock));
}

void ModuleBar::updateWeatherIcon()
{
    if (!appModel_)
        return;
    auto* item = items_.value(OwnModule::weather);
    if (!item)
        return;
    const auto now = weather ? weather() : std::nullopt;
    auto& button = item->button();
    button.setImage(symbolImage(now ? now->symbolName : QStringLiteral("cloud.sun")));
    button.setAccessibilityLabel(QStringLiteral("Weather"));
    button.setTitle(now ? now->title : QString());
}

void ModuleBar::clicked(const Platform::StatusBarButton& button)
{
    for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
        if (&it.value()->button() == &button) {
            open(it.key(), &button);
            return;
        }
    }
}

void ModuleBar::open(OwnModule module, const Platform::StatusBarButton* button)
{
    const FloatingToolHost::UserOpening fromTheBar;
    if (module == OwnModule::organizer)
        return;
    Platform::log().info(QStringLiteral("navigation"),
                         QStringLiteral("module bar: open %1 fromIcon=%2")
                             .arg(OwnModules::rawValue(module), button ? "true" : "false"));
    if (!RunKinds::hasFloatingTools()) {
        if (toggleListPanel)
            toggleListPanel(module, button);
        return;
    }
    // The floating tool of the module's entry in the tools' list opens; a page with none is
    // shown by another window: the calendar half by Weather & Calendar's, the dock by its own.
    if (module == OwnModule::kavoDock) {
        if (restoreFloatingKavoDock)
            restoreFloatingKavoDock();
        return;
    }
    const auto tool =
        module == OwnModule::calendar ? FloatingToolID::weatherCalendar : floatingToolOf(module);
    if (!tool)
        return;
    // The two tools of the collection window open it on their tab; shown, it comes forward.
    if (*tool == FloatingToolID::clipboard || *tool == FloatingToolID::kavoList) {
        const auto& links = NavigationLinks::shared();
        if (links.setCollectionTab)
            links.setCollectionTab(*tool == FloatingToolID::kavoList);
        FloatingToolHost& host = FloatingTools::host(FloatingToolID::clipboard);
        if (host.isVisible())
            host.bringForward();
        else
            host.show();
        return;
    }
    toggleFloating(*tool);
}

void ModuleBar::applyKavoDockDragMonitor()
{
    if (!appModel_ || AppStoreOverride::isOverridden())
        return;
    if (!RunKinds::hasFloatingTools() && isModuleEnabled(OwnModule::kavoDock))
        startDragMonitor();
    else
        stopDragMonitor();
}

void ModuleBar::startDragMonitor()
{
    stopDragMonitor();
    // Without a drag pasteboard (no X11) no drag can be seen; the dock is still reachable by
    // its icon.
    if (!Platform::installed().dragPasteboard)
        return;
    // Made afresh over the pasteboard installed now; drags before this start are not told.
    dragMonitor_ = std::make_unique<Platform::DragMonitor>();
    dragMonitor_->start([this] { dragStarted(); });
}

void ModuleBar::stopDragMonitor()
{
    if (dragMonitor_)
        dragMonitor_->stop();
}

void ModuleBar::dragStarted()
{
    // A drag's text comes from any app: only a short one can be a Shelf tile, and only such a
    // one is parsed.
    const auto text = Platform::dragPasteboard().plainString(maxDragStringBytes);
    if (text && !text->truncated && isInternalShelfDrag && isInternalShelfDrag(text->string))
        return;
    if (showKavoDockForDrag)
        showKavoDockForDrag();
    updateKavoDockIcon();
}
