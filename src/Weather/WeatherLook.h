#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace WeatherLook {
// The symbol of a condition at `pointSize`, in the theme's highlight text colour.
QLabel* symbol(const QString& symbolName, int pointSize, QWidget* parent);
QLabel* text(const QString& text, const QFont& font, bool secondary, QWidget* parent);
QColor accentText(const QWidget* widget);
QFont font(double pointSize, QFont::Weight weight = QFont::Normal);
QFont subheadline();
QFont caption2();
QFont title3();
} // namespace WeatherLook
