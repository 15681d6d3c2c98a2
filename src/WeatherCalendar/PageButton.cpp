#include "WeatherCalendar/PageButton.h"

#include "CalendarKit/CalendarColor.h"
#include "Floating/Look/AlphaBlur.h"
#include "Floating/Look/FloatingControl.h"
#include "Floating/Look/FloatingEnvironment.h"
#include "Floating/Look/FloatingHitRegion.h"
#include "Floating/Look/FloatingSurface.h"
#include "Floating/Look/Theme.h"
#include "Floating/Pieces/FloatingCollectionLayout.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherSceneBackground.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

PageButton::PageButton(const QString& systemImage, const QString& help, const QString& testName,
                       bool disabled, std::function<void()> action, QWidget* parent)
    : PaintedButton(QSize(26, 22), FloatingShape::capsule(), {}, parent)
{
    setHelp(help);
    setAction(std::move(action));
    setEnabled(!disabled);
    setPainter([this, systemImage](QPainter& p, const QRectF& r, bool hovering) {
        PanelStyle::drawSymbol(p, systemImage, r, 9,
                               hovering ? PanelStyle::primary(this) : PanelStyle::secondary(this));
    });
    floatingSurface(this, 11, 0.35);
    floatingTestFrame(this, testName);
}
