#include "KavoDock/KavoDockPanel.h"

#include "AppSupport/StandIn.h"
#include "Floating/ListPanels/ListPanel.h"
#include "Floating/Look/PanelDecoration.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/SharedUntilQuit.h"
#include "Floating/Pieces/PanelHeader.h"
#include "Floating/Pieces/SettingsSections.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockModel.h"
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
    const bool keep = count > countBeforeDrag_;
    if (Platform::installed().log)
        Platform::log().info(QStringLiteral("kavodock"),
                             QStringLiteral("dock panel: %1 after the drag (items: %2)")
                                 .arg(keep ? QStringLiteral("kept") : QStringLiteral("closed"))
                                 .arg(count));
    if (!keep && panel())
        panel()->orderOut();
}

// KavoDockItemTile ----------------------------------------------------------------------------

namespace {
QString tileSymbol(const KavoDockItem& item)
{
    return item.kind == KavoDockKind::file    ? QStringLiteral("doc")
           : item.kind == KavoDockKind::image ? QStringLiteral("photo")
                                              : QStringLiteral("doc.text");
}

QColor secondaryInk(const QWidget* widget)
{
    return widget->palette().color(QPalette::PlaceholderText);
}
} // namespace

KavoDockItemTile::KavoDockItemTile(KavoDockModel& model, KavoDockItem item, QWidget* parent)
    : QWidget(parent), model_(model), item_(std::move(item))
{
    setFixedWidth(60);
    auto* face = new QWidget;
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(2);
    picture_ = new QLabel(face);
    picture_->setFixedSize(44, 44);
    picture_->setAlignment(Qt::AlignCenter);
    if (item_.kind == KavoDockKind::image && item_.imageData)
        image_ = Platform::ImageDecoding::thumbnail(*item_.imageData, 88);
    column->addWidget(picture_, 0, Qt::AlignHCenter);
    auto* name = new QLabel(face);
    name->setTextFormat(Qt::PlainText);
    QFont f = name->font();
    f.setPixelSize(10);
    name->setFont(f);
    name->setForegroundRole(QPalette::PlaceholderText);
    name->setText(QFontMetrics(f).elidedText(item_.displayName(), Qt::ElideRight, 60));
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(name);
    face->setFixedSize(60, face->sizeHint().height());
    setFixedHeight(face->height());

    // A panel tile belongs to no zone: every drop target of ours refuses it. Its click copies.
    QPointer<KavoDockItemTile> self(this);
    const KavoDockItem held = item_;
    DraggableTile draggable;
    draggable.pasteboardWriter = [held] { return KavoDockPasteboard::writer(held); };
    draggable.onDragEnded = [self](bool remove) {
        if (self && remove)
            self->removeClosingWhenEmpty();
    };
    tile_ = draggable.make(face, this);
    tile_->setGeometry(0, 0, 60, face->height());

    auto* remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("remove"));
    remove->setAutoRaise(true);
    remove->setFixedSize(14, 14);
    remove->setToolTip(QStringLiteral("Remove from Kavo Dock"));
    remove->move(60 - 14, 0);
    connect(remove, &QToolButton::clicked, this, &KavoDockItemTile::removeClosingWhenEmpty);
    setToolTip(Platform::plainToolTip(item_.displayName()));
    paintPicture();
}

void KavoDockItemTile::paintPicture()
{
    // Symbols take the ink of the palette the tile has now: it is made before its panel gives
    // it the look's palette, and the look may change while it is shown.
    const QColor ink = secondaryInk(this);
    if (!image_.isNull()) {
        const QImage filled =
            image_.scaled(QSize(44, 44), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QPixmap cut(44, 44);
        cut.fill(Qt::transparent);
        QPainter p(&cut);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, 0, 44, 44), 4, 4);
        p.setClipPath(shape);
        p.drawImage(QPointF((44 - filled.width()) / 2.0, (44 - filled.height()) / 2.0), filled);
        p.end();
        picture_->setPixmap(cut);
    } else {
        picture_->setPixmap(
            Platform::symbolPixmap(tileSymbol(item_), QSize(26, 26), ink, devicePixelRatioF()));
    }
    if (auto* remove = findChild<QToolButton*>(QStringLiteral("remove")))
        remove->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("xmark"), QSize(8, 8), ink,
                                                     devicePixelRatioF())));
}

void KavoDockItemTile::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        paintPicture();
    QWidget::changeEvent(event);
}

void KavoDockItemTile::removeClosingWhenEmpty()
{
    KavoDockModel& model = model_;
    model.remove(item_);
    if (model.count() == 0)
        KavoDockPanelController::shared().hide();
}

void KavoDockItemTile::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Remove"), this, &KavoDockItemTile::removeClosingWhenEmpty);
    menu.exec(event->globalPos());
}

// Footer ----------------------------------------------------------------------------------------

KavoDockView::Footer::Footer(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    row->addStretch();
    const auto end = PanelDecoration::addSettingsAndClose(
        row, this, QStringLiteral("Open Settings (Ctrl+Comma)"),
        QStringLiteral("Close This Panel (Escape)"), &KavoDockView::Footer::openSettingsEverywhere,
        [] { KavoDockPanelController::shared().hide(); });
    settings_ = end.settings;
    close_ = end.close;
}

void KavoDockView::Footer::openSettingsEverywhere()
{
    KavoDockPanelController::shared().hide();
    if (KavoDockPanelController::openSettings)
        KavoDockPanelController::openSettings();
}

// KavoDockView --------------------------------------------------------------------------------

KavoDockView::KavoDockView(KavoDockModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* area = new QWidget(this);
    area->setFixedSize(260, 220);
    stack_ = new QStackedLayout(area);

    auto* empty = new QWidget(area);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setAlignment(Qt::AlignCenter);
    emptyIcon_ = new QLabel(empty);
    emptyIcon_->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyIcon_);
    auto* title = new QLabel(QStringLiteral("Kavo Dock"), empty);
    QFont tf = title->font();
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(title);
    emptyDescription_ = new QLabel(QStringLiteral("Drag something here to hold it."), empty);
    emptyDescription_->setAlignment(Qt::AlignCenter);
    emptyDescription_->setWordWrap(true);
    emptyDescription_->setForegroundRole(QPalette::PlaceholderText);
    emptyColumn->addWidget(emptyDescription_);
    stack_->addWidget(empty);

    // No style sheet here: one would fix the palette of every label under it at the one they
    // were made with, and the tiles would keep light-look text in the dark look.
    auto* scroll = new QScrollArea(area);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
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
    // Set after `setWidget`, which turns it on.
    grid_->setAutoFillBackground(false);
    stack_->addWidget(scroll);
    column->addWidget(area);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    footer_ = new Footer(this);
    column->addWidget(footer_);

    // The drop area covers the whole content and keeps the tiles' own mouse handling.
    QPointer<KavoDockView> self(this);
    dropView_ = KavoDockDropTarget{
        [self](bool on) {
            if (self)
                self->setTargeted(on);
        },
        [self](const QList<KavoDockItem>& items) {
            if (!self)
                return;
            for (const KavoDockItem& item : items)
                self->model_.add(item);
        }}.attach(this);

    // A tile's own removal rebuilds the grid on the next turn, never under the tile's feet.
    connect(&model_, &KavoDockModel::itemsChanged, this, &KavoDockView::refresh,
            Qt::QueuedConnection);
    emptyIcon_->setPixmap(Platform::symbolPixmap(QStringLiteral("tray.and.arrow.down"),
                                                 QSize(30, 30), secondaryInk(this)));
    refresh();
}

void KavoDockView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && emptyIcon_)
        emptyIcon_->setPixmap(Platform::symbolPixmap(QStringLiteral("tray.and.arrow.down"),
                                                     QSize(30, 30), secondaryInk(this),
                                                     devicePixelRatioF()));
    QWidget::changeEvent(event);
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
    QColor accent = ThemeStore::shared().theme().accent();
    accent.setAlphaF(0.12f);
    p.fillRect(rect(), accent);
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
