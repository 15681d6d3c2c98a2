#pragma once

#include "WeatherCalendar/PaintedButton.h"

#include <QString>

// The capsule button of the header: label text, selected fill in the accent, on a surface.
class Pill final : public PaintedButton {
    Q_OBJECT
public:
    Pill(const QString& help, bool selected, const QString& testName, QSize size,
         std::function<void()> action, const QString& text, QWidget* parent = nullptr);
    void setSelected(bool selected);
    void setText(const QString& text);
    bool isSelected() const { return selected_; }

private:
    bool selected_;
    QString text_;
};
