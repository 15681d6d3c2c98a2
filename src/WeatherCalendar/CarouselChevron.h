#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class PaintedButton;

// The round-ended paging chevron of the strips; "wc.carousel.back" / "wc.carousel.next", with
// a ".disabled" marker while it cannot be clicked.
class CarouselChevron final : public QWidget {
    Q_OBJECT
public:
    // Between a chevron and the cards it pages.
    static constexpr double gap = 6;
    CarouselChevron(int direction, const QString& help, std::function<void()> action,
                    QWidget* parent = nullptr);
    void setDisabled(bool disabled);
    bool isDisabled() const { return disabled_; }
    PaintedButton* button() const { return button_; }

private:
    int direction_;
    bool disabled_ = false;
    PaintedButton* button_;
    QWidget* marker_;
};
