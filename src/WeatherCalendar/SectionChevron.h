#pragma once

#include "WeatherCalendar/PaintedButton.h"

#include <QString>

// The show/hide chevron of the details headers.
class SectionChevron final : public PaintedButton {
    Q_OBJECT
public:
    static QString symbol(bool shown, bool towardTop);
    static QString helpText(const QString& title, bool shown);
    static QString accessibleText(const QString& title, bool shown);

    SectionChevron(const QString& title, bool shown, bool towardTop, const QString& testName,
                   std::function<void()> action, QWidget* parent = nullptr);
};
