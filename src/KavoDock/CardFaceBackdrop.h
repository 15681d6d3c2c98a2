#pragma once

#include <QLabel>

// The text card and the badge of the card faces: labels that draw their own rounded backdrop
// in their palette's colours, so they read in the dark look as well as the light (a style
// sheet would pin the palette they were made with).
class CardFaceBackdrop final : public QLabel {
public:
    enum class Shape { textCard, capsule };
    CardFaceBackdrop(Shape shape, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape shape_;
};
