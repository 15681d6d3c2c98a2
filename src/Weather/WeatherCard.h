#pragma once

#include <QFrame>

// The look the weather cards share: content padded by 12 on a rounded 12-point rectangle
// filled with a faint wash of the text colour.
class WeatherCard : public QFrame {
public:
    explicit WeatherCard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
