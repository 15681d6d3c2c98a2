#include "Platform/linux/tray/StatusBarWindow.h"

#include "Platform/Platform.h"
#include "Platform/Spaces.h"
#include "Platform/linux/x11/X11Atoms.h"

#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>

namespace Platform::linux_backend {

namespace {

// Qt has no window type for a dock, so it is set on the native window before it is first
// mapped: the window manager then leaves it undecorated, unfocused and where it asked to be.
void markAsDock(QWidget* window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t type = x11::atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = x11::atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    if (type == XCB_NONE || dock == XCB_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), type,
                        XCB_ATOM_ATOM, 32, 1, &dock);
    xcb_flush(connection);
}

// Draws the bar into the native window's background before its first map, so the server shows
// the bar's picture the moment it maps it, never a blank strip waiting for the first paint.
// False when the window cannot take it (another depth, a picture too large for one request).
bool paintIntoBackground(QWidget* window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    const auto native = xcb_window_t(window->winId());
    auto* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, native), nullptr);
    if (!geometry)
        return false;
    const quint8 depth = geometry->depth;
    std::free(geometry);
    if (depth != 24 && depth != 32)
        return false;
    const qreal ratio = window->devicePixelRatioF();
    const QSize pixels = (QSizeF(window->size()) * ratio).toSize();
    if (pixels.isEmpty())
        return false;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    window->render(&image);
    const quint64 bytes = quint64(image.sizeInBytes());
    // A put-image request with its 24-byte header, in 4-byte units.
    if ((bytes + 24) / 4 > xcb_get_maximum_request_length(connection))
        return false;
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, depth, pixmap, native, quint16(pixels.width()),
                      quint16(pixels.height()));
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, quint16(pixels.width()),
                  quint16(pixels.height()), 0, 0, 0, depth, quint32(bytes), image.constBits());
    xcb_change_window_attributes(connection, native, XCB_CW_BACK_PIXMAP, &pixmap);
    // The window holds the picture; our names for it can go.
    xcb_free_gc(connection, gc);
    xcb_free_pixmap(connection, pixmap);
    xcb_flush(connection);
    return true;
}

// Back to no background once the toolkit paints: a later resize shows nothing stale.
void clearBackground(QWidget* window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    const quint32 none = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(x11->connection(), xcb_window_t(window->winId()),
                                 XCB_CW_BACK_PIXMAP, &none);
    xcb_flush(x11->connection());
}

} // namespace

void paintStatusImage(QPainter& painter, const QIcon& image, const QRect& target, const QColor& ink)
{
    if (!image.isMask()) {
        image.paint(&painter, target);
        return;
    }
    // A template image is a shape: it takes the bar's ink of the look shown now, never the one
    // it happened to be drawn in.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QPixmap shape = image.pixmap(target.size(), ratio);
    if (shape.isNull())
        return;
    QPixmap tinted(shape.size());
    tinted.setDevicePixelRatio(shape.devicePixelRatio());
    tinted.fill(Qt::transparent);
    {
        QPainter tint(&tinted);
        tint.drawPixmap(0, 0, shape);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), ink);
    }
    const QSizeF drawn = QSizeF(tinted.size()) / tinted.devicePixelRatio();
    const QPointF at(target.x() + (target.width() - drawn.width()) / 2,
                     target.y() + (target.height() - drawn.height()) / 2);
    painter.drawPixmap(at, tinted);
}

namespace {

// One item's button in the bar. Clicks count on release inside the button, as in a menu bar.
class BarButton final : public QWidget {
public:
    BarButton(StatusItem& item, QWidget* parent) : QWidget(parent), item_(&item)
    {
        setAttribute(Qt::WA_Hover);
        setAcceptDrops(true);
        refreshAccessibility();
    }

    StatusItem* item() const { return item_.data(); }

    void refreshAccessibility()
    {
        if (!item_)
            return;
        const auto& button = item_->button();
        setAccessibleName(!button.accessibilityLabel().isEmpty() ? button.accessibilityLabel()
                          : !button.title().isEmpty()            ? button.title()
                                                                 : item_->autosaveName());
        setAccessibleDescription(button.accessibilityHelp());
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip && item_) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QString tip = item_->button().toolTip();
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, this);
            return true;
        }
        return QWidget::event(event);
    }

    void enterEvent(QEnterEvent*) override
    {
        hovered_ = true;
        update();
        if (item_)
            item_->button().sendPointerEntered();
    }

    void leaveEvent(QEvent*) override
    {
        hovered_ = false;
        update();
        if (item_)
            item_->button().sendPointerExited();
    }

    // Drops go to the item's button when it takes them; it lights up while one hovers.
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (!item_ || !item_->button().acceptsDrop ||
            !item_->button().acceptsDrop(*event->mimeData())) {
            event->ignore();
            return;
        }
        hovered_ = true;
        update();
        if (item_->button().dropTargeted)
            item_->button().dropTargeted(true);
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }

    void dragLeaveEvent(QDragLeaveEvent*) override
    {
        hovered_ = false;
        update();
        if (item_ && item_->button().dropTargeted)
            item_->button().dropTargeted(false);
    }

    void dropEvent(QDropEvent* event) override
    {
        hovered_ = false;
        update();
        if (!item_)
            return;
        if (item_->button().dropTargeted)
            item_->button().dropTargeted(false);
        if (item_->button().dropped)
            item_->button().dropped(*event->mimeData());
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        pressed_ = event->button();
        update();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const auto released = event->button();
        const bool inside = rect().contains(event->position().toPoint());
        const bool matches = released == pressed_;
        pressed_ = Qt::NoButton;
        update();
        if (!inside || !matches || !item_)
            return;
        const auto button = released == Qt::LeftButton    ? MouseButton::left
                            : released == Qt::RightButton ? MouseButton::right
                                                          : MouseButton::other;
        item_->button().sendClick(button);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (!item_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (hovered_ || pressed_ != Qt::NoButton) {
            QColor highlight = palette().color(QPalette::WindowText);
            highlight.setAlphaF(pressed_ != Qt::NoButton ? 0.22 : 0.12);
            painter.setPen(Qt::NoPen);
            painter.setBrush(highlight);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 2, -1, -2), 4, 4);
        }
        const auto& button = item_->button();
        const QIcon image = button.image();
        const QString title = button.title();
        const int textWidth = title.isEmpty() ? 0 : fontMetrics().horizontalAdvance(title);
        const int contentWidth = (image.isNull() ? 0 : StatusBarWindow::iconSize) +
                                 (!image.isNull() && textWidth > 0 ? 4 : 0) + textWidth;
        int x = (width() - contentWidth) / 2;
        if (!image.isNull()) {
            const QRect iconRect(x, (height() - StatusBarWindow::iconSize) / 2,
                                 StatusBarWindow::iconSize, StatusBarWindow::iconSize);
            paintStatusImage(painter, image, iconRect, palette().color(QPalette::WindowText));
            x += StatusBarWindow::iconSize + (textWidth > 0 ? 4 : 0);
        }
        if (textWidth > 0) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter, title);
        }
    }

private:
    QPointer<StatusItem> item_;
    bool hovered_ = false;
    Qt::MouseButton pressed_ = Qt::NoButton;
};

} // namespace

StatusBarWindow::StatusBarWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus)
{
    setWindowTitle(QStringLiteral("Tolvane status bar"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

StatusBarWindow::~StatusBarWindow() = default;

int StatusBarWindow::widthFor(const StatusItem& item) const
{
    const double length = item.length();
    if (length == StatusBar::squareLength)
        return squareWidth;
    if (length > 0)
        return static_cast<int>(std::ceil(length));
    const auto& button = item.button();
    const bool hasImage = !button.image().isNull();
    const int textWidth =
        button.title().isEmpty() ? 0 : fontMetrics().horizontalAdvance(button.title());
    return 2 * padding + (hasImage ? iconSize : 0) + (hasImage && textWidth > 0 ? 4 : 0) +
           textWidth;
}

void StatusBarWindow::present(const QList<StatusItem*>& leftToRight)
{
    // Drop the buttons of items the bar no longer holds.
    for (auto it = buttons_.begin(); it != buttons_.end();) {
        if (!leftToRight.contains(const_cast<StatusItem*>(it->first)) || !it->second) {
            delete it->second.data();
            it = buttons_.erase(it);
        } else {
            ++it;
        }
    }

    int x = 0;
    for (StatusItem* item : leftToRight) {
        auto& slot = buttons_[item];
        if (!slot)
            slot = new BarButton(*item, this);
        auto* button = static_cast<BarButton*>(slot.data());
        button->refreshAccessibility();
        const int w = widthFor(*item);
        button->setGeometry(x, 0, w, barHeight);
        button->show();
        button->update();
        x += w;
    }

    if (leftToRight.isEmpty()) {
        hide();
        return;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect area = primary ? primary->geometry() : QRect(0, 0, x, barHeight);
    setGeometry(area.x() + area.width() - x, area.y(), x, barHeight);
    if (!isVisible()) {
        if (!markedAsDock_) {
            markAsDock(this);
            // The bar stays where the user goes: on every desktop, as a menu bar is.
            if (const auto& spaces = Platform::installed().spaces)
                spaces->joinAllSpaces(this);
            markedAsDock_ = true;
        }
        if (!paintedBackground_)
            paintedBackground_ = paintIntoBackground(this);
        show();
    }
    update();
}

QWidget* StatusBarWindow::buttonFor(const StatusItem& item) const
{
    const auto it = buttons_.find(&item);
    return it == buttons_.end() ? nullptr : it->second.data();
}

void StatusBarWindow::paintEvent(QPaintEvent*)
{
    if (paintedBackground_ && !clearedBackground_) {
        clearedBackground_ = true;
        QMetaObject::invokeMethod(
            this, [this] { clearBackground(this); }, Qt::QueuedConnection);
    }
    QPainter painter(this);
    QColor background = palette().color(QPalette::Window);
    painter.fillRect(rect(), background);
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.15);
    painter.fillRect(QRect(0, height() - 1, width(), 1), line);
}

} // namespace Platform::linux_backend
