#include "KavoDock/KavoDockView.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/PanelHeader.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockHost.h"
#include "KavoDock/KavoDockItemTile.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDockKit/KavoDockDropReading.h"
#include "Platform/Symbols.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
QColor placeholderInk(const QWidget* widget)
{
    return widget->palette().color(QPalette::PlaceholderText);
}
} // namespace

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
    KavoDockHost::current().openSettings();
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
                                                 QSize(30, 30), placeholderInk(this)));
    refresh();
}

void KavoDockView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && emptyIcon_)
        emptyIcon_->setPixmap(Platform::symbolPixmap(QStringLiteral("tray.and.arrow.down"),
                                                     QSize(30, 30), placeholderInk(this),
                                                     devicePixelRatioF()));
    QWidget::changeEvent(event);
}

QList<KavoDockItemTile*> KavoDockView::tiles() const
{
    return grid_->findChildren<KavoDockItemTile*>();
}

void KavoDockView::refresh()
{
    LookHelpers::empty(gridLayout_, LookHelpers::Removal::now);
    const auto& items = model_.items();
    // 60-point cells 8 points apart: three to a row inside the padding.
    for (int i = 0; i < items.size(); ++i)
        gridLayout_->addWidget(new KavoDockItemTile(model_, items.at(i), grid_), i / 3, i % 3);
    emptyDescription_->setVisible(KavoDockHost::current().showUsageHints());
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
