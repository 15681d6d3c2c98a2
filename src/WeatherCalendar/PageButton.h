#pragma once

#include "WeatherCalendar/PaintedButton.h"

#include <QString>

// The small page button of the hours header.
class PageButton final : public PaintedButton {
    Q_OBJECT
public:
    PageButton(const QString& systemImage, const QString& help, const QString& testName,
               bool disabled, std::function<void()> action, QWidget* parent = nullptr);
};
