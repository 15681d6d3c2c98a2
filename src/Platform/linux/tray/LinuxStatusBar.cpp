#include "Platform/linux/tray/LinuxStatusBar.h"

#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"
#include "Platform/linux/tray/StatusBarWindow.h"
#include "Platform/linux/x11/XRecordMouseMonitor.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace Platform::linux_backend {

namespace {

constexpr double dividerLength = 10000;

QRectF primaryGeometry()
{
    if (auto* primary = QGuiApplication::primaryScreen())
        return primary->geometry();
    return {};
}

QString rememberedKey(const QString& autosaveName)
{
    return QStringLiteral("statusBar.") + autosaveName + QStringLiteral(".visible");
}

// A tray icon shows a picture only; an item with just a title gets its title drawn.
// A template image takes the ink of the look shown now, as in the bar window.
QIcon trayImage(const StatusBarButton& button)
{
    const QColor ink = QApplication::palette().color(QPalette::WindowText);
    if (!button.image().isNull() && !button.image().isMask())
        return button.image();
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    if (!button.image().isNull()) {
        QPainter painter(&pixmap);
        paintStatusImage(painter, button.image(), pixmap.rect(), ink);
    } else if (!button.title().isEmpty()) {
        QPainter painter(&pixmap);
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(pixmap.rect(), Qt::AlignCenter | Qt::TextWrapAnywhere,
                         button.title().trimmed());
    }
    return QIcon(pixmap);
}

} // namespace

LinuxStatusBar::LinuxStatusBar()
{
    connect(this, &StatusBar::contentChanged, this, &LinuxStatusBar::schedulePresentation);
    // Tray icons are pictures handed over once: a switch of the look hands them over anew.
    if (qApp)
        qApp->installEventFilter(this);
    // The recording's connections are made once the app runs and kept, quiet, from then on:
    // made at the first monitor, they would hold up the opening of the first panel.
    QTimer::singleShot(0, this, [this] { mouseMonitor().prepare(); });
}

XRecordMouseMonitor& LinuxStatusBar::mouseMonitor()
{
    if (!mouseMonitor_) {
        mouseMonitor_ = std::make_unique<XRecordMouseMonitor>(
            [this](MouseButton button) { deliverGlobalMouseDown(button); },
            [this](MouseButton button) { deliverGlobalMouseUp(button); });
    }
    return *mouseMonitor_;
}

LinuxStatusBar::~LinuxStatusBar() = default;

bool LinuxStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange &&
        presentation_ == Presentation::tray)
        schedulePresentation();
    return StatusBar::eventFilter(watched, event);
}

void LinuxStatusBar::schedulePresentation()
{
    if (presentationPending_ || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    presentationPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (presentationPending_)
            presentNow();
    });
}

void LinuxStatusBar::presentNow()
{
    presentationPending_ = false;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const auto shown = shownItemsLeftToRight();
    if (presentation_ == Presentation::undecided) {
        if (shown.isEmpty())
            return;
        presentation_ = !hostsTrayItems_ && QSystemTrayIcon::isSystemTrayAvailable()
                            ? Presentation::tray
                            : Presentation::barWindow;
    }
    if (presentation_ == Presentation::tray) {
        presentInTray();
        return;
    }
    if (!window_)
        window_ = std::make_unique<StatusBarWindow>();
    window_->present(shown);
}

void LinuxStatusBar::showPendingNow()
{
    if (presentationPending_)
        presentNow();
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
        xcb_flush(x11->connection());
}

void LinuxStatusBar::setHostsTrayItems(bool hosts)
{
    hostsTrayItems_ = hosts;
    if (hosts && presentation_ == Presentation::tray) {
        trayIcons_.clear();
        presentation_ = Presentation::barWindow;
        schedulePresentation();
    }
}

void LinuxStatusBar::presentInTray()
{
    QList<const StatusItem*> wanted;
    for (auto* item : shownItemsLeftToRight()) {
        if (item->length() < dividerLength)
            wanted.append(item);
    }
    for (auto it = trayIcons_.begin(); it != trayIcons_.end();) {
        if (!wanted.contains(it->first))
            it = trayIcons_.erase(it);
        else
            ++it;
    }
    // Tray hosts add new icons at one end; walking right to left keeps the bar's order.
    for (auto i = wanted.size(); i-- > 0;) {
        const StatusItem* item = wanted[i];
        auto& icon = trayIcons_[item];
        if (!icon) {
            icon = std::make_unique<QSystemTrayIcon>();
            QPointer<StatusItem> target(const_cast<StatusItem*>(item));
            connect(icon.get(), &QSystemTrayIcon::activated, this,
                    [target](QSystemTrayIcon::ActivationReason reason) {
                        if (!target)
                            return;
                        switch (reason) {
                        case QSystemTrayIcon::Trigger:
                        case QSystemTrayIcon::DoubleClick:
                            target->button().sendClick(MouseButton::left);
                            break;
                        case QSystemTrayIcon::Context:
                            target->button().sendClick(MouseButton::right);
                            break;
                        case QSystemTrayIcon::MiddleClick:
                            target->button().sendClick(MouseButton::other);
                            break;
                        case QSystemTrayIcon::Unknown:
                            break;
                        }
                    });
        }
        const auto& button = item->button();
        icon->setIcon(trayImage(button));
        // A tray reports no pointer crossings, so the usage hint travels as the tool tip.
        icon->setToolTip(button.toolTip().isEmpty() ? button.accessibilityHelp()
                                                    : button.toolTip());
        icon->show();
    }
}

QSystemTrayIcon* LinuxStatusBar::trayIconFor(const StatusItem& item) const
{
    const auto it = trayIcons_.find(&item);
    return it == trayIcons_.end() ? nullptr : it->second.get();
}

std::optional<ScreenRect> LinuxStatusBar::buttonFrame(const StatusItem& item) const
{
    if (presentation_ == Presentation::tray) {
        auto* icon = trayIconFor(item);
        if (!icon || !icon->isVisible())
            return std::nullopt;
        const QRect geometry = icon->geometry();
        if (geometry.isEmpty())
            return std::nullopt;
        return ScreenSpace::fromQt(QRectF(geometry), primaryGeometry());
    }
    if (!window_)
        return std::nullopt;
    auto* button = window_->buttonFor(item);
    if (!button)
        return std::nullopt;
    const QRectF global(QPointF(button->mapToGlobal(QPoint(0, 0))), QSizeF(button->size()));
    return ScreenSpace::fromQt(global, primaryGeometry());
}

bool LinuxStatusBar::isButtonInVisibleWindow(const StatusItem& item) const
{
    if (presentation_ == Presentation::tray) {
        auto* icon = trayIconFor(item);
        return icon && icon->isVisible();
    }
    return window_ && window_->isVisible() && window_->buttonFor(item);
}

void LinuxStatusBar::popUpMenu(QMenu& menu, ScreenPoint topLeft)
{
    menu.popup(ScreenSpace::toQt(topLeft, primaryGeometry()).toPoint());
}

void LinuxStatusBar::setGlobalMouseDownSourceActive(bool active)
{
    monitorWanted_ = active;
    if (active) {
        mouseMonitor().start();
        return;
    }
    // Hover hints drop their monitor and add a new one in the same turn when the pointer
    // moves between controls; stopping one turn later keeps the connection for them.
    QTimer::singleShot(0, this, [this] {
        if (!monitorWanted_ && mouseMonitor_)
            mouseMonitor_->stop();
    });
}

void LinuxStatusBar::storeRememberedVisibility(const QString& autosaveName, bool visible)
{
    if (Platform::installed().defaults)
        Platform::userDefaults().setBool(rememberedKey(autosaveName), visible);
}

std::optional<bool> LinuxStatusBar::loadRememberedVisibility(const QString& autosaveName) const
{
    if (!Platform::installed().defaults)
        return std::nullopt;
    return Platform::userDefaults().optionalBool(rememberedKey(autosaveName));
}

} // namespace Platform::linux_backend
