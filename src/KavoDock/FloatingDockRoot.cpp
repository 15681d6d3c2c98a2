#include "KavoDock/FloatingDockRoot.h"

#include "Floating/Look/FadingOverlay.h"
#include "Floating/Look/Motion.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "KavoDock/DockCardStrip.h"
#include "KavoDock/DockNote.h"
#include "KavoDock/DockSurface.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoDockKit/DockPlacement.h"
#include "KavoDockKit/KavoDockDropReading.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Screens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
class RubberBandLayer final : public QWidget {
public:
    RubberBandLayer(FloatingKavoDock& dock, QWidget* parent) : QWidget(parent), dock_(dock)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto band = dock_.state().band();
        if (!band)
            return;
        QPainter p(this);
        QColor accent = palette().color(QPalette::Highlight);
        QColor fill = accent;
        fill.setAlphaF(0.14f);
        p.fillRect(*band, fill);
        accent.setAlphaF(0.8f);
        p.setPen(QPen(accent, 1));
        p.drawRect(band->adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    FloatingKavoDock& dock_;
};

// One column of the dock as it looked before its counts changed.
struct FadedColumn {
    QPixmap picture;
    QPointer<QWidget> column;
    // Where the column was, and the width of the dock then.
    QRect was;
    int dockWidth = 0;
};

// The dock as it looked before its counts changed fades over the new look on the dock's
// spring. Each column fades where it stands now (a column that moved over for a new card does
// not ghost beside itself); one that went fades where it was, the dock keeping its top right
// corner. Nothing runs while the dock is still.
void paintFadedColumns(QPainter& p, const FadingOverlay& overlay, const QList<FadedColumn>& columns)
{
    for (const FadedColumn& piece : columns) {
        const QSizeF size = QSizeF(piece.picture.size()) / piece.picture.devicePixelRatio();
        QPointF at(piece.was.x() + overlay.width() - piece.dockWidth, piece.was.y());
        if (piece.column && piece.column->isVisible()) {
            // Columns are top aligned and keep their trailing edge.
            const QPoint now = piece.column->mapTo(overlay.parentWidget(), QPoint(0, 0));
            at = QPointF(now.x() + piece.column->width() - size.width(), now.y());
        }
        p.drawPixmap(at, piece.picture);
    }
}

const QString countFadeName = QStringLiteral("dockCountFade");
} // namespace

FloatingDockRoot::FloatingDockRoot(FloatingKavoDock& dock, QWidget* parent)
    : QWidget(parent), dock_(dock), layout_(new FloatingCollectionLayout(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // One drop target over both columns: the pointer's x tells the zone; the frames it is told
    // against are fresh on every move.
    dropView_ = PanelDropTarget{
        [this](double x) {
            reportFrames();
            return zoneAt(x);
        },
        [this](std::optional<DropZone> zone) { target(zone); },
        [this](DropZone zone, const QList<KavoDockItem>& items) {
            dock_.deliverDrop(zone, items);
        }}.attach(this);
    dropView_->onRefused = [this](const QString& why) { showNotice(why); };
    const int m = int(FloatingKavoDock::margin);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m, m, m, m);
    row->setSpacing(14);
    row->setAlignment(Qt::AlignTop | Qt::AlignRight);
    row->setSizeConstraint(QLayout::SetFixedSize);
    shareColumn_ = new ShareColumn(dock_, layout_, this);
    row->addWidget(shareColumn_, 0, Qt::AlignTop);

    dockColumn_ = new QWidget(this);
    auto* column = new QVBoxLayout(dockColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addStretch();
    QPointer<FloatingKavoDock> controller(&dock_);
    auto* minimize = new FloatingControl(
        QStringLiteral("minus"), QStringLiteral("Minimize to the menu bar"),
        [controller] {
            if (controller)
                controller->minimize();
        },
        dockColumn_);
    floatingTestFrame(minimize, QStringLiteral("dock.minimize"));
    minimize_ = minimize;
    top->addWidget(minimize_, 0, Qt::AlignVCenter);
    capsule_ = new DropHereCapsule(DropZone::dock, dockColumn_);
    floatingTestFrame(capsule_, QStringLiteral("dock.capsule"));
    top->addWidget(capsule_, 0, Qt::AlignVCenter);
    column->addLayout(top);
    surface_ = new DockSurface(dockColumn_);
    auto* inside = new QVBoxLayout(surface_);
    inside->setContentsMargins(10, 10, 10, 10);
    floatingTestFrame(surface_, QStringLiteral("dock.surface"));
    column->addWidget(surface_, 0, Qt::AlignRight);
    notice_ = new DockNote(QStringLiteral("dock.notice"), dockColumn_);
    notice_->hide();
    connect(notice_, &DockNote::dismissed, this, [this] {
        ++noticeShown_;
        noticeGone();
    });
    column->addWidget(notice_, 0, Qt::AlignRight);
    dockColumn_->setAccessibleName(QStringLiteral("Kavo Dock"));
    row->addWidget(dockColumn_, 0, Qt::AlignTop);
    // The drop zone reaches a fixed fringe beyond the drawn composition, inside the panel's
    // shadow margin; an empty child in that rectangle records it.
    zoneFrame_ = new QWidget(this);
    zoneFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
    zoneFrame_->lower();
    floatingTestFrame(zoneFrame_, QStringLiteral("dock.dropzone"));

    band_ = new RubberBandLayer(dock_, this);
    connect(&dock_.state(), &FloatingDockState::changed, this, &FloatingDockRoot::refresh);
    // A change of the items may come from inside a card (its close button, its menu, the end of
    // its drag): the cards are rebuilt on the next turn, never under the card's own feet.
    const auto later = [this] {
        if (std::exchange(refreshQueued_, true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                refreshQueued_ = false;
                refresh();
            },
            Qt::QueuedConnection);
    };
    if (dock_.model())
        connect(dock_.model(), &KavoDockModel::itemsChanged, this, later);
    if (dock_.share())
        connect(dock_.share(), &KavoShareModel::changed, this, later);
    refresh();
}

QLabel* FloatingDockRoot::notice() const
{
    return notice_;
}

void FloatingDockRoot::showNotice(const QString& text)
{
    notice_->setText(text);
    notice_->show();
    // Long enough to be read after the drop; a later notice keeps its own time.
    const quint64 shown = ++noticeShown_;
    QTimer::singleShot(8000, notice_, [this, shown] {
        if (shown != noticeShown_)
            return;
        notice_->hide();
        noticeGone();
    });
}

void FloatingDockRoot::noticeGone()
{
    if (dock_.heldCount() == 0 && !dock_.state().dragActive())
        dock_.dismiss();
}

void FloatingDockRoot::setMaxLength(double length)
{
    layout_->setMaxLength(length);
}

double FloatingDockRoot::maxLength() const
{
    return layout_->maxLength();
}

QWidget* FloatingDockRoot::minimizeControl() const
{
    return minimize_;
}

bool FloatingDockRoot::showsShareColumn() const
{
    KavoShareModel* share = dock_.share();
    if (!share || !share->isActive())
        return false;
    const bool content =
        !share->items().isEmpty() || !share->sharing().isEmpty() || share->message().has_value();
    const FloatingDockState& s = dock_.state();
    return s.dragActive() || s.dropPending() || content;
}

bool FloatingDockRoot::showsDockColumn() const
{
    const FloatingDockState& s = dock_.state();
    return s.dragActive() || s.dropPending() || !showsShareColumn() ||
           (dock_.model() && dock_.model()->count() > 0);
}

DropZone FloatingDockRoot::zoneAt(double x) const
{
    if (showsShareColumn() && dock_.shareColumnFrame() &&
        x <= dock_.shareColumnFrame()->right() + 7)
        return DropZone::share;
    return DropZone::dock;
}

std::optional<QRectF> FloatingDockRoot::testFrame(const QString& name) const
{
    return FloatingTestFrames::frame(name);
}

DockCard* FloatingDockRoot::card(int index) const
{
    return carousel_ ? qobject_cast<DockCard*>(carousel_->card(index)) : nullptr;
}

bool FloatingDockRoot::isSettling() const
{
    for (const FadingOverlay* fade :
         findChildren<FadingOverlay*>(countFadeName, Qt::FindDirectChildrenOnly))
        if (fade->isMoving())
            return true;
    return false;
}

void FloatingDockRoot::dissolveFromCurrentLook()
{
    // Only a look the user saw can dissolve; with reduced motion the change simply lands.
    if (!isVisible() || size().isEmpty() || Motion::isReduced())
        return;
    QList<FadedColumn> pieces;
    // Each column cut from a picture of the whole: the dock's own background is clear, a
    // column's is not.
    const QPixmap whole = grab();
    const qreal ratio = whole.devicePixelRatio();
    for (QWidget* column : {static_cast<QWidget*>(shareColumn_), dockColumn_}) {
        if (!column->isVisible())
            continue;
        const QRect was(column->mapTo(this, QPoint(0, 0)), column->size());
        QPixmap picture = whole.copy(
            QRectF(QPointF(was.topLeft()) * ratio, QSizeF(was.size()) * ratio).toAlignedRect());
        picture.setDevicePixelRatio(ratio);
        pieces.append({picture, column, was, width()});
    }
    // A fade still running finishes on its own under the new one.
    new FadingOverlay(
        this, countFadeName,
        [pieces = std::move(pieces)](QPainter& p, const FadingOverlay& overlay) {
            paintFadedColumns(p, overlay, pieces);
        },
        springResponse, springDamping);
}

void FloatingDockRoot::refresh()
{
    const FloatingDockState& s = dock_.state();
    const std::pair<qsizetype, qsizetype> counts{dock_.model() ? dock_.model()->count() : 0,
                                                 dock_.share() ? dock_.share()->items().size() : 0};
    if (counts_ && *counts_ != counts)
        dissolveFromCurrentLook();
    counts_ = counts;
    items_ = dock_.model() ? dock_.model()->items() : QList<KavoDockItem>();
    const bool shareShown = showsShareColumn();
    shareColumn_->setVisible(shareShown);
    if (shareShown)
        shareColumn_->refresh();
    dockColumn_->setVisible(showsDockColumn());
    capsule_->setLook(s.targeted(), s.near(), s.dragActive());
    minimize_->setVisible(!items_.isEmpty() || (!shareShown && dock_.hasItems()));
    DockCardStrip::show(dock_, items_, QStringLiteral("dock"), layout_, surface_, carousel_);
    surface_->setVisible(!items_.isEmpty());
    band_->raise();
    band_->update();
    for (QWidget* fade : findChildren<QWidget*>(countFadeName, Qt::FindDirectChildrenOnly))
        fade->raise();
    if (layout())
        layout()->activate();
    reportFrames();
    dock_.refit();
}

void FloatingDockRoot::reportFrames()
{
    const auto frameOf = [this](const QWidget* w) {
        return QRectF(w->mapTo(this, QPoint(0, 0)), QSizeF(w->size()));
    };
    for (DockCard* card : findChildren<DockCard*>())
        if (card->isVisible())
            dock_.frames().setCard(card->id(), frameOf(card));
        else
            dock_.frames().forgetCard(card->id());
    if (carousel_ && carousel_->isVisible()) {
        // The strip's visible part: its scroll area's viewport.
        const QWidget* viewport = carousel_->strip()->viewport();
        dock_.frames().setStrip(frameOf(viewport));
    }
    if (surface_->isVisible())
        dock_.frames().setSurface(frameOf(surface_));
    if (shareColumn_->isVisible())
        dock_.frames().setShareColumn(frameOf(shareColumn_));
    else
        dock_.frames().setShareColumn(std::nullopt);
}

void FloatingDockRoot::resizeEvent(QResizeEvent*)
{
    band_->setGeometry(rect());
    const int inset = int(FloatingKavoDock::margin - dropZoneFringe);
    zoneFrame_->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
    for (QWidget* fade :
         findChildren<QWidget*>(QStringLiteral("dockCountFade"), Qt::FindDirectChildrenOnly))
        fade->setGeometry(rect());
    // A column that came or went changes the size: the dock keeps its corner.
    dock_.refit();
    if (surface_->isVisible())
        dock_.frames().setSurface(
            QRectF(surface_->mapTo(this, QPoint(0, 0)), QSizeF(surface_->size())));
}

void FloatingDockRoot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (const DropHereCapsule* capsule : {shareColumn_->capsule(), capsule_}) {
        if (!capsule->isVisibleTo(this))
            continue;
        p.save();
        p.translate(capsule->mapTo(this, QPoint(0, 0)));
        capsule->paintGlow(p);
        p.restore();
    }
}

void FloatingDockRoot::target(std::optional<DropZone> zone)
{
    dock_.state().setTargetedShare(zone == DropZone::share);
    dock_.state().setTargeted(zone == DropZone::dock);
}

void FloatingDockRoot::drop(DropZone zone, const QMimeData& data)
{
    dock_.deliverDrop(zone, KavoDockDrops::items(data));
}
