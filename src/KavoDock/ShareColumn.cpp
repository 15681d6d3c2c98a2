#include "KavoDock/ShareColumn.h"

#include "Floating/Look/FloatingHitRegion.h"
#include "Floating/Look/FloatingSurface.h"
#include "Floating/Panels/FloatingPanel.h"
#include "KavoDock/DockCardStrip.h"
#include "KavoDock/DockSurface.h"
#include "KavoDock/DropHereCapsule.h"
#include "KavoDock/FloatingDockRoot.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoDockKit/DockPlacement.h"

#include <QLabel>
#include <QVBoxLayout>

ShareColumn::ShareColumn(FloatingKavoDock& dock, FloatingCollectionLayout* layout, QWidget* parent)
    : QWidget(parent), dock_(dock), layout_(layout)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->setAlignment(Qt::AlignRight | Qt::AlignTop);
    capsule_ = new DropHereCapsule(DropZone::share, this);
    floatingTestFrame(capsule_, QStringLiteral("share.capsule"));
    column->addWidget(capsule_, 0, Qt::AlignRight);
    surface_ = new DockSurface(this);
    auto* inside = new QVBoxLayout(surface_);
    inside->setContentsMargins(10, 10, 10, 10);
    column->addWidget(surface_, 0, Qt::AlignRight);
    note_ = new QLabel(this);
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->setMaximumWidth(240);
    note_->setAlignment(Qt::AlignRight);
    note_->setContentsMargins(10, 6, 10, 6);
    floatingSurface(note_, 12, 0.4);
    floatingTestFrame(note_, QStringLiteral("share.note"));
    column->addWidget(note_, 0, Qt::AlignRight);
    floatingTestFrame(this, QStringLiteral("share.dropzone"));
    setAccessibleName(QStringLiteral("Kavo Share"));
}

void ShareColumn::refresh()
{
    const FloatingDockState& s = dock_.state();
    KavoShareModel* share = dock_.share();
    capsule_->setCarried(!share || share->isFolderCarried());
    capsule_->setLook(s.targetedShare(), s.near(), s.dragActive());
    records_ = share ? share->items() : QList<KavoShareRecord>();
    DockCardStrip::show(dock_, records_, QStringLiteral("share"), layout_, surface_, carousel_);
    surface_->setVisible(!records_.isEmpty());
    const auto note =
        share ? DockTexts::shareNote(share->message(), share->waitingForSpace(), share->sharing())
              : std::nullopt;
    note_->setText(note.value_or(QString()));
    note_->setVisible(note.has_value());
}

void ShareColumn::report()
{
    if (!isVisible() || !dock_.root())
        return;
    dock_.frames().setShareColumn(QRectF(mapTo(dock_.root(), QPoint(0, 0)), QSizeF(size())));
}

void ShareColumn::moveEvent(QMoveEvent*)
{
    report();
}

void ShareColumn::resizeEvent(QResizeEvent*)
{
    report();
}

void ShareColumn::hideEvent(QHideEvent*)
{
    dock_.frames().setShareColumn(std::nullopt);
}
