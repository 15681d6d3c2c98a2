#pragma once

#include <QObject>
#include <QPointer>

#include <QWidget>

// Keeps a re-shown panel from starting with a focused control: it clears the window's
// keyboard focus (the window itself keeps it, so no control has it) when the window first
// shows the content and every time the window becomes
// active again after it was closed. A window that becomes active again without having closed
// keeps its focus. Every list panel of the status items and the settings window put one behind
// their root content. The clearing is deferred to a later turn of the event loop, after the
// toolkit's own focus handling for the show or activation.
class WindowHook final : public QObject {
    Q_OBJECT
public:
    explicit WindowHook(QWidget* content);

    bool reopened() const { return reopened_; }
    // How often the focus was cleared (for tests and the self-check); only grows.
    int clears() const { return clears_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* content() const { return static_cast<QWidget*>(parent()); }
    void moveToWindow();
    void clear();
    QPointer<QWidget> window_;
    bool reopened_ = false;
    bool clearedOnFirstShow_ = false;
    int clears_ = 0;
};
