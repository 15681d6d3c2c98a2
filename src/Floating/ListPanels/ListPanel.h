#pragma once

#include "Platform/Geometry.h"

#include <QWidget>

#include <functional>

class QKeyEvent;

// The window of a list panel: the small panel that drops from a status item or opens in the
// middle of the screen and, unlike the floating tools, takes the keyboard so its fields and
// keys work. Frameless and opaque with a rounded 12-point outline, at the key-taking panels'
// level on every desktop. It orders itself out on Escape (once the key handler has passed on
// the key) and as soon as another window, ours too, takes the keyboard; its own menus and the
// password prompt do not count. Made and kept by a `ListPanelController`. Main thread only.
class ListPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 12;
    // Sees the keys the panel's controls pass on; true when it used the key.
    using KeyHandler = std::function<bool(QKeyEvent*)>;

    // Takes `content` as its only child, sized to the whole panel.
    ListPanel(QSize size, QWidget* content);

    QWidget* content() const { return content_; }
    KeyHandler keyHandler;

    // The frame in the y-up screen space.
    Platform::ScreenRect frame() const;
    void setFrameOrigin(Platform::ScreenPoint origin);
    // Orders the panel out (hidden, kept for the next showing).
    void orderOut();

signals:
    void orderedOut();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void resigned();
    QWidget* content_;
};
