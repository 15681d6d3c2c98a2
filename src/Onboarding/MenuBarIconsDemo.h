#pragma once

// The app's two icons in the bar side by side, one highlighted and clicked (focus 0 the app's
// icon, 1 the Shelf's, anything else neither): the welcome's "Two icons" demo. Drawn, not laid
// out (`paint`), so a scene can paint it into its own area.

#include <QPainter>
#include <QWidget>

class MenuBarIconsDemo final : public QWidget {
    Q_OBJECT
public:
    explicit MenuBarIconsDemo(int focus, QWidget* parent = nullptr);
    static void paint(QPainter& p, const QRectF& area, int focus, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int focus_;
};
