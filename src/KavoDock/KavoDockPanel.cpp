#include "KavoDock/KavoDockPanel.h"

#include "AppSupport/StandIn.h"
#include "Floating/ListPanels/ListPanel.h"
#include "Floating/Panels/SharedUntilQuit.h"
#include "Floating/Pieces/PanelHeader.h"
#include "Floating/Pieces/SettingsSections.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDockKit/KavoDockDragExport.h"
#include "KavoDockKit/KavoDockDropReading.h"
#include "Platform/ImageDecoding.h"
#include "Platform/PanelWindows.h"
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
    : ListPanelController(QStringLiteral("KavoDockPanelController"), QSize(panelSize, panelSize))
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
    StandIn::record(name() + QStringLiteral(".configure"));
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
    if (const auto button = shelfButtonFrame ? shelfButtonFrame() : std::nullopt)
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
    if (count <= countBeforeDrag_ && panel())
        panel()->orderOut();
}

// KavoDockItemTile ----------------------------------------------------------------------------

KavoDockItemTile::KavoDockItemTile(KavoDockModel& model, KavoDockItem item, QWidget* parent)
    : QWidget(parent), model_(model), item_(std::move(item))
{
    setFixedWidth(60);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(2);
    auto* picture = new QLabel(this);
    picture->setFixedSize(44, 44);
    picture->setAlignment(Qt::AlignCenter);
    QImage image;
    if (item_.kind == KavoDockKind::image && item_.imageData)
        image = Platform::ImageDecoding::thumbnail(*item_.imageData, 88);
    const QColor ink = palette().color(QPalette::PlaceholderText);
    if (!image.isNull()) {
        picture->setPixmap(QPixmap::fromImage(
            image.scaled(QSize(44, 44), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
    } else {
        const QString symbol = item_.kind == KavoDockKind::file    ? QStringLiteral("doc")
                               : item_.kind == KavoDockKind::image ? QStringLiteral("photo")
                                                                   : QStringLiteral("doc.text");
        picture->setPixmap(Platform::symbolPixmap(symbol, QSize(26, 26), ink, devicePixelRatioF()));
    }
    column->addWidget(picture, 0, Qt::AlignHCenter);
    auto* name = new QLabel(this);
    QFont f = name->font();
    f.setPixelSize(10);
    name->setFont(f);
    name->setText(QFontMetrics(f).elidedText(item_.displayName(), Qt::ElideRight, 60));
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(name);
    auto* remove = new QToolButton(this);
    remove->setAutoRaise(true);
    remove->setFixedSize(14, 14);
    remove->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("xmark"), QSize(8, 8), ink)));
    remove->setToolTip(QStringLiteral("Remove from Kavo Dock"));
    remove->move(60 - 14, 0);
    connect(remove, &QToolButton::clicked, this, &KavoDockItemTile::removeClosingWhenEmpty);
    setToolTip(item_.displayName());
}

void KavoDockItemTile::removeClosingWhenEmpty()
{
    KavoDockModel& model = model_;
    model.remove(item_);
    if (model.count() == 0)
        KavoDockPanelController::shared().hide();
}

void KavoDockItemTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressAt_ = event->globalPosition();
}

void KavoDockItemTile::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressAt_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF d = event->globalPosition() - *pressAt_;
    if (d.x() * d.x() + d.y() * d.y() < 36)
        return;
    pressAt_.reset();
    const auto writer = KavoDockPasteboards::writer(item_);
    if (!writer) {
        QApplication::beep();
        return;
    }
    // A tile of this panel belongs to no zone: the floating dock's drop targets refuse it.
    DragTileRegistry::dragInProgress = true;
    DragTileRegistry::dragSourceZone.reset();
    QWidget* panel = window();
    auto* drag = new QDrag(panel);
    drag->setMimeData(KavoDockPasteboards::mimeData({*writer}));
    drag->setPixmap(grab());
    const QPointer<KavoDockItemTile> self(this);
    const Qt::DropAction action = execOverride ? execOverride(*drag) : drag->exec(Qt::CopyAction);
    DragTileRegistry::dragInProgress = false;
    const QPoint end = QCursor::pos();
    const bool onDock = panel && panel->isVisible() && panel->frameGeometry().contains(end);
    const bool alt = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    if (self && KavoDockDragExport::removesItemAfterDrag(action != Qt::IgnoreAction, alt, onDock))
        self->removeClosingWhenEmpty();
}

void KavoDockItemTile::mouseReleaseEvent(QMouseEvent*)
{
    if (!pressAt_)
        return;
    pressAt_.reset();
    // A click copies the item.
    if (const auto writer = KavoDockPasteboards::writer(item_))
        KavoDockPasteboards::copy(*writer);
}

void KavoDockItemTile::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Remove"), this, &KavoDockItemTile::removeClosingWhenEmpty);
    menu.exec(event->globalPos());
}

// KavoDockView --------------------------------------------------------------------------------

KavoDockView::KavoDockView(KavoDockModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* area = new QWidget(this);
    area->setFixedSize(260, 220);
    stack_ = new QStackedLayout(area);

    auto* empty = new QWidget(area);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setAlignment(Qt::AlignCenter);
    auto* icon = new QLabel(empty);
    icon->setPixmap(Platform::symbolPixmap(QStringLiteral("tray.and.arrow.down"), QSize(30, 30),
                                           palette().color(QPalette::PlaceholderText)));
    icon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Kavo Dock"), empty);
    QFont tf = title->font();
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(title);
    emptyDescription_ = new QLabel(QStringLiteral("Drag something here to hold it."), empty);
    emptyDescription_->setAlignment(Qt::AlignCenter);
    emptyDescription_->setWordWrap(true);
    emptyColumn->addWidget(emptyDescription_);
    stack_->addWidget(empty);

    auto* scroll = new QScrollArea(area);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    grid_ = new QWidget;
    auto* gridColumn = new QVBoxLayout(grid_);
    gridColumn->setContentsMargins(8, 8, 8, 8);
    gridColumn->setSpacing(4);
    gridColumn->addWidget(new PanelHeader(
        QStringLiteral("Kavo Dock"),
        QStringLiteral("On this computer — drag one out to use it, or click to copy."), grid_));
    gridLayout_ = new QGridLayout;
    gridLayout_->setHorizontalSpacing(8);
    gridLayout_->setVerticalSpacing(8);
    gridLayout_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    gridColumn->addLayout(gridLayout_);
    gridColumn->addStretch();
    scroll->setWidget(grid_);
    stack_->addWidget(scroll);
    column->addWidget(area);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    footer->setSpacing(8);
    footer->addStretch();
    const QColor ink = palette().color(QPalette::WindowText);
    auto* settings = new QToolButton(this);
    settings->setAutoRaise(true);
    settings->setIcon(
        QIcon(Platform::symbolPixmap(QStringLiteral("gearshape"), QSize(16, 16), ink)));
    settings->setToolTip(QStringLiteral("Open Settings (Ctrl+Comma)"));
    connect(settings, &QToolButton::clicked, this, [] {
        KavoDockPanelController::shared().hide();
        if (KavoDockPanelController::openSettings)
            KavoDockPanelController::openSettings();
    });
    footer->addWidget(settings);
    auto* close = new QToolButton(this);
    close->setAutoRaise(true);
    close->setIcon(
        QIcon(Platform::symbolPixmap(QStringLiteral("xmark.circle"), QSize(16, 16), ink)));
    close->setToolTip(QStringLiteral("Close This Panel (Escape)"));
    connect(close, &QToolButton::clicked, this, [] { KavoDockPanelController::shared().hide(); });
    footer->addWidget(close);
    column->addLayout(footer);

    // A tile's own removal rebuilds the grid on the next turn, never under the tile's feet.
    connect(&model_, &KavoDockModel::itemsChanged, this, &KavoDockView::refresh,
            Qt::QueuedConnection);
    refresh();
}

QList<KavoDockItemTile*> KavoDockView::tiles() const
{
    return grid_->findChildren<KavoDockItemTile*>();
}

void KavoDockView::refresh()
{
    while (QLayoutItem* entry = gridLayout_->takeAt(0)) {
        delete entry->widget();
        delete entry;
    }
    const auto& items = model_.items();
    // 60-point cells 8 points apart: three to a row inside the padding.
    for (int i = 0; i < items.size(); ++i)
        gridLayout_->addWidget(new KavoDockItemTile(model_, items.at(i), grid_), i / 3, i % 3);
    const bool hints =
        !KavoDockPanelController::showUsageHints || KavoDockPanelController::showUsageHints();
    emptyDescription_->setVisible(hints);
    stack_->setCurrentIndex(items.isEmpty() ? 0 : 1);
}

void KavoDockView::setTargeted(bool targeted)
{
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    update();
}

void KavoDockView::paintEvent(QPaintEvent*)
{
    if (!targeted_)
        return;
    QPainter p(this);
    QColor accent = palette().color(QPalette::Highlight);
    accent.setAlphaF(0.12f);
    p.fillRect(rect(), accent);
}

void KavoDockView::dragEnterEvent(QDragEnterEvent* event)
{
    // Tiles of this app that belong to no zone are refused.
    if (DragTileRegistry::dragInProgress || !KavoDockDropReading::canAccept(*event->mimeData())) {
        event->ignore();
        return;
    }
    setTargeted(true);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void KavoDockView::dragMoveEvent(QDragMoveEvent* event)
{
    if (DragTileRegistry::dragInProgress) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void KavoDockView::dragLeaveEvent(QDragLeaveEvent*)
{
    setTargeted(false);
}

void KavoDockView::dropEvent(QDropEvent* event)
{
    setTargeted(false);
    if (DragTileRegistry::dragInProgress) {
        event->ignore();
        return;
    }
    if (!drop(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

bool KavoDockView::drop(const QMimeData& data)
{
    const QList<KavoDockItem> items = KavoDockDrops::items(data);
    for (const KavoDockItem& item : items)
        model_.add(item);
    return !items.isEmpty();
}

// KavoDockSettings ----------------------------------------------------------------------------

KavoDockSettings::KavoDockSettings(KavoDockModel& model, std::function<void()> switched,
                                   QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QList<QGroupBox*> sections;
    QPointer<KavoDockModel> weak(&model);
    toggle_ = SettingsSections::addModule(
        column, this, QStringLiteral("Enable Kavo Dock"),
        QStringLiteral("Off empties Kavo Dock right away and stops it appearing when you drag a "
                       "file. Your files themselves are never touched."),
        SettingsSections::Help::tooltip, [weak] { return weak && weak->isEnabled(); },
        [weak, switched](bool on) {
            if (!weak || weak->isEnabled() == on)
                return;
            weak->setEnabled(on);
            if (switched)
                switched();
        },
        &sections);
    auto* box = static_cast<QCheckBox*>(toggle_);
    box->setChecked(model.isEnabled());
    connect(&model, &KavoDockModel::isEnabledChanged, box,
            [box, weak] { box->setChecked(weak && weak->isEnabled()); });
    column->addStretch();
}
