#include "Calculator/CalculatorDisplayCard.h"

#include "Calculator/ShrinkingLine.h"
#include "Floating/Look/FloatingSurfaceStyles.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/DragPasteboard.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

CalculatorDisplayCard::CalculatorDisplayCard(Skin skin, QWidget* parent)
    : QWidget(parent), skin_(skin)
{
    setToolTip(QStringLiteral("Click to Copy, or Drag the Number Out"));
    setAccessibleName(QStringLiteral("Display"));
    const bool floating = skin == Skin::floating;
    auto* stack = new QVBoxLayout(this);
    if (floating)
        stack->setContentsMargins(18, 12, 18, 12);
    else
        stack->setContentsMargins(8, 0, 8, 0);
    stack->setSpacing(0);
    expression_ = new ShrinkingLine(floating ? 14 : 15, QFont::Normal, 0.6, Qt::ElideLeft, this);
    result_ = new ShrinkingLine(floating ? 42 : 40, QFont::Light, 0.4, Qt::ElideRight, this);
    stack->addWidget(expression_);
    stack->addWidget(result_);
    if (floating) {
        const auto style = FloatingSurfaces::calculatorDisplay;
        floatingSurface(this, style.cornerRadius, style.legibility);
    }
}

QMenu* CalculatorDisplayCard::makeContextMenu()
{
    auto* menu = new QMenu(this);
    const QColor ink = palette().color(QPalette::Text);
    QAction* copy = menu->addAction(
        QIcon(Platform::symbolPixmap(QStringLiteral("doc.on.doc"), QSize(14, 14), ink)),
        QStringLiteral("Copy"));
    connect(copy, &QAction::triggered, this, &CalculatorDisplayCard::copyRequested);
    if (skin_ == Skin::listPanel)
        return menu;
    QAction* paste = menu->addAction(
        QIcon(Platform::symbolPixmap(QStringLiteral("doc.on.clipboard"), QSize(14, 14), ink)),
        QStringLiteral("Paste"));
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    paste->setShortcutVisibleInContextMenu(true);
    connect(paste, &QAction::triggered, this, &CalculatorDisplayCard::pasteRequested);
    return menu;
}

void CalculatorDisplayCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressAt_ = event->position().toPoint();
    pressed_ = true;
    dragged_ = false;
    event->accept();
}

void CalculatorDisplayCard::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_ || dragged_ || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - pressAt_).manhattanLength() <
        QApplication::startDragDistance())
        return;
    dragged_ = true;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(result_->text());
    drag->setMimeData(data);
    Platform::execDrag(*drag, Qt::CopyAction);
}

void CalculatorDisplayCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && pressed_ && !dragged_ &&
        rect().contains(event->position().toPoint()))
        emit copyRequested();
    pressed_ = false;
}

void CalculatorDisplayCard::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
