#pragma once

#include "Platform/StatusBar.h"

#include <QPointer>
#include <QWidget>

#include <map>

class QPainter;

namespace Platform::linux_backend {

// Draws a status item's image into `target`: a template image (an icon marked as a mask) in
// `ink`, any other as it is. The bar window and the tray both draw with it.
void paintStatusImage(QPainter& painter, const QIcon& image, const QRect& target,
                      const QColor& ink);

// Tolvane's own slim bar for desktops without a tray: a frameless dock window, 24 px high, at
// the top right of the primary screen, that never takes the focus. It holds one button per
// shown status item, left to right as the status bar orders them, and reports clicks and
// pointer crossings to the items' buttons.
class StatusBarWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 24;
    static constexpr int squareWidth = 28;
    static constexpr int padding = 8;
    static constexpr int iconSize = 16;

    StatusBarWindow();
    ~StatusBarWindow() override;

    // Lays the bar out afresh for these items (left to right); hides it when there are none.
    void present(const QList<StatusItem*>& leftToRight);
    // The widget that draws the item's button; none when the bar does not hold it.
    QWidget* buttonFor(const StatusItem& item) const;
    // The width the bar gives an item.
    int widthFor(const StatusItem& item) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::map<const StatusItem*, QPointer<QWidget>> buttons_;
    bool markedAsDock_ = false;
    bool paintedBackground_ = false; // drawn into the window's background before the first map
    bool clearedBackground_ = false;
};

} // namespace Platform::linux_backend
