#include "Floating/Look/WindowHook.h"

#include <QEvent>
#include <QWidget>

WindowHook::WindowHook(QWidget* content) : QObject(content)
{
    content->installEventFilter(this);
    moveToWindow();
}

void WindowHook::moveToWindow()
{
    if (window_ == content()->window())
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = content()->window();
    window_->installEventFilter(this);
    clearedOnFirstShow_ = false;
    // Entering a window that is already on screen counts as its first showing of the content.
    if (window_->isVisible()) {
        clearedOnFirstShow_ = true;
        clear();
    }
}

void WindowHook::clear()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            ++clears_;
            if (!window_)
                return;
            // The window itself takes the focus: an activation gives the focus back to the
            // window's focus widget, and a window without one hands it to its first control.
            if (QWidget* focused = window_->focusWidget(); focused && focused != window_)
                focused->clearFocus();
            window_->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

bool WindowHook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content() && event->type() == QEvent::ParentChange) {
        moveToWindow();
        return false;
    }
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (!clearedOnFirstShow_) {
            clearedOnFirstShow_ = true;
            clear();
        }
        break;
    case QEvent::Close:
        reopened_ = true;
        break;
    case QEvent::WindowActivate:
        if (reopened_) {
            reopened_ = false;
            clear();
        }
        break;
    default:
        break;
    }
    return false;
}
