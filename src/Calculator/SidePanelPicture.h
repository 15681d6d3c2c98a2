#pragma once

#include <QPixmap>
#include <QWidget>

// A still picture of the side panel, drawn at a share of its opacity while it glides in.
class SidePanelPicture final : public QWidget {
public:
    SidePanelPicture(QPixmap picture, QWidget* parent);
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    double opacity_ = 1;
};
