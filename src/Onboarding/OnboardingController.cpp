#include "Onboarding/OnboardingController.h"

#include "Floating/Look/DragPlate.h"
#include "Floating/Panels/AppearancePalette.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Floating/Pieces/CollectionTabs.h"
#include "Onboarding/OnboardingPermissions.h"
#include "Onboarding/OnboardingRoot.h"
#include "Onboarding/OnboardingState.h"
#include "Onboarding/TryItPlacement.h"
#include "Platform/Application.h"
#include "Platform/Log.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Screens.h"
#include "Shelf/FloatingShelf.h"
#include "Shelf/MenuBarController.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>

std::optional<Platform::ScreenRect> OnboardingScreen::frame()
{
    if (const auto screen = FloatingToolSettings::screenWithPointer())
        return screen->visibleFrame;
    return std::nullopt;
}

namespace {
constexpr int floatingLevel = Platform::PanelWindows::keyPanelLevel;
constexpr QSize fullSize(880, 660);

// Which of the three keys a key press is, as the codes the controller's steps are named by.
int keyCodeOf(const QKeyEvent& event)
{
    if (event.modifiers() & ~(Qt::KeypadModifier))
        return 0;
    switch (event.key()) {
    case Qt::Key_Right:
        return OnboardingPanel::rightArrowKeyCode;
    case Qt::Key_Left:
        return OnboardingPanel::leftArrowKeyCode;
    case Qt::Key_Escape:
        return OnboardingPanel::escapeKeyCode;
    default:
        return 0;
    }
}
} // namespace

// MARK: panel

OnboardingPanel::OnboardingPanel(OnboardingController* controller)
    : QWidget(nullptr), controller_(controller)
{
    setObjectName(QStringLiteral("onboarding"));
    setWindowTitle(QStringLiteral("Tolvane Onboarding"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    // Its standard controls (buttons, the chapter picker) follow the light or dark look.
    FloatingStyle::followAppearance(this);
    auto& windows = Platform::panelWindows();
    windows.prepareKeyPanel(this);
    windows.setLevel(this, floatingLevel);
    // Coming back to the keyboard undoes a step-aside for a system prompt.
    connect(&windows, &Platform::PanelWindows::becameKey, this, [this](QWidget* window) {
        if (window == this)
            Platform::panelWindows().setLevel(this, floatingLevel);
    });
    resize(fullSize);
}

void OnboardingPanel::setRoot(OnboardingRoot* root)
{
    // The replaced page leaves the screen at once: its deletion waits for the event loop the
    // window was reopened from, and until then it would still show behind the new page and
    // keep its test frames recorded.
    if (root_) {
        root_->hide();
        root_->deleteLater();
    }
    root_ = root;
    if (root_) {
        root_->setParent(this);
        root_->setGeometry(rect());
        root_->show();
    }
}

bool OnboardingPanel::handleKeyCode(int keyCode)
{
    if (keyCode != rightArrowKeyCode && keyCode != leftArrowKeyCode && keyCode != escapeKeyCode)
        return false;
    if (!controller_)
        return true;
    if (keyCode == rightArrowKeyCode)
        controller_->next();
    else if (keyCode == leftArrowKeyCode)
        controller_->back();
    else
        controller_->close();
    return true;
}

void OnboardingPanel::keyPressEvent(QKeyEvent* event)
{
    if (handleKeyCode(keyCodeOf(*event))) {
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && root_ &&
        root_->pressProminent()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OnboardingPanel::closeEvent(QCloseEvent* event)
{
    // The application quitting closes every window: that records nothing and must not be
    // refused, or the quit would stop. Only the window manager's own close is the cancel
    // operation, the same as Escape.
    if (!event->spontaneous()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    if (controller_)
        controller_->close();
}

// MARK: controller

OnboardingController::OnboardingController()
{
    SystemPrompt::setOnboardingWindow([] { return shared().panel(); });
}

OnboardingController& OnboardingController::shared()
{
    static OnboardingController controller;
    return controller;
}

void OnboardingController::resetForTesting()
{
    auto& c = shared();
    delete c.panel_.data();
    c.flow_.setMode(OnboardingFlow::Mode::welcome);
    c.flow_.setStep(WelcomeStep::welcome);
    c.flow_.setChapter(TourChapter::clipboard);
    OnboardingScreen::install(nullptr);
    OnboardingTryIt::install(nullptr);
    SystemPrompt::setOnboardingWindow([] { return shared().panel(); });
}

void OnboardingController::showWelcomeIfNeeded()
{
    // The launch log marks the moment the decision was taken, shown or not.
    Platform::log().debug(QStringLiteral("launch"),
                          QStringLiteral("OnboardingController.showWelcomeIfNeeded"));
    if (OnboardingState::shared().welcomeStatus() == OnboardingState::WelcomeStatus::notSeen)
        showWelcome(WelcomeStep::welcome);
}

void OnboardingController::showWelcome(WelcomeStep step)
{
    flow_.setMode(OnboardingFlow::Mode::welcome);
    flow_.setStep(step);
    present();
}

void OnboardingController::showTour(std::optional<TourChapter> chapter)
{
    flow_.setMode(OnboardingFlow::Mode::tour);
    const TourChapter target =
        chapter ? *chapter
                : TourChapters::fromRawValue(OnboardingState::shared().lastTourChapter())
                      .value_or(TourChapter::clipboard);
    flow_.setChapter(target);
    present();
}

void OnboardingController::choose(TourChapter chapter)
{
    flow_.setChapter(chapter, true);
    OnboardingState::shared().setLastTourChapter(int(chapter));
}

void OnboardingController::next()
{
    if (flow_.mode() == OnboardingFlow::Mode::tour) {
        if (const auto following = TourChapters::fromRawValue(int(flow_.chapter()) + 1)) {
            flow_.setChapter(*following, true);
            OnboardingState::shared().setLastTourChapter(int(*following));
            return;
        }
        // The next tour starts from the beginning again.
        OnboardingState::shared().setLastTourChapter(0);
        orderOut();
        return;
    }
    if (const auto following = WelcomeSteps::fromRawValue(int(flow_.step()) + 1)) {
        flow_.setStep(*following, true);
        return;
    }
    OnboardingState::shared().set(OnboardingState::WelcomeStatus::completed);
    orderOut();
}

void OnboardingController::back()
{
    if (flow_.mode() == OnboardingFlow::Mode::tour) {
        if (const auto previous = TourChapters::fromRawValue(int(flow_.chapter()) - 1)) {
            flow_.setChapter(*previous, true);
            OnboardingState::shared().setLastTourChapter(int(*previous));
        }
        return;
    }
    if (const auto previous = WelcomeSteps::fromRawValue(int(flow_.step()) - 1))
        flow_.setStep(*previous, true);
}

void OnboardingController::skipWelcome()
{
    OnboardingState::shared().skipWelcome();
    orderOut();
}

void OnboardingController::close()
{
    if (flow_.mode() == OnboardingFlow::Mode::tour)
        orderOut();
    else
        skipWelcome();
}

void OnboardingController::orderOut()
{
    if (panel_)
        panel_->hide();
}

namespace {

// The tool the tour opened stands clear of the tour's window, so its text stays readable: the
// window itself never moves for a tool.
void placeBesideTour(FloatingToolHost& host, const QWidget* tour)
{
    const auto tool = host.compositionFrame();
    FloatingPanel* panel = host.panel();
    if (!tool || !panel || !tour || !tour->isVisible())
        return;
    const auto screen = host.currentScreen(panel);
    if (!screen)
        return;
    const QRectF primary = Platform::screens().primaryQtGeometry();
    const Platform::ScreenRect window =
        Platform::ScreenSpace::fromQt(QRectF(tour->frameGeometry()), primary);
    // The chapter list stays in reach, and the tools the tour opened before stay in sight.
    QList<Platform::ScreenRect> keepClear;
    if (const auto* chapters = tour->findChild<QWidget*>(QStringLiteral("onboarding.chapters"));
        chapters && chapters->isVisible())
        keepClear.append(Platform::ScreenSpace::fromQt(
            QRectF(chapters->mapToGlobal(QPoint(0, 0)), QSizeF(chapters->size())), primary));
    for (const FloatingToolID other : FloatingToolIDs::hostedCases()) {
        const FloatingToolHost* otherHost = FloatingTools::existingHost(other);
        if (!otherHost || otherHost == &host || !otherHost->isVisible() || !otherHost->panel() ||
            !otherHost->panel()->property("besideTour").toBool())
            continue;
        if (const auto frame = otherHost->compositionFrame())
            keepClear.append(*frame);
    }
    const auto spot = TryItPlacement::besideTour(*tool, window, screen->visibleFrame, keepClear);
    if (!spot || *spot == *tool)
        return;
    constexpr double margin = FloatingToolHost::contentMargin;
    host.setFrame(spot->insetBy(-margin, -margin), false);
}

// The tool's content may still settle its size, and its host then places it anew: the tool
// stays beside the tour for as long as the tour is up.
void keepBesideTour(FloatingToolHost& host)
{
    FloatingPanel* panel = host.panel();
    if (!panel || panel->property("besideTour").toBool())
        return;
    panel->setProperty("besideTour", true);
    QPointer<FloatingToolHost> weak(&host);
    QObject::connect(panel, &FloatingPanel::contentSizeChanged, panel, [weak] {
        if (weak)
            placeBesideTour(*weak, OnboardingController::shared().panel());
    });
}

} // namespace

void OnboardingController::tryIt(const TourTryIt& tryIt)
{
    OnboardingTryIt::current().perform(tryIt);
}

void OnboardingTryIt::perform(const TourTryIt& tryIt)
{
    switch (tryIt.kind) {
    case TourTryIt::Kind::tool: {
        // A press of the user's: the tool comes above the others and takes the keyboard.
        const FloatingToolHost::UserOpening fromTheTour;
        const bool collections =
            tryIt.tool == FloatingToolID::clipboard || tryIt.tool == FloatingToolID::kavoList;
        auto& host = FloatingTools::host(collections ? FloatingToolID::clipboard : tryIt.tool);
        if (collections) {
            FloatingCollectionsState::shared().setTab(tryIt.tool == FloatingToolID::clipboard
                                                          ? CollectionTab::clipboard
                                                          : CollectionTab::kavoList);
            if (host.isVisible())
                host.bringForward();
            else
                host.show();
        } else {
            host.show();
        }
        placeBesideTour(host, OnboardingController::shared().panel());
        keepBesideTour(host);
        return;
    }
    case TourTryIt::Kind::settings:
        FloatingSettingsOpener::current().open(tryIt.tab, std::nullopt);
        return;
    case TourTryIt::Kind::shelf:
        FloatingShelf::shared().show(MenuBarController::shared().revealButtonScreenFrame());
        return;
    }
}

QSize OnboardingController::fitted(const Platform::ScreenRect& frame)
{
    return {int(std::min(frame.width - 32, double(fullSize.width()))),
            int(std::min(frame.height - 32, double(fullSize.height())))};
}

void OnboardingController::present()
{
    const Platform::ScreenRect frame =
        OnboardingScreen::current().frame().value_or(Platform::ScreenRect{0, 0, 1280, 800});
    const QSize size = fitted(frame);
    if (!panel_)
        panel_ = new OnboardingPanel(this);
    panel_->resize(size);
    panel_->setRoot(new OnboardingRoot(flow_, *this, size));
    const Platform::ScreenRect placed{frame.midX() - size.width() / 2.0,
                                      frame.midY() - size.height() / 2.0, double(size.width()),
                                      double(size.height())};
    const QRectF q = Platform::ScreenSpace::toQt(placed, Platform::screens().primaryQtGeometry());
    panel_->move(qRound(q.x()), qRound(q.y()));
    auto& windows = Platform::panelWindows();
    windows.setLevel(panel_, floatingLevel);
    Platform::application().activate();
    panel_->show();
    windows.orderFront(panel_);
    windows.requestKey(panel_, true);
    panel_->setFocus(Qt::OtherFocusReason);
    Platform::process().writeStandardError(flow_.mode() == OnboardingFlow::Mode::tour
                                               ? "ONBOARDING shown: Guided Tour\n"
                                               : "ONBOARDING shown: Welcome Setup\n");
    OnboardingPermissions::shared().refresh();
}
