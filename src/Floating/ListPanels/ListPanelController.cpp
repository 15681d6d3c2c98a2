#include "Floating/ListPanels/ListPanelController.h"

#include "AppSupport/RunKinds.h"
#include "Floating/Look/Theme.h"
#include "Floating/Look/WindowHook.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/Themed.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"

#include <QKeyEvent>

ListPanelController::ListPanelController(QString name, QSize size,
                                         std::optional<FloatingToolID> floatingTool,
                                         std::optional<SettingsTab> settingsPage, QObject* parent)
    : QObject(parent), name_(std::move(name)), size_(size), floatingTool_(floatingTool),
      settingsPage_(settingsPage)
{}

ListPanelController::~ListPanelController()
{
    // A panel still alive when the controller goes (never in a run: controllers are shared
    // for the whole run) goes with it.
    delete panel_.data();
}

void ListPanelController::configure(QObject* appModel)
{
    appModel_ = appModel;
}

bool ListPanelController::usesFloatingHost() const
{
    return floatingTool_ && RunKinds::hasFloatingTools();
}

bool ListPanelController::isSettingsShortcut(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Comma &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

void ListPanelController::openSettingsEverywhere()
{
    if (!settingsPage_)
        return;
    hide();
    FloatingSettingsOpener::current().open(*settingsPage_, std::nullopt);
}

bool ListPanelController::isShown() const
{
    if (usesFloatingHost()) {
        const FloatingToolHost* host = FloatingTools::existingHost(*floatingTool_);
        return host && host->isVisible();
    }
    return panel_ && panel_->isVisible();
}

Platform::ScreenPoint ListPanelController::originBelow(const Platform::ScreenRect& button,
                                                       QSize size)
{
    return {button.maxX() - size.width(), button.minY() - size.height() - gapBelowButton};
}

std::optional<Platform::ScreenPoint>
ListPanelController::centredOrigin(const QList<Platform::Screens::Screen>& screens,
                                   Platform::ScreenPoint pointer, QSize size)
{
    if (screens.isEmpty())
        return std::nullopt;
    const Platform::Screens::Screen* chosen = &screens.first();
    for (const auto& screen : screens) {
        if (screen.frame.contains(pointer)) {
            chosen = &screen;
            break;
        }
    }
    const Platform::ScreenRect& visible = chosen->visibleFrame;
    return Platform::ScreenPoint{visible.midX() - size.width() / 2.0,
                                 visible.midY() - size.height() / 2.0};
}

void ListPanelController::toggle(const std::optional<Platform::ScreenRect>& button)
{
    if (usesFloatingHost()) {
        toggleFloatingHost();
        return;
    }
    if (hideIfShown())
        return;
    ListPanel* panel = ensurePanel();
    if (button)
        panel->setFrameOrigin(originBelow(*button, size_));
    present();
}

void ListPanelController::toggleCentered()
{
    if (usesFloatingHost()) {
        toggleFloatingHost();
        return;
    }
    if (hideIfShown())
        return;
    ListPanel* panel = ensurePanel();
    auto& screens = Platform::screens();
    if (const auto origin = centredOrigin(screens.screens(), screens.pointerLocation(), size_))
        panel->setFrameOrigin(*origin);
    present();
}

void ListPanelController::hide()
{
    if (usesFloatingHost()) {
        if (FloatingToolHost* host = FloatingTools::existingHost(*floatingTool_))
            host->close();
        return;
    }
    if (panel_)
        panel_->orderOut();
}

void ListPanelController::toggleFloatingHost()
{
    // A click on the status item: the user's own act.
    const FloatingToolHost::UserOpening fromTheBar;
    FloatingTools::host(*floatingTool_).toggle();
}

bool ListPanelController::hideIfShown()
{
    if (panel_ && panel_->isVisible()) {
        panel_->orderOut();
        return true;
    }
    return false;
}

ListPanel* ListPanelController::ensurePanel()
{
    if (!panel_)
        panel_ = makePanel();
    return panel_;
}

ListPanel* ListPanelController::makePanel()
{
    if (!appModel_)
        qFatal("%s used before configure(appModel:)", qPrintable(name_));
    QWidget* content = makeContent ? makeContent(appModel_) : nullptr;
    if (!content)
        content = new QWidget;
    content->setFixedSize(size_);
    themed(content, ThemeStore::shared());
    new WindowHook(content);
    floatingPanelTint(content, ListPanel::cornerRadius);
    auto* panel = new ListPanel(size_, content);
    panel->setWindowTitle(name_);
    panel->keyHandler = [this](QKeyEvent* event) {
        if (settingsPage_ && isSettingsShortcut(*event)) {
            openSettingsEverywhere();
            return true;
        }
        return keyHandler && keyHandler(event);
    };
    return panel;
}

void ListPanelController::present()
{
    auto& panels = Platform::panelWindows();
    panel_->show();
    panels.orderFront(panel_);
    // The status item's click is the user's action: the panel takes the keyboard from the
    // application the user was working in.
    panels.requestKey(panel_, true);
    emit panelShown();
}

void ListPanelController::resetForTesting()
{
    delete panel_.data();
    appModel_ = nullptr;
}
