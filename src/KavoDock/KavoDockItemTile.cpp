#include "KavoDock/KavoDockItemTile.h"

#include "KavoDock/DraggableTile.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "Platform/ImageDecoding.h"
#include "Platform/PlainToolTip.h"
#include "Platform/Symbols.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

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
