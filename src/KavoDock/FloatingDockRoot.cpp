#include "KavoDock/FloatingDockRoot.h"

#include "Files/FileActions.h"
#include "Files/FileEntry.h"
#include "Files/FileThumbnailView.h"
#include "Files/QuickLookSource.h"
#include "Floating/Look/FloatingControl.h"
#include "Floating/Look/FloatingHitRegion.h"
#include "Floating/Look/FloatingSurface.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Pieces/ContentPreviewCache.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "Floating/Pieces/FloatingCollectionLayout.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDockKit/DockPlacement.h"
#include "KavoDockKit/KavoDockDragExport.h"
#include "KavoDockKit/KavoDockDropReading.h"
#include "Platform/ImageDecoding.h"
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

// With "FLOATING_DIAG" a card's drag tells when it starts and how it ended.
void diagnoseDrag(const QByteArray& what)
{
    auto& process = Platform::process();
    if (process.rawEnvironmentValue(QStringLiteral("FLOATING_DIAG")))
        process.writeStandardError("FLOATDIAG dock.drag " + what + '\n');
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
    setLook(false, false, false);
}

QString DropHereCapsule::title(DropZone zone)
{
    return zone == DropZone::dock ? QStringLiteral("Kavo Dock") : QStringLiteral("Kavo Share");
}

QString DropHereCapsule::subtitle(DropZone zone)
{
    return zone == DropZone::dock ? QStringLiteral("Keep on this computer")
                                  : QStringLiteral("Available on your computers");
}

QString DropHereCapsule::help(DropZone zone, bool dragging)
{
    if (zone == DropZone::dock)
        return dragging ? QStringLiteral("Drop here to keep it on this computer")
                        : QStringLiteral("Kavo Dock keeps things on this computer — drag to move");
    return dragging
               ? QStringLiteral("Drop here to make it available on your other computers")
               : QStringLiteral(
                     "Kavo Share makes things available on your other computers — drag to move");
}

void DropHereCapsule::setLook(bool targeted, bool near, bool dragging)
{
    targeted_ = targeted;
    near_ = near;
    dragging_ = dragging;
    setToolTip(help(zone_, dragging));
    setAccessibleName(title(zone_) + QStringLiteral(", ") + subtitle(zone_));
    update();
}

void DropHereCapsule::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double grow = targeted_ ? 0.04 : 0;
    QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
    r = r.adjusted(-r.width() * grow / 2, -r.height() * grow / 2, r.width() * grow / 2,
                   r.height() * grow / 2)
            .intersected(QRectF(rect()));
    const double opacity = targeted_ ? 0.95 : near_ ? 0.85 : 0.72;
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
    const double ring = targeted_ ? 0.9 : near_ ? 0.45 : 0;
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
    const int textWidth = std::max(QFontMetrics(titleFont).horizontalAdvance(title(zone_)),
                                   QFontMetrics(subFont).horizontalAdvance(subtitle(zone_)));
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
        p.drawText(QPointF(x0 + 29, r.center().y() + 11) + shift, subtitle(zone_));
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
    build();
}

DockCard::DockCard(FloatingKavoDock& dock, const KavoShareRecord& record, QWidget* parent)
    : QWidget(parent), dock_(dock), record_(record)
{
    build();
}

DockCard::~DockCard()
{
    DragTileRegistry::forget(id(), this);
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
    auto* close = new QToolButton(this);
    close->setAutoRaise(true);
    close->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("xmark"), QSize(9, 9), Qt::gray)));
    close->setFixedSize(20, 20);
    close->move(cardSize.width() - 26, 6);
    close->setToolTip(item_
                          ? QStringLiteral("Remove from Kavo Dock (the original stays where it is)")
                          : QStringLiteral("Remove from Kavo Share on all your computers (the "
                                           "original stays where it is)"));
    close->hide();
    connect(close, &QToolButton::clicked, this, &DockCard::removeFromClose);
    close_ = close;
    DragTileRegistry::remember(id(), this);
    rebuildFace();
}

void DockCard::setItem(const KavoDockItem& item)
{
    if (item_ && item_->id == item.id)
        return;
    DragTileRegistry::forget(id(), this);
    item_ = item;
    DragTileRegistry::remember(id(), this);
    rebuildFace();
}

void DockCard::setRecord(const KavoShareRecord& record)
{
    DragTileRegistry::forget(id(), this);
    record_ = record;
    DragTileRegistry::remember(id(), this);
    rebuildFace();
}

void DockCard::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

QString DockCard::help() const
{
    if (item_)
        return item_->displayName() + QStringLiteral(" — click to select, drag out to use");
    return record_->uploaded
               ? record_->name +
                     QStringLiteral(" — drag out to take it; Alt-drag to keep it in Kavo Share")
               : record_->name + QStringLiteral(" — uploading to your computers");
}

void DockCard::rebuildFace()
{
    delete face_;
    badge_ = nullptr;
    auto* face = new QWidget(this);
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    face->setGeometry(0, 0, cardSize.width(), cardSize.height());
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(9, 12, 9, 12);
    column->setSpacing(6);
    QWidget* preview = nullptr;
    const QSize previewSize(100, 84);
    const auto placeholder = [&](const QString& symbol) {
        auto* label = new QLabel(face);
        label->setAlignment(Qt::AlignCenter);
        label->setPixmap(Platform::symbolPixmap(symbol, QSize(30, 30),
                                                palette().color(QPalette::PlaceholderText),
                                                devicePixelRatioF()));
        return label;
    };
    const auto textCard = [&](const QString& text) {
        auto* label = new QLabel(face);
        QFont f = label->font();
        f.setPixelSize(10);
        label->setFont(f);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        label->setContentsMargins(8, 8, 8, 8);
        QStringList lines = text.left(400).split(u'\n');
        label->setText(lines.mid(0, 5).join(u'\n'));
        label->setStyleSheet(
            QStringLiteral("background: rgba(127,127,127,15); border-radius: 8px;"));
        return label;
    };
    QString name;
    if (item_) {
        name = item_->displayName();
        switch (item_->kind) {
        case KavoDockKind::file:
            if (item_->fileURL)
                preview = new FileThumbnailView(
                    FileEntry::forDockFile(*item_->fileURL, QDateTime::currentDateTime()),
                    QSizeF(previewSize), face);
            else
                preview = placeholder(QStringLiteral("doc"));
            break;
        case KavoDockKind::image: {
            std::shared_ptr<const PreviewThumbnail> thumb;
            if (item_->imageData)
                thumb = ContentPreviewCache::thumbnail(
                    *item_->imageData,
                    QStringLiteral("dock-") + item_->id.toString(QUuid::WithoutBraces), 240);
            if (thumb && !thumb->image.isNull()) {
                auto* label = new QLabel(face);
                label->setAlignment(Qt::AlignCenter);
                label->setPixmap(QPixmap::fromImage(
                    thumb->image.scaled(previewSize * devicePixelRatioF(), Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation)));
                preview = label;
            } else {
                preview = placeholder(QStringLiteral("photo"));
            }
            break;
        }
        case KavoDockKind::text:
            preview = textCard(item_->text.value_or(QString()));
            break;
        }
    } else {
        name = record_->kind == KavoDockKind::text ? QStringLiteral("Text") : record_->name;
        preview = record_->kind == KavoDockKind::text ? textCard(record_->text.value_or(QString()))
                                                      : placeholder(QStringLiteral("doc"));
        QString badge;
        if (!record_->uploaded)
            badge = QStringLiteral("Uploading…");
        else if (record_->origin != dock_.share()->deviceName())
            badge =
                QStringLiteral("from ") + QString(record_->origin).remove(QStringLiteral(".local"));
        if (!badge.isEmpty()) {
            badge_ = new QLabel(badge, face);
            QFont f = badge_->font();
            f.setPixelSize(9);
            f.setWeight(QFont::DemiBold);
            badge_->setFont(f);
            badge_->setMaximumWidth(100);
            badge_->setStyleSheet(QStringLiteral(
                "background: rgba(127,127,127,60); border-radius: 7px; padding: 1px 6px;"));
        }
        setWindowOpacity(record_->uploaded ? 1.0 : 0.75);
    }
    preview->setFixedSize(previewSize);
    column->addWidget(preview, 0, Qt::AlignHCenter);
    if (badge_)
        badge_->move(50 - badge_->sizeHint().width() / 2, 12 + 84 - badge_->sizeHint().height());
    auto* label = new QLabel(face);
    QFont f = label->font();
    f.setPixelSize(11);
    f.setWeight(QFont::Medium);
    label->setFont(f);
    label->setAlignment(Qt::AlignHCenter);
    label->setFixedWidth(100);
    label->setText(QFontMetrics(f).elidedText(name, Qt::ElideMiddle, 100));
    column->addWidget(label, 0, Qt::AlignHCenter);
    if (badge_)
        badge_->raise();
    face->show();
    face_ = face;
    close_->raise();
    setToolTip(help());
    setAccessibleName(record_ && record_->kind == KavoDockKind::text ? QStringLiteral("Text")
                                                                     : name);
    floatingTestFrame(close_,
                      (item_ ? QStringLiteral("dock.remove.") : QStringLiteral("share.remove.")) +
                          id().toString(QUuid::WithoutBraces));
}

void DockCard::paintEvent(QPaintEvent*)
{
    if (!selected_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor accent = palette().color(QPalette::Highlight);
    QColor fill = accent;
    fill.setAlphaF(0.16f);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25), 18, 18);
    p.fillPath(path, fill);
    p.setPen(QPen(accent, 2.5));
    p.drawPath(path);
}

void DockCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressAt_ = event->globalPosition();
    dock_.pressed(id(), event->modifiers());
    event->accept();
}

void DockCard::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressAt_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF d = event->globalPosition() - *pressAt_;
    if (d.x() * d.x() + d.y() * d.y() < dragThreshold * dragThreshold)
        return;
    pressAt_.reset();
    startDrag();
}

void DockCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressAt_)
        return;
    pressAt_.reset();
    dock_.clicked(id(), event->modifiers());
}

void DockCard::startDrag()
{
    DragTileRegistry::dragInProgress = true;
    DragTileRegistry::dragSourceZone = zone();
    QList<DockPasteboardWriter> writers;
    QList<QWidget*> pictured;
    if (item_) {
        for (const KavoDockItem& i : dock_.groupDraggingItems(*item_))
            if (const auto w = KavoDockPasteboards::writer(i)) {
                writers.append(*w);
                pictured.append(DragTileRegistry::view(i.id));
            }
    } else if (dock_.share()) {
        for (const KavoShareRecord& r : dock_.shareGroupDraggingItems(*record_))
            if (const auto w = dock_.share()->pasteboardWriter(r)) {
                writers.append(*w);
                pictured.append(DragTileRegistry::view(r.id));
            }
    }
    if (writers.isEmpty()) {
        DragTileRegistry::dragInProgress = false;
        DragTileRegistry::dragSourceZone.reset();
        QApplication::beep();
        return;
    }
    // The drag outlives `exec`: another program asks for the dropped data only after the drop,
    // and the platform deletes the drag once that program is done. The panel holds it meanwhile;
    // the card may go (a removal) before that.
    QWidget* panel = window();
    auto* drag = new QDrag(panel);
    drag->setMimeData(KavoDockPasteboards::mimeData(writers));
    // The dragged card in front, the others of the group stacked behind it at 6-pt steps.
    const QPixmap front = grab();
    const int behind = std::min<int>(int(writers.size()) - 1, 4);
    QPixmap picture(front.size() + QSize(6 * behind, 6 * behind) * front.devicePixelRatio());
    picture.setDevicePixelRatio(front.devicePixelRatio());
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        for (int i = behind; i > 0; --i) {
            p.setOpacity(0.6);
            p.drawPixmap(QPointF(6 * i, 0), front);
        }
        p.setOpacity(1);
        p.drawPixmap(QPointF(0, 6 * behind), front);
    }
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(width() / 2, height() / 2 + 6 * behind));
    FloatingKavoDock& dock = dock_;
    const std::optional<KavoDockItem> item = item_;
    const std::optional<KavoShareRecord> record = record_;
    diagnoseDrag("started");
    const Qt::DropAction action = execOverride ? execOverride(*drag) : drag->exec(Qt::CopyAction);
    diagnoseDrag(action == Qt::IgnoreAction ? "ended action=none" : "ended action=copy");
    DragTileRegistry::dragInProgress = false;
    DragTileRegistry::dragSourceZone.reset();
    // Where and how the drag ended is read now that it is over.
    const QPoint end = QCursor::pos();
    const bool onDock = panel && panel->isVisible() && panel->frameGeometry().contains(end);
    const bool alt = altHeldOverride
                         ? altHeldOverride()
                         : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    const bool remove =
        KavoDockDragExport::removesItemAfterDrag(action != Qt::IgnoreAction, alt, onDock);
    if (item)
        dock.dragOutEnded(*item, remove);
    else if (record)
        dock.shareDragEnded(*record, remove);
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
        if (const auto w = KavoDockPasteboards::writer(*item_))
            KavoDockPasteboards::copy(*w);
    } else if (record_->text) {
        KavoDockPasteboards::copy({{}, record_->text});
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
    capsule_->setLook(s.targetedShare(), s.near(), s.dragActive());
    KavoShareModel* share = dock_.share();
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
} // namespace

FloatingDockRoot::FloatingDockRoot(FloatingKavoDock& dock, QWidget* parent)
    : QWidget(parent), dock_(dock), layout_(new FloatingCollectionLayout(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAcceptDrops(true);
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
    dockColumn_->setAccessibleName(QStringLiteral("Kavo Dock"));
    row->addWidget(dockColumn_, 0, Qt::AlignTop);
    floatingTestFrame(this, QStringLiteral("dock.dropzone"));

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

void FloatingDockRoot::refresh()
{
    const FloatingDockState& s = dock_.state();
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
    // A column that came or went changes the size: the dock keeps its corner.
    dock_.refit();
    if (surface_->isVisible())
        dock_.surfaceFrame = QRectF(surface_->mapTo(this, QPoint(0, 0)), QSizeF(surface_->size()));
}

bool FloatingDockRoot::refuses(const QMimeData* data, QObject* source, double x) const
{
    // A card of ours: refused over its own zone, taken over the other one.
    if (qobject_cast<DockCard*>(source) || DragTileRegistry::dragInProgress) {
        const auto from = DragTileRegistry::dragSourceZone;
        if (!from || *from == zoneAt(x))
            return true;
    }
    return !data || !KavoDockDropReading::canAccept(*data);
}

void FloatingDockRoot::target(std::optional<DropZone> zone)
{
    dock_.state().setTargetedShare(zone == DropZone::share);
    dock_.state().setTargeted(zone == DropZone::dock);
}

void FloatingDockRoot::dragEnterEvent(QDragEnterEvent* event)
{
    // An entering drag is answered like one moving over the dock.
    dragMoveEvent(event);
}

void FloatingDockRoot::dragMoveEvent(QDragMoveEvent* event)
{
    reportFrames();
    const double x = event->position().x();
    if (refuses(event->mimeData(), event->source(), x)) {
        target(std::nullopt);
        event->ignore();
        return;
    }
    target(zoneAt(x));
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FloatingDockRoot::dragLeaveEvent(QDragLeaveEvent*)
{
    target(std::nullopt);
}

void FloatingDockRoot::dropEvent(QDropEvent* event)
{
    const double x = event->position().x();
    const DropZone zone = zoneAt(x);
    target(std::nullopt);
    if (refuses(event->mimeData(), event->source(), x)) {
        event->ignore();
        return;
    }
    drop(zone, *event->mimeData());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FloatingDockRoot::drop(DropZone zone, const QMimeData& data)
{
    dock_.deliverDrop(zone, KavoDockDrops::items(data));
}
