#include "Shelf/MenuBarController.h"

#include "AppSupport/RunKinds.h"
#include "Floating/Panels/SharedUntilQuit.h"
#include "Floating/StatusItems/AppMenu.h"
#include "Floating/StatusItems/StatusItems.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/StatusBar.h"
#include "Platform/System.h"
#include "Shelf/FloatingShelf.h"
#include "Shelf/MenuBarItemScanner.h"
#include "Shelf/OrganizerModel.h"
#include "Shelf/RevealPanel.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace {

std::unique_ptr<MenuBarController>& sharedController()
{
    static std::unique_ptr<MenuBarController> controller;
    return controller;
}

// The launch sequence and the Shelf's button are traced in the "launch" log.
void trace(const QString& call)
{
    Platform::log().debug(QStringLiteral("launch"), call);
}

} // namespace

MenuBarController& MenuBarController::shared()
{
    auto& controller = sharedController();
    if (!controller) {
        controller.reset(new MenuBarController());
        releaseOnQuit(controller);
        controller->updateAppearance();
        controller->start();
    }
    return *controller;
}

void MenuBarController::resetSharedForTesting()
{
    sharedController().reset();
}

MenuBarController::MenuBarController()
{
    installItems();
    // The shipping app and prototype launches drop the floating Shelf, other builds the strip
    // of hidden items.
    showPanel = [this](std::optional<Platform::ScreenRect> anchor) {
        if (RunKinds::hasFloatingTools())
            FloatingShelf::shared().show(anchor);
        else
            showRevealPanel();
    };
    dismissPanel = [this] {
        if (RunKinds::hasFloatingTools())
            FloatingShelf::shared().dismiss();
        else if (revealPanel_)
            revealPanel_->orderOut();
    };
    isPanelVisible = [this] {
        return RunKinds::hasFloatingTools() ? FloatingShelf::shared().isVisible()
                                            : revealPanel_ && revealPanel_->isVisible();
    };
    mouseButtonHeld = [] {
        return QGuiApplication::instance() && QGuiApplication::mouseButtons() != Qt::NoButton;
    };
}

void MenuBarController::installItems()
{
    // The registry makes each item once; a registry made afresh gets them (and the click
    // handler) again.
    auto& items = StatusItems::shared();
    items.make(StatusItems::Role::shelf(), StatusItems::squareLength, true);
    items.make(StatusItems::Role::hiddenDivider(), StatusItems::dividerLength, false);
    items.make(StatusItems::Role::alwaysHiddenDivider(), StatusItems::dividerLength, false);
    items.setAction(StatusItems::Role::shelf(), [](Platform::MouseButton click) {
        if (sharedController())
            sharedController()->clicked(int(click));
    });
}

MenuBarController::~MenuBarController() = default;

void MenuBarController::showRevealPanel()
{
    const auto button = revealButtonScreenFrame();
    if (!button)
        return;
    if (!revealPanel_) {
        revealPanel_ = std::make_unique<RevealPanel>(new HiddenShelfView(OrganizerModel::shared()));
        QPointer<MenuBarController> self(this);
        revealPanel_->onResignKey = [self] {
            if (self && self->revealed_)
                self->setRevealed(false);
        };
        revealPanel_->view()->onOpened = [self] {
            if (self)
                self->setRevealed(false);
        };
    }
    revealPanel_->view()->rebuild();
    const QSize size = revealPanel_->size();
    // Its right edge lines up with the button's, 4 pt below it.
    revealPanel_->setFrameOrigin(
        {button->maxX() - size.width(), button->minY() - size.height() - 4});
    revealPanel_->present();
}

Platform::StatusItem* MenuBarController::revealItem() const
{
    return StatusItems::shared().item(StatusItems::Role::shelf());
}

void MenuBarController::start()
{
    StatusItems::shared().setShown(StatusItems::Role::shelf(), true);
    started_ = true;
    heldRetry_ = std::make_unique<QTimer>();
    heldRetry_->setSingleShot(true);
    heldRetry_->setInterval(heldRetryMilliseconds);
    QPointer<MenuBarController> self(this);
    connect(heldRetry_.get(), &QTimer::timeout, this, [self] {
        if (self)
            self->reconcileNow();
    });
    // The dividers follow the tiers: nothing needs a look while they stay as they are.
    disconnect(tiersChanged_);
    tiersChanged_ = connect(&OrganizerModel::shared(), &OrganizerModel::assignmentsChanged, this,
                            &MenuBarController::reconcileNow);
    reconcileNow();
}

void MenuBarController::stop()
{
    trace(QStringLiteral("MenuBarController.stop"));
    started_ = false;
    disconnect(tiersChanged_);
    heldRetry_.reset();
    revealed_ = false;
    updateAppearance();
    StatusItems::shared().setShown(StatusItems::Role::hiddenDivider(), false);
    StatusItems::shared().setShown(StatusItems::Role::alwaysHiddenDivider(), false);
}

void MenuBarController::reconcile()
{
    trace(QStringLiteral("MenuBarController.reconcile"));
    installItems();
    reconcileNow();
}

void MenuBarController::reconcileNow()
{
    if (!started_)
        return;
    if (mouseButtonHeld && mouseButtonHeld()) {
        // Nothing is changed under a held button; the change is tried again soon.
        if (heldRetry_)
            heldRetry_->start();
        return;
    }
    auto& items = StatusItems::shared();
    if (Platform::System::isGeneration27OrLater()) {
        items.setShown(StatusItems::Role::hiddenDivider(), false);
        items.setShown(StatusItems::Role::alwaysHiddenDivider(), false);
        return;
    }
    const std::pair<Tier, StatusItems::Role> dividers[] = {
        {Tier::hidden, StatusItems::Role::hiddenDivider()},
        {Tier::alwaysHidden, StatusItems::Role::alwaysHiddenDivider()}};
    for (const auto& [tier, role] : dividers) {
        const bool shown = sectionHasItems && sectionHasItems(tier);
        items.setShown(role, shown);
        if (shown) {
            if (auto* item = items.item(role))
                item->setLength(StatusItems::dividerLength);
        }
    }
}

void MenuBarController::toggle()
{
    setRevealed(!revealed_);
}

void MenuBarController::setRevealed(bool revealed)
{
    revealed_ = revealed;
    updateAppearance();
}

void MenuBarController::clicked(int button)
{
    trace(button == int(Platform::MouseButton::left)
              ? QStringLiteral("MenuBarController.clicked(left)")
              : QStringLiteral("MenuBarController.clicked(other)"));
    if (button == int(Platform::MouseButton::right)) {
        if (auto* item = revealItem())
            AppMenu::popUp(item->button(), SettingsTab::items);
        return;
    }
    if (button == int(Platform::MouseButton::left))
        toggle();
}

void MenuBarController::updateAppearance()
{
    auto* item = revealItem();
    if (!item)
        return;
    auto& button = item->button();
    if (!RunKinds::hasFloatingTools()) {
        AppMenu::followLook(button, [] { return AppMenu::appIconImage(); });
        button.setAccessibilityLabel(QStringLiteral("Show hidden tray icons"));
    } else {
        button.setImage(AppMenu::shelfImage());
        button.setAccessibilityLabel(QStringLiteral("Shelf"));
        if (!shelfHint_) {
            shelfHint_ = new StatusItemHint(
                button, QStringLiteral("Organize your tray icons — right-click for Settings"), {},
                QStringLiteral("Shelf"));
        }
        shelfHint_->refreshToolTip();
    }
    if (revealed_) {
        if (showPanel)
            showPanel(revealButtonScreenFrame());
    } else if (dismissPanel && (!isPanelVisible || isPanelVisible())) {
        dismissPanel();
    }
}

QMenu* MenuBarController::makeAppMenu(SettingsTab settingsTab) const
{
    return AppMenu::make(settingsTab);
}

std::optional<Platform::ScreenRect> MenuBarController::revealButtonScreenFrame() const
{
    auto* item = revealItem();
    if (!item || !item->button().isInVisibleWindow())
        return std::nullopt;
    return item->button().frame();
}

std::optional<QPointF> MenuBarController::destination(Tier tier) const
{
    const auto role = tier == Tier::alwaysHidden ? StatusItems::Role::alwaysHiddenDivider()
                                                 : StatusItems::Role::hiddenDivider();
    auto* divider = StatusItems::shared().item(role);
    if (!divider || !divider->button().isInVisibleWindow())
        return std::nullopt;
    const auto frame = divider->button().frame();
    if (!frame)
        return std::nullopt;
    const auto flipped =
        ScreenCoordinates::flip(QRectF(frame->x, frame->y, frame->width, frame->height));
    if (!flipped)
        return std::nullopt;
    const double x = tier == Tier::visible ? flipped->right() + 2 : flipped->left() - 2;
    return QPointF(x, flipped->center().y());
}
