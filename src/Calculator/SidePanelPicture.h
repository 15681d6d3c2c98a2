#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

// A still picture of the side panel, drawn at a share of its opacity while it glides in. The
// picture is taken when it first shows at all (the glide starts unseen), so the calculator's
// first frame does not wait for a paint of the side panel nobody sees yet.
class SidePanelPicture final : public QWidget {
public:
    SidePanelPicture(QWidget* source, QWidget* parent);
    void setOpacity(double opacity);
    // Whether the picture of the source has been taken.
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> source_;
    QPixmap picture_;
    double opacity_ = 1;
};
