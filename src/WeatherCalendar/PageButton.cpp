#include "WeatherCalendar/PageButton.h"

#include "CalendarKit/CalendarColor.h"
#include "Floating/Look/AlphaBlur.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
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
