#include "KavoDock/FloatingDockRoot.h"

#include "Files/FileActions.h"
#include "Files/FileEntry.h"
#include "Files/FileThumbnailView.h"
#include "Files/QuickLookSource.h"
#include "Floating/Look/FadingOverlay.h"
#include "Floating/Look/FloatingControl.h"
#include "Floating/Look/FloatingHitRegion.h"
#include "Floating/Look/FloatingSurface.h"
#include "Floating/Look/Motion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Pieces/ContentPreviewCache.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "Floating/Pieces/FloatingCollectionLayout.h"
#include "KavoDock/DockCardAccessibility.h"
#include "KavoDock/DockCardFace.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDockKit/DockCardTexts.h"
#include "KavoDockKit/DockPlacement.h"
#include "KavoDockKit/KavoDockDragExport.h"
#include "KavoDockKit/KavoDockDropReading.h"
#include "Platform/ImageDecoding.h"
#include "Platform/Log.h"
#include "Platform/PlainToolTip.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Screens.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPainterPath capsulePath(const QRectF& r)
{
    QPainterPath path;
    path.addRoundedRect(r, r.height() / 2, r.height() / 2);
    return path;
}

QString symbolFor(DropZone zone)
{
    return zone == DropZone::dock ? QStringLiteral("tray.and.arrow.down")
                                  : QStringLiteral("icloud.and.arrow.up");
}

void updateCard(DockCard& card, const KavoDockItem& item)
{
    card.setItem(item);
}

void updateCard(DockCard& card, const KavoShareRecord& record)
{
    card.setRecord(record);
}

// The share column and the dock column show their lists as the same strip of cards. The strip
// reads `entries` (the column's own list) whenever it builds or updates a card, so the list must
// outlive the strip; the strip is made the first time there is something to show.
template <typename Entry>
void showCards(FloatingKavoDock& dock, const QList<Entry>& entries, const QString& testPrefix,
               FloatingCollectionLayout* layout, DockSurface* surface, FloatingCarousel*& carousel)
{
    QStringList ids;
    for (const Entry& entry : entries)
        ids.append(entry.id.toString(QUuid::WithoutBraces));
    if (!entries.isEmpty() && !carousel) {
        carousel = new FloatingCarousel(
            ids, QSizeF(DockCard::cardSize), true, QVariant(0), testPrefix,
            QStringLiteral("Earlier"), QStringLiteral("Later"),
            [&dock, &entries](int i) -> QWidget* {
                if (i < 0 || i >= entries.size())
                    return nullptr;
                auto* card = new DockCard(dock, entries.at(i));
                card->setSelected(dock.state().selection().contains(entries.at(i).id));
                return card;
            },
            layout, surface);
        carousel->setCardUpdater([&entries](QWidget* card, int i) {
            if (auto* c = qobject_cast<DockCard*>(card); c && i < entries.size())
                updateCard(*c, entries.at(i));
        });
        surface->layout()->addWidget(carousel);
    } else if (carousel) {
        carousel->setIds(ids);
    }
    if (carousel)
        for (int i = 0; i < entries.size(); ++i)
            if (auto* card = qobject_cast<DockCard*>(carousel->card(i)))
                card->setSelected(dock.state().selection().contains(card->id()));
}

} // namespace

// DropHereCapsule -----------------------------------------------------------------------------

DropHereCapsule::DropHereCapsule(DropZone zone, QWidget* parent) : QWidget(parent), zone_(zone)
{
    setFixedSize(capsuleSize);
    setAttribute(Qt::WA_TranslucentBackground);
    floatingHitRegion(this, 25);
    // The glow lies outside the capsule: the window repaints with it.
    const auto repaint = [this](double) {
        update();
        if (QWidget* top = window())
            top->update();
    };
    lit_ = new MotionValue(0, repaint, this);
    nearing_ = new MotionValue(0, repaint, this);
    setLook(false, false, false);
}

double DropHereCapsule::targetedProgress() const
{
    return lit_->value();
}

double DropHereCapsule::nearProgress() const
{
    return nearing_->value();
}

double DropHereCapsule::scale() const
{
    return Motion::isReduced() ? 1 : 1 + (targetedScale - 1) * lit_->value();
}

QString DropHereCapsule::title(DropZone zone)
{
    return zone == DropZone::dock ? QStringLiteral("Kavo Dock") : QStringLiteral("Kavo Share");
}

QString DropHereCapsule::subtitle(DropZone zone, bool carried)
{
    if (zone == DropZone::dock)
        return QStringLiteral("Keep on this computer");
    return carried ? QStringLiteral("Available on your computers")
                   : QStringLiteral("Kept in your sync folder");
}

QString DropHereCapsule::help(DropZone zone, bool dragging, bool carried)
{
    if (zone == DropZone::dock)
        return dragging ? QStringLiteral("Drop here to keep it on this computer")
                        : QStringLiteral("Kavo Dock keeps things on this computer — drag to move");
    // No sync program known here carries the folder: promise only what happens.
    if (!carried)
        return dragging ? QStringLiteral("Drop here to keep it in your sync folder, for your "
                                         "sync program to carry to your other computers")
                        : QStringLiteral("Kavo Share keeps things in your sync folder, for your "
                                         "sync program to carry — drag to move");
    return dragging
               ? QStringLiteral("Drop here to make it available on your other computers")
               : QStringLiteral(
                     "Kavo Share makes things available on your other computers — drag to move");
}

void DropHereCapsule::setCarried(bool carried)
{
    if (carried == carried_ && told_)
        return;
    carried_ = carried;
    told_ = true;
    if (zone_ == DropZone::share)
        Platform::log().info(QStringLiteral("kavodock"), QStringLiteral("share zone reads “") +
                                                             subtitle(zone_, carried_) +
                                                             QStringLiteral("”"));
    setLook(targeted_, near_, dragging_);
}

void DropHereCapsule::setLook(bool targeted, bool near, bool dragging)
{
    targeted_ = targeted;
    near_ = near;
    dragging_ = dragging;
    lit_->easeTo(targeted ? 1 : 0, easeMilliseconds);
    nearing_->easeTo(near ? 1 : 0, easeMilliseconds);
    setToolTip(help(zone_, dragging, carried_));
    setAccessibleName(title(zone_) + QStringLiteral(", ") + subtitle(zone_, carried_));
    update();
}

double DropHereCapsule::look(double rest, double near, double targeted) const
{
    // Each look value runs from its resting value through near to targeted.
    const double toward = rest + (near - rest) * nearing_->value();
    return toward + (targeted - toward) * lit_->value();
}

double DropHereCapsule::glowOpacity() const
{
    return look(0.32, 0.44, 0.55);
}

double DropHereCapsule::glowRadius() const
{
    return look(12, 15, 18);
}

void DropHereCapsule::paintGlow(QPainter& painter) const
{
    // A soft shadow 6 pt below the capsule: layers that widen and fade out to the radius.
    const QList<QColor> colours = DropZones::colours(zone_);
    QColor colour = colours.value(1);
    const double radius = glowRadius();
    constexpr int layers = 8;
    colour.setAlphaF(float(glowOpacity() / layers * 2));
    const QRectF base = QRectF(rect()).adjusted(3, 3, -3, -3).translated(0, 6);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = layers; i >= 1; --i) {
        const double spread = radius * i / layers - radius / 2;
        painter.fillPath(capsulePath(base.adjusted(-spread, -spread, spread, spread)), colour);
    }
    painter.restore();
}

void DropHereCapsule::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double grow = scale() - 1;
    QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
    r = r.adjusted(-r.width() * grow / 2, -r.height() * grow / 2, r.width() * grow / 2,
                   r.height() * grow / 2)
            .intersected(QRectF(rect()));
    const double opacity = look(0.72, 0.85, 0.95);
    const QList<QColor> colours = DropZones::colours(zone_);
    QLinearGradient fill(r.topLeft(), r.topRight());
    for (int i = 0; i < colours.size(); ++i) {
        QColor c = colours[i];
        c.setAlphaF(float(opacity));
        fill.setColorAt(double(i) / (colours.size() - 1), c);
    }
    const QPainterPath shape = capsulePath(r);
    p.fillPath(shape, fill);
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 97));
    gloss.setColorAt(0.6, QColor(255, 255, 255, 13));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(capsulePath(r.adjusted(2, 2, -2, -2)), gloss);
    QLinearGradient rim(r.topLeft(), r.bottomLeft());
    rim.setColorAt(0, QColor(255, 255, 255, 178));
    rim.setColorAt(0.5, QColor(255, 255, 255, 26));
    rim.setColorAt(1, QColor(0, 0, 0, 46));
    p.setPen(QPen(QBrush(rim), 1));
    p.drawPath(capsulePath(r.adjusted(0.5, 0.5, -0.5, -0.5)));
    const double ring = look(0, 0.45, 0.9);
    if (ring > 0) {
        p.setPen(QPen(QColor(255, 255, 255, int(255 * ring)), 2));
        p.drawPath(capsulePath(QRectF(rect()).adjusted(1, 1, -1, -1)));
    }
    // Symbol, title and subtitle, white with a soft shadow.
    QString symbol = symbolFor(zone_);
    if (targeted_ && Platform::Symbols::knownSymbols().contains(symbol + QStringLiteral(".fill")))
        symbol += QStringLiteral(".fill");
    const QPixmap glyph =
        Platform::symbolPixmap(symbol, QSize(20, 20), Qt::white, devicePixelRatioF());
    QFont titleFont = font();
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::DemiBold);
    QFont subFont = font();
    subFont.setPixelSize(10);
    subFont.setWeight(QFont::Medium);
    const int textWidth =
        std::max(QFontMetrics(titleFont).horizontalAdvance(title(zone_)),
                 QFontMetrics(subFont).horizontalAdvance(subtitle(zone_, carried_)));
    const double total = 20 + 9 + textWidth;
    const double x0 = r.center().x() - total / 2;
    p.drawPixmap(QPointF(x0, r.center().y() - 10), glyph);
    for (int pass = 0; pass < 2; ++pass) {
        const QPointF shift = pass == 0 ? QPointF(0, 1) : QPointF(0, 0);
        p.setPen(pass == 0 ? QColor(0, 0, 0, 64) : QColor(Qt::white));
        p.setFont(titleFont);
        p.drawText(QPointF(x0 + 29, r.center().y() - 2) + shift, title(zone_));
        p.setFont(subFont);
        if (pass == 1)
            p.setPen(QColor(255, 255, 255, 230));
        p.drawText(QPointF(x0 + 29, r.center().y() + 11) + shift, subtitle(zone_, carried_));
    }
}

void DropHereCapsule::mousePressEvent(QMouseEvent* event)
{
    pressAt_ = event->globalPosition();
    panelAtPress_ = window()->pos();
    event->accept();
}

void DropHereCapsule::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging the capsule moves the dock; the controller keeps the new offset.
    if (event->buttons() & Qt::LeftButton)
        window()->move(panelAtPress_ + (event->globalPosition() - pressAt_).toPoint());
}

// DockSurface ---------------------------------------------------------------------------------

DockSurface::DockSurface(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    floatingSurface(this, 26, 0.08);
    floatingHitRegion(this, 26);
}

void DockSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 56), 0.5));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 26, 26);
}

// DockCard ------------------------------------------------------------------------------------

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
    dock_.cardFrames.remove(id());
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
    dock_.cardFrames[id()] = QRectF(mapTo(root, QPoint(0, 0)), QSizeF(size()));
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
    dock_.cardFrames.remove(id());
}

// ShareColumn ---------------------------------------------------------------------------------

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
    showCards(dock_, records_, QStringLiteral("share"), layout_, surface_, carousel_);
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
    dock_.shareColumnFrame = QRectF(mapTo(dock_.root(), QPoint(0, 0)), QSizeF(size()));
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
    dock_.shareColumnFrame.reset();
}

// FloatingDockRoot ----------------------------------------------------------------------------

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
    notice_ = new QLabel(dockColumn_);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setWordWrap(true);
    notice_->setMaximumWidth(240);
    notice_->setAlignment(Qt::AlignRight);
    notice_->setContentsMargins(10, 6, 10, 6);
    floatingSurface(notice_, 12, 0.4);
    floatingTestFrame(notice_, QStringLiteral("dock.notice"));
    notice_->hide();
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
        if (!dock_.hasItems() && !dock_.state().dragActive())
            dock_.dismiss();
    });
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
    if (showsShareColumn() && dock_.shareColumnFrame && x <= dock_.shareColumnFrame->right() + 7)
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
    showCards(dock_, items_, QStringLiteral("dock"), layout_, surface_, carousel_);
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
            dock_.cardFrames[card->id()] = frameOf(card);
        else
            dock_.cardFrames.remove(card->id());
    if (carousel_ && carousel_->isVisible()) {
        // The strip's visible part: its scroll area's viewport.
        const QWidget* viewport = carousel_->strip()->viewport();
        dock_.stripFrame = frameOf(viewport);
    }
    if (surface_->isVisible())
        dock_.surfaceFrame = frameOf(surface_);
    if (shareColumn_->isVisible())
        dock_.shareColumnFrame = frameOf(shareColumn_);
    else
        dock_.shareColumnFrame.reset();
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
        dock_.surfaceFrame = QRectF(surface_->mapTo(this, QPoint(0, 0)), QSizeF(surface_->size()));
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
