#pragma once

// A miniature desktop of any size: wallpaper, icons and a calendar widget, three windows, the
// panel along the top with Tolvane's bar in it, and optionally one captured frame dropped down
// from the bar ("nav-" frames) or centred on the desktop: the welcome's first picture. Drawn,
// not laid out (`paint`), so a scene can paint it into its own area; each still picture is
// drawn once per size and kept.

#include <QPainter>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <optional>

class DesktopDemo final : public QWidget {
    Q_OBJECT
public:
    DesktopDemo(std::optional<QString> frame, bool click, QWidget* parent = nullptr);
    // Where a captured frame of `size` points stands on a desktop of `area` (none: not shown).
    static QRectF framePlacement(const QString& name, QSizeF size, QSizeF area);
    static double barHeight(double height) { return std::max(0.065 * height, 16.0); }
    static void paint(QPainter& p, const QRectF& area, const std::optional<QString>& frame,
                      bool click, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> frame_;
    bool click_;
};
