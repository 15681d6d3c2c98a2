#include "Weather/WeatherLook.h"

#include "Floating/Look/Color.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QLabel>

namespace WeatherLook {

QColor accentText(const QWidget* widget)
{
    const bool dark = widget->palette().window().color().lightness() < 128;
    return PanelDecoration::theme(widget).accentText().resolve(Color::appearance(dark, false));
}

QLabel* symbol(const QString& symbolName, int pointSize, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const QSize size(pointSize, pointSize);
    label->setPixmap(
        Platform::symbolPixmap(symbolName, size, accentText(parent), parent->devicePixelRatioF()));
    label->setFixedSize(size);
    label->setAccessibleName(symbolName);
    return label;
}

QLabel* text(const QString& content, const QFont& font, bool secondary, QWidget* parent)
{
    auto* label = new QLabel(content, parent);
    // Also the place name of a forecast, which comes from the geocoding service.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    if (secondary)
        LookHelpers::colour(label, PanelDecoration::secondaryLabel(parent));
    return label;
}

QFont font(double pointSize, QFont::Weight weight)
{
    QFont f = QApplication::font();
    f.setPointSizeF(pointSize);
    f.setWeight(weight);
    return f;
}

QFont subheadline()
{
    return font(QApplication::font().pointSizeF() * 0.92);
}

QFont caption2()
{
    return font(QApplication::font().pointSizeF() * 0.78);
}

QFont title3()
{
    return font(QApplication::font().pointSizeF() * 1.2, QFont::DemiBold);
}

} // namespace WeatherLook
