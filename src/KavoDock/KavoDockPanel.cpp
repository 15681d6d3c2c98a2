#include "KavoDock/KavoDockPanel.h"

#include "AppSupport/LaunchLog.h"
#include "Floating/ListPanels/ListPanel.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Panels/SharedUntilQuit.h"
#include "Floating/Pieces/PanelHeader.h"
#include "Floating/Pieces/SettingsSections.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockHost.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockView.h"
#include "KavoDockKit/KavoDockDragExport.h"
#include "KavoDockKit/KavoDockDropReading.h"
#include "Platform/ImageDecoding.h"
#include "Platform/Log.h"
#include "Platform/PanelWindows.h"
#include "Platform/PlainToolTip.h"
#include "Platform/Platform.h"
#include "Platform/StatusBar.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

// KavoDockPanelController -----------------------------------------------------------------------

KavoDockPanelController& KavoDockPanelController::shared()
{
    return sharedUntilQuit<KavoDockPanelController>();
}

KavoDockPanelController::KavoDockPanelController()
    : ListPanelController(QStringLiteral("KavoDockPanelController"), QSize(panelSize, panelSize),
                          std::nullopt, SettingsTab::kavoDock)
{
    closeTimer_.setSingleShot(true);
    connect(&closeTimer_, &QTimer::timeout, this, &KavoDockPanelController::checkAfterDrag);
    makeContent = [this](QObject*) -> QWidget* {
        KavoDockModel* model = dockModel();
        return model ? new KavoDockView(*model) : nullptr;
    };
}

void KavoDockPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    LaunchLog::record(name() + QStringLiteral(".configure"));
}

void KavoDockPanelController::setModel(KavoDockModel* model)
{
    model_ = model;
}

KavoDockModel* KavoDockPanelController::dockModel() const
{
    return appModel() ? model_.data() : nullptr;
}

int KavoDockPanelController::level() const
{
    return panel() ? Platform::panelWindows().level(panel()) : 0;
}

void KavoDockPanelController::showForDrag()
{
    if (panel() && panel()->isVisible())
        return;
    ListPanel* p = ensurePanel();
    if (const auto button = KavoDockHost::current().shelfButtonFrame())
        p->setFrameOrigin(originBelow(*button, size()));
    auto& panels = Platform::panelWindows();
    panels.setLevel(p, draggingLevel);
    p->show();
    panels.orderFront(p);
    const KavoDockModel* model = dockModel();
    watchForDragEnd(model ? model->count() : 0);
}

void KavoDockPanelController::watchForDragEnd(int itemCountBeforeDrag)
{
    if (mouseUpToken_)
        Platform::statusBar().removeGlobalMouseUpMonitor(mouseUpToken_);
    countBeforeDrag_ = itemCountBeforeDrag;
    QPointer<KavoDockPanelController> self(this);
    mouseUpToken_ = Platform::statusBar().addGlobalMouseUpMonitor([self](Platform::MouseButton b) {
        if (self && b == Platform::MouseButton::left)
            self->dragButtonReleased();
    });
}

void KavoDockPanelController::dragButtonReleased()
{
    if (mouseUpToken_)
        Platform::statusBar().removeGlobalMouseUpMonitor(mouseUpToken_);
    mouseUpToken_ = 0;
    if (panel())
        Platform::panelWindows().setLevel(panel(), restingLevel);
    closeTimer_.start(closeAfterDragMilliseconds);
}

void KavoDockPanelController::checkAfterDrag()
{
    closeTimer_.stop();
    const KavoDockModel* model = dockModel();
    const int count = model ? model->count() : 0;
    const bool keep = count > countBeforeDrag_;
    if (Platform::installed().log)
        Platform::log().info(QStringLiteral("kavodock"),
                             QStringLiteral("dock panel: %1 after the drag (items: %2)")
                                 .arg(keep ? QStringLiteral("kept") : QStringLiteral("closed"))
                                 .arg(count));
    if (!keep && panel())
        panel()->orderOut();
}
