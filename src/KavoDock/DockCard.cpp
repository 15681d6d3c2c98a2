#include "KavoDock/DockCard.h"

#include "Files/FileActions.h"
#include "Files/QuickLookSource.h"
#include "Floating/Look/FadingOverlay.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingSurface.h"
#include "KavoDock/DockCardAccessibility.h"
#include "KavoDock/DockCardFace.h"
#include "KavoDock/FloatingDockRoot.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoDock/ShareCardFace.h"
#include "KavoDockKit/DockCardTexts.h"
#include "Platform/PlainToolTip.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScopedValueRollback>
#include <QToolButton>

DockCard::DockCard(FloatingKavoDock& dock, const KavoDockItem& item, QWidget* parent)
    : QWidget(parent), dock_(dock), item_(item)
{
    DockCardAccessibility::install();
    build();
}

DockCard::DockCard(FloatingKavoDock& dock, const KavoShareRecord& record, QWidget* parent)
    : QWidget(parent), dock_(dock), record_(record)
{
    DockCardAccessibility::install();
    build();
}

DockCard::~DockCard()
{
    dock_.frames().forgetCard(id());
}

QUuid DockCard::id() const
{
    return item_ ? item_->id : record_->id;
}

void DockCard::build()
{
    setFixedSize(cardSize);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    floatingSurface(this, 18, 0.28);
    tile_ = new DragSourceContainerView(nullptr, this);
    tile_->setGeometry(rect());
    // The selection lies over the face: a wash and an inner border in the accent colour.
    selectionOverlay_ = new FloatingOverlay(this, [this](QPainter& p, const QRectF& r) {
        if (!selected_)
            return;
        p.setRenderHint(QPainter::Antialiasing);
        QColor accent = palette().color(QPalette::Highlight);
        QColor fill = accent;
        fill.setAlphaF(0.16f);
        QPainterPath path;
        path.addRoundedRect(r.adjusted(1.25, 1.25, -1.25, -1.25), 18, 18);
        p.fillPath(path, fill);
        p.setPen(QPen(accent, 2.5));
        p.drawPath(path);
    });
    auto* close = new QToolButton(this);
    close->setAutoRaise(true);
    close->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("xmark"), QSize(9, 9), Qt::gray)));
    close->setFixedSize(20, 20);
    close->move(cardSize.width() - 26, 6);
    close->setToolTip(item_ ? DockCardTexts::dockCloseHelp() : DockCardTexts::shareCloseHelp());
    close->hide();
    connect(close, &QToolButton::clicked, this, &DockCard::removeFromClose);
    close_ = close;
    rebuildFace();
}

DraggableTile DockCard::draggable() const
{
    QPointer<FloatingKavoDock> dock(&dock_);
    const QUuid id = this->id();
    DraggableTile tile;
    tile.tileID = id;
    tile.zone = zone();
    tile.onPress = [dock, id](Qt::KeyboardModifiers modifiers) {
        if (dock)
            dock->pressed(id, modifiers);
    };
    tile.onClick = [dock, id](Qt::KeyboardModifiers modifiers) {
        if (dock)
            dock->clicked(id, modifiers);
    };
    // Every member of the group pictured by its own tile where it has one on screen.
    const auto picture = [](const QUuid& member) {
        const auto* view = dynamic_cast<DragTileSnapshotting*>(DragTileRegistry::view(member));
        return view ? view->dragImage() : QPixmap();
    };
    if (item_) {
        const KavoDockItem item = *item_;
        tile.pasteboardWriter = [item] { return KavoDockPasteboard::writer(item); };
        tile.onDragEnded = [dock, item](bool remove) {
            if (dock)
                dock->dragOutEnded(item, remove);
        };
        tile.groupItems = [dock, item, picture](QWidget*) {
            QList<DraggingItem> entries;
            if (dock)
                for (const KavoDockItem& member : dock->groupDraggingItems(item))
                    if (const auto w = KavoDockPasteboard::writer(member))
                        entries.append({*w, picture(member.id)});
            return entries;
        };
    } else {
        const KavoShareRecord record = *record_;
        tile.pasteboardWriter = [dock, record]() -> std::optional<DockPasteboardWriter> {
            if (!dock || !dock->share())
                return std::nullopt;
            return dock->share()->pasteboardWriter(record);
        };
        tile.onDragEnded = [dock, record](bool remove) {
            if (dock)
                dock->shareDragEnded(record, remove);
        };
        tile.groupItems = [dock, record, picture](QWidget*) {
            QList<DraggingItem> entries;
            if (dock && dock->share())
                for (const KavoShareRecord& member : dock->shareGroupDraggingItems(record))
                    if (const auto w = dock->share()->pasteboardWriter(member))
                        entries.append({*w, picture(member.id)});
            return entries;
        };
    }
    return tile;
}

void DockCard::setItem(const KavoDockItem& item)
{
    if (item_ && item_->id == item.id)
        return;
    item_ = item;
    rebuildFace();
}

void DockCard::setRecord(const KavoShareRecord& record)
{
    record_ = record;
    rebuildFace();
}

void DockCard::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    selectionOverlay_->update();
    DockCardAccessibility::selectionChanged(this);
}

QLabel* DockCard::badge() const
{
    const auto* face = tile_ ? qobject_cast<ShareCardFace*>(tile_->hostingView()) : nullptr;
    return face ? face->badge() : nullptr;
}

QString DockCard::help() const
{
    if (item_)
        return DockCardTexts::help(*item_);
    return DockCardTexts::help(*record_, !dock_.share() || dock_.share()->isFolderCarried());
}

QString DockCard::accessibleHint() const
{
    return item_ ? DockCardTexts::dockHint() : DockCardTexts::shareHint();
}

std::optional<QString> DockCard::accessibleValue() const
{
    if (!record_)
        return std::nullopt;
    const bool arriving = dock_.share() && dock_.share()->isArriving(*record_);
    return DockCardTexts::accessibleValue(DockCardTexts::shareState(*record_, arriving));
}

void DockCard::rebuildFace()
{
    QWidget* face = nullptr;
    QString name;
    if (item_) {
        face = new DockCardFace(*item_);
        name = DockCardTexts::accessibleName(*item_);
    } else {
        const bool fromThisMac = dock_.share() && record_->origin == dock_.share()->deviceName();
        face = new ShareCardFace(*record_, fromThisMac,
                                 dock_.share() && dock_.share()->isArriving(*record_));
        name = DockCardTexts::accessibleName(*record_);
    }
    draggable().update(*tile_, face);
    selectionOverlay_->raise();
    close_->raise();
    // The names come from the files and from the other computers: never read as markup.
    setToolTip(Platform::plainToolTip(help()));
    setAccessibleName(name);
    setAccessibleDescription(accessibleHint());
    DockCardAccessibility::valueChanged(this);
    floatingTestFrame(close_,
                      (item_ ? QStringLiteral("dock.remove.") : QStringLiteral("share.remove.")) +
                          id().toString(QUuid::WithoutBraces));
}

void DockCard::forward(QMouseEvent* event)
{
    // What the tile leaves comes back up here: it goes on to the card's parent.
    if (forwarding_) {
        event->ignore();
        return;
    }
    const QScopedValueRollback guard(forwarding_, true);
    QMouseEvent copy(event->type(), tile_->mapFrom(this, event->position()), event->scenePosition(),
                     event->globalPosition(), event->button(), event->buttons(),
                     event->modifiers());
    // Whatever the tile left has gone on up the parents already.
    QApplication::sendEvent(tile_, &copy);
    event->accept();
}

void DockCard::mousePressEvent(QMouseEvent* event)
{
    forward(event);
}

void DockCard::mouseMoveEvent(QMouseEvent* event)
{
    forward(event);
}

void DockCard::mouseReleaseEvent(QMouseEvent* event)
{
    forward(event);
}

void DockCard::removeFromClose()
{
    if (item_)
        dock_.removeUndoably({*item_});
    else if (dock_.share())
        dock_.share()->remove({record_->id});
}

std::optional<QUrl> DockCard::previewURL() const
{
    if (!item_)
        return std::nullopt;
    if (item_->kind == KavoDockKind::file)
        return item_->fileURL;
    if (item_->kind == KavoDockKind::image)
        if (const auto path = KavoDockDragFiles::imageFile(*item_))
            return QUrl::fromLocalFile(*path);
    return std::nullopt;
}

QStringList DockCard::menuTitles() const
{
    QStringList titles;
    const int count = int(dock_.state().selection().size());
    if (item_) {
        titles << QStringLiteral("Copy");
        if (item_->kind != KavoDockKind::text &&
            (item_->kind == KavoDockKind::file ? item_->fileURL.has_value()
                                               : item_->imageData.has_value()))
            titles << QStringLiteral("Quick Look");
        if (item_->kind == KavoDockKind::file && item_->fileURL)
            titles << QStringLiteral("Show in File Manager");
        titles << QStringLiteral("-");
        titles << (selected_ && count >= 2 ? QStringLiteral("Remove %1 Items").arg(count)
                                           : QStringLiteral("Remove"));
    } else {
        if (record_->kind == KavoDockKind::text && record_->text)
            titles << QStringLiteral("Copy") << QStringLiteral("-");
        titles << (selected_ && count > 1
                       ? QStringLiteral("Remove %1 Items from Kavo Share").arg(count)
                       : QStringLiteral("Remove from Kavo Share"));
    }
    return titles;
}

void DockCard::copy()
{
    if (item_) {
        if (const auto w = KavoDockPasteboard::writer(*item_))
            KavoDockPasteboard::copy(*w);
    } else if (record_->text) {
        KavoDockPasteboard::copy({{}, record_->text});
    }
}

void DockCard::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    for (const QString& title : menuTitles()) {
        if (title == QLatin1String("-")) {
            menu.addSeparator();
        } else if (title == QLatin1String("Copy")) {
            menu.addAction(title, this, &DockCard::copy);
        } else if (title == QLatin1String("Quick Look")) {
            menu.addAction(title, this, [this] {
                if (const auto url = previewURL())
                    QuickLookSource::shared().show({*url}, 0);
            });
        } else if (title.startsWith(QLatin1String("Show in"))) {
            menu.addAction(title, this, [this] { FileActions::reveal({*item_->fileURL}); });
        } else if (item_) {
            const KavoDockItem item = *item_;
            FloatingKavoDock* dock = &dock_;
            menu.addAction(title, this, [dock, item] { dock->removeFromMenu(item); });
        } else {
            const QUuid recordID = record_->id;
            const bool selected = selected_;
            FloatingKavoDock* dock = &dock_;
            menu.addAction(title, this, [dock, recordID, selected] {
                if (selected)
                    dock->removeSelection();
                else if (dock->share())
                    dock->share()->remove({recordID});
            });
        }
    }
    menu.exec(event->globalPos());
}

void DockCard::enterEvent(QEnterEvent*)
{
    hovering_ = true;
    close_->show();
    close_->raise();
}

void DockCard::leaveEvent(QEvent*)
{
    hovering_ = false;
    close_->hide();
}

void DockCard::reportFrame()
{
    if (!isVisible())
        return;
    const QWidget* root = dock_.root();
    if (!root || !root->isAncestorOf(this))
        return;
    dock_.frames().setCard(id(), QRectF(mapTo(root, QPoint(0, 0)), QSizeF(size())));
}

void DockCard::moveEvent(QMoveEvent*)
{
    reportFrame();
}

void DockCard::showEvent(QShowEvent*)
{
    reportFrame();
}

void DockCard::hideEvent(QHideEvent*)
{
    dock_.frames().forgetCard(id());
}
