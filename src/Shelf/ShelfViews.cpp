#include "Shelf/ShelfViews.h"

#include "Floating/Look/FloatingTestFrameReport.h"
#include "Floating/Look/Motion.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/PlainToolTip.h"
#include "Platform/Symbols.h"
#include "Shelf/FloatingShelf.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QColor primary(const QWidget* widget)
{
    const auto appearance = FloatingEnvironment::colorAppearance(widget);
    const bool dark =
        appearance == Color::Appearance::dark || appearance == Color::Appearance::highContrastDark;
    return dark ? QColor(Qt::white) : QColor(20, 20, 24);
}

// Paints a template image in one colour.
QImage tinted(const QImage& image, const QColor& colour)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), colour);
    return out;
}

} // namespace

ShelfTile::ShelfTile(ShelfState::Entry entry, bool focused, FloatingShelf& shelf, QWidget* parent)
    : QAbstractButton(parent), entry_(std::move(entry)), focused_(focused), shelf_(shelf)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // Another program's name, shown as plain text.
    setToolTip(Platform::plainToolTip(entry_.name));
    setAccessibleName(entry_.name);
    setAccessibleDescription(QStringLiteral("Opens ") + entry_.name +
                             QStringLiteral("'s tray menu"));
    surface_ = floatingSurface(this, 12, restingLegibility());
    hover_ = new MotionValue(
        1, [this](double) { update(); }, this);
    floatingTestFrame(this, QStringLiteral("shelf.icon.%1").arg(entry_.index));
    // The tile with the keyboard is drawn above its neighbours.
    if (focused_)
        raise();
    const MenuBarItemID id = entry_.id;
    connect(this, &QAbstractButton::clicked, this, [this, id] { shelf_.open(id); });
}

void ShelfTile::setFocused(bool focused)
{
    if (focused_ == focused)
        return;
    focused_ = focused;
    if (focused)
        raise();
    update();
}

double ShelfTile::restingLegibility() const
{
    const auto appearance = FloatingEnvironment::colorAppearance(this);
    const bool increased = appearance == Color::Appearance::highContrastLight ||
                           appearance == Color::Appearance::highContrastDark;
    return increased ? 0.3 : 0.18;
}

double ShelfTile::iconScale() const
{
    return hover_ ? hover_->value() : 1;
}

void ShelfTile::setHovering(bool hovering)
{
    if (hovering_ == hovering)
        return;
    hovering_ = hovering;
    if (surface_ && surface_->tint())
        surface_->tint()->setLegibility(hovering ? 0.3 : restingLegibility());
    if (hovering)
        raise();
    const double target = hovering && !Motion::isReduced() ? hoverScale : 1;
    if (Motion::isReduced())
        hover_->jumpTo(target);
    else
        hover_->springTo(target, hoverResponse, hoverDamping);
    update();
}

QSize ShelfTile::sizeHint() const
{
    return QSize(int(entry_.width()), int(ShelfState::tileHeight));
}

QStringList ShelfTile::menuTitles() const
{
    QStringList titles{QStringLiteral("Open ") + entry_.name, QString(),
                       QStringLiteral("Always Show in the Bar")};
    if (entry_.tier != Tier::alwaysHidden)
        titles << QStringLiteral("Always Hide");
    titles << QString() << QStringLiteral("Shelf Settings…");
    return titles;
}

QRectF ShelfTile::iconRect() const
{
    const QPointF c = QRectF(rect()).center();
    switch (entry_.icon.kind) {
    case ShelfIcon::Kind::glyph: {
        const QImage& image = entry_.icon.image;
        const double k = image.height() > 0 ? double(image.width()) / image.height() : 1;
        const double w = std::min(k * 20, entry_.width() - 16);
        const double h = w / k;
        return {c.x() - w / 2, c.y() - h / 2, w, h};
    }
    case ShelfIcon::Kind::app:
        return {c.x() - 13, c.y() - 13, 26, 26};
    case ShelfIcon::Kind::symbol:
        return {c.x() - 9, c.y() - 9, 18, 18};
    case ShelfIcon::Kind::placeholder:
        break;
    }
    return {c.x() - 9, c.y() - 9, 18, 18};
}

void ShelfTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 12, 12);
    const QColor ink = primary(this);
    if (hovering_ || focused_) {
        QColor fill = ink;
        fill.setAlphaF(0.09);
        painter.fillPath(shape, fill);
    }
    if (focused_) {
        painter.setPen(QPen(FloatingEnvironment::toolTheme(this).accent(), 2));
        painter.drawPath(shape);
    }
    // The icon grows about the tile's centre; the highlight keeps the tile's own shape.
    const double scale = iconScale();
    if (scale != 1) {
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
    }
    const QRectF target = iconRect();
    const qreal dpr = devicePixelRatioF();
    switch (entry_.icon.kind) {
    case ShelfIcon::Kind::glyph:
        painter.drawImage(target, entry_.icon.isTemplate ? tinted(entry_.icon.image, ink)
                                                         : entry_.icon.image);
        break;
    case ShelfIcon::Kind::app:
        painter.drawImage(target, entry_.icon.image);
        break;
    case ShelfIcon::Kind::symbol:
        painter.drawPixmap(
            target.toRect(),
            Platform::symbolPixmap(entry_.icon.symbol, target.size().toSize(), ink, dpr));
        break;
    case ShelfIcon::Kind::placeholder: {
        QColor secondary = ink;
        secondary.setAlphaF(0.55);
        painter.drawPixmap(target.toRect(),
                           Platform::symbolPixmap(QStringLiteral("app.dashed"),
                                                  target.size().toSize(), secondary, dpr));
        break;
    }
    }
}

void ShelfTile::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void ShelfTile::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void ShelfTile::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const MenuBarItemID id = entry_.id;
    FloatingShelf* shelf = &shelf_;
    QString open = QStringLiteral("Open ") + entry_.name;
    open.replace(u'&', QStringLiteral("&&"));
    menu->addAction(open, this, [shelf, id] { shelf->open(id); });
    menu->addSeparator();
    QAction* show = menu->addAction(QStringLiteral("Always Show in the Bar"), this,
                                    [shelf, id] { shelf->assign(id, Tier::visible); });
    QAction* hide = nullptr;
    if (entry_.tier != Tier::alwaysHidden)
        hide = menu->addAction(QStringLiteral("Always Hide"), this,
                               [shelf, id] { shelf->assign(id, Tier::alwaysHidden); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Shelf Settings…"), this, [shelf] { shelf->openSettings(); });
    shelf->watchMenu(menu);
    menu->popup(event->globalPos());
    const auto report = [menu](QAction* action, const QString& name) {
        if (action)
            reportTestFrame(name, QRectF(menu->actionGeometry(action).translated(menu->pos())));
    };
    report(show, QStringLiteral("shelf.menu.alwaysShow"));
    report(hide, QStringLiteral("shelf.menu.alwaysHide"));
}

ShelfRoot::ShelfRoot(FloatingShelf& shelf, QWidget* parent) : QWidget(parent), shelf_(shelf)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("Shelf"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&shelf_.state(), &ShelfState::changed, this, &ShelfRoot::rebuild, Qt::QueuedConnection);
}

QList<ShelfTile*> ShelfRoot::tiles() const
{
    return body_ ? body_->findChildren<ShelfTile*>() : QList<ShelfTile*>{};
}

void ShelfRoot::rebuild()
{
    const ShelfState& state = shelf_.state();
    if (body_ && state.rowEntries() == builtRows_) {
        for (ShelfTile* tile : tiles())
            tile->setFocused(state.focus() && *state.focus() == tile->entry().index);
        return;
    }
    builtRows_ = state.rowEntries();
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    scroll_ = empty_ = gear_ = nullptr;
    body_ = new QWidget(this);
    floatingTestFrame(body_, QStringLiteral("shelf.collection"));
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(ShelfState::gap));
    if (state.entries().isEmpty()) {
        auto* note = new QPushButton(body_);
        note->setFlat(true);
        note->setFixedSize(int(ShelfState::emptyWidth), int(ShelfState::emptyHeight));
        note->setText(QStringLiteral("Nothing hidden  Choose…"));
        note->setToolTip(QStringLiteral("Choose which tray icons the Shelf hides"));
        note->setStyleSheet(QStringLiteral(
            "QPushButton { border: none; background: transparent; font-weight: 500; }"));
        floatingSurface(note, 17, 0.35);
        floatingTestFrame(note, QStringLiteral("shelf.empty"));
        FloatingShelf* shelf = &shelf_;
        connect(note, &QPushButton::clicked, note, [shelf] { shelf->openSettings(); });
        column->addWidget(note, 0, Qt::AlignHCenter);
        empty_ = note;
    } else {
        auto* rows = new QWidget();
        rows->setAttribute(Qt::WA_TranslucentBackground);
        auto* rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(int(ShelfState::gap));
        for (int r = 0; r < state.rowEntries().size(); ++r) {
            auto* row = new QWidget(rows);
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            rowLayout->setSpacing(int(ShelfState::gap));
            for (const auto& entry : state.rowEntries()[r]) {
                const bool focused = state.focus() && *state.focus() == entry.index;
                rowLayout->addWidget(new ShelfTile(entry, focused, shelf_, row));
            }
            floatingTestFrame(row, QStringLiteral("shelf.row.%1").arg(r));
            rowsLayout->addWidget(row, 0, Qt::AlignHCenter);
        }
        const double width = state.objectsSize() ? state.objectsSize()->width() : 40;
        if (state.rows().size() > ShelfState::visibleRows) {
            auto* area = new QScrollArea(body_);
            area->setFrameShape(QFrame::NoFrame);
            area->setWidget(rows);
            area->setWidgetResizable(true);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            area->setFixedSize(int(width) + area->verticalScrollBar()->sizeHint().width(),
                               scrollHeight);
            area->viewport()->setAutoFillBackground(false);
            floatingScrollClip(area->viewport());
            floatingHitRegion(area, 12);
            column->addWidget(area, 0, Qt::AlignHCenter);
            scroll_ = area;
        } else {
            rows->setParent(body_);
            column->addWidget(rows, 0, Qt::AlignHCenter);
        }
        FloatingShelf* shelf = &shelf_;
        auto* control = new FloatingControl(
            QStringLiteral("gearshape"), QStringLiteral("Shelf Settings"),
            [shelf] { shelf->openSettings(); }, body_);
        floatingTestFrame(control, QStringLiteral("shelf.settings"));
        column->addWidget(control, 0, Qt::AlignHCenter);
        gear_ = control;
    }
    layout()->addWidget(body_);
    body_->show();
    adjustSize();
}
