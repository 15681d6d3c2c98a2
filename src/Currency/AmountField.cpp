#include "Currency/AmountField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

AmountField::AmountField(QWidget* parent) : QLineEdit(parent) {}

void AmountField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Back from its own context menu the field keeps what the user had selected.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    selectAll();
    // The field may hold the focus before the user reaches it (the panel gives it on showing,
    // a window activates after the press): the first click keeps the whole amount selected.
    keepSelectionOnPress_ = true;
}

void AmountField::keyPressEvent(QKeyEvent* event)
{
    keepSelectionOnPress_ = false;
    QLineEdit::keyPressEvent(event);
}

void AmountField::mousePressEvent(QMouseEvent* event)
{
    if (keepSelectionOnPress_ && event->button() == Qt::LeftButton) {
        keepSelectionOnPress_ = false;
        pressKept_ = true;
        event->accept();
        return;
    }
    keepSelectionOnPress_ = false;
    QLineEdit::mousePressEvent(event);
}

void AmountField::mouseMoveEvent(QMouseEvent* event)
{
    if (pressKept_) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void AmountField::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressKept_) {
        pressKept_ = false;
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
