#include "Floating/ListPanels/ListPanel.h"

#include "Floating/Panels/AppearancePalette.h"

#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainterPath>
#include <QRegion>
#include <QWindow>

namespace {
QRectF primary()
{
    return Platform::screens().primaryQtGeometry();
}

// The widget of ours that holds the keyboard now, none when another application holds it.
QWidget* focusedWindow()
{
    QWindow* focus = QGuiApplication::focusWindow();
    if (!focus)
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == focus)
            return widget;
    }
    return nullptr;
}
} // namespace

ListPanel::ListPanel(QSize size, QWidget* content) : QWidget(nullptr), content_(content)
{
    auto& panels = Platform::panelWindows();
    panels.prepareKeyPanel(this);
    connect(&panels, &Platform::PanelWindows::resignedKey, this, [this](QWidget* window) {
        if (window == this)
            resigned();
    });
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    FloatingStyle::followAppearance(this);
    if (content_) {
        content_->setParent(this);
        content_->setGeometry(0, 0, size.width(), size.height());
        content_->show();
    }
    resize(size);
    create();
}

Platform::ScreenRect ListPanel::frame() const
{
    return Platform::ScreenSpace::fromQt(QRectF(geometry()), primary());
}

void ListPanel::setFrameOrigin(Platform::ScreenPoint origin)
{
    const Platform::ScreenRect target{origin.x, origin.y, double(width()), double(height())};
    const QRectF q = Platform::ScreenSpace::toQt(target, primary());
    move(qRound(q.x()), qRound(q.y()));
}

void ListPanel::orderOut()
{
    hide();
}

void ListPanel::resigned()
{
    if (!isVisible())
        return;
    // The panel's own menus and the password prompt hold the keyboard for it.
    if (QApplication::activePopupWidget())
        return;
    if (QWidget* focus = focusedWindow()) {
        if (focus == this ||
            focus->property(Platform::PanelWindows::keepsKeyPanelsProperty).toBool())
            return;
    }
    orderOut();
}

void ListPanel::keyPressEvent(QKeyEvent* event)
{
    if (keyHandler && keyHandler(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        orderOut();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ListPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    if (content_)
        content_->setGeometry(rect());
}

void ListPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit orderedOut();
}
