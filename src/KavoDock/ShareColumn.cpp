#include "KavoDock/ShareColumn.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingSurface.h"
#include "KavoDock/DockCardStrip.h"
#include "KavoDock/DockNote.h"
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
    note_ = new DockNote(QStringLiteral("share.note"), this);
    // A dismissed note stays away until it has something else to say.
    connect(note_, &DockNote::dismissed, this, [this] { dismissedNote_ = note_->text(); });
    column->addWidget(note_, 0, Qt::AlignRight);
    floatingTestFrame(this, QStringLiteral("share.dropzone"));
    setAccessibleName(QStringLiteral("Kavo Share"));
}

QLabel* ShareColumn::note() const
{
    return note_;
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
    if (!note)
        dismissedNote_.reset();
    note_->setText(note.value_or(QString()));
    note_->setVisible(note.has_value() && note != dismissedNote_);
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
