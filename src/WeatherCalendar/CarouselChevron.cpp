#include "WeatherCalendar/CarouselChevron.h"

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
#include "WeatherCalendar/PaintedButton.h"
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

CarouselChevron::CarouselChevron(int direction, const QString& help, std::function<void()> action,
                                 QWidget* parent)
    : QWidget(parent), direction_(direction)
{
    setFixedSize(22, 44);
    marker_ = new QWidget(this);
    marker_->setGeometry(rect());
    marker_->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QString base =
        direction < 0 ? QStringLiteral("wc.carousel.back") : QStringLiteral("wc.carousel.next");
    floatingTestFrame(marker_, base + QStringLiteral(".disabled"));
    marker_->hide();
    const QString glyph =
        direction < 0 ? QStringLiteral("chevron.left") : QStringLiteral("chevron.right");
    button_ = new PaintedButton(
        size(), FloatingShape::capsule(),
        [this, glyph](QPainter& p, const QRectF& r, bool hovering) {
            if (disabled_)
                p.setOpacity(0.4);
            PanelStyle::drawSymbol(p, glyph, r, 11,
                                   hovering && !disabled_ ? PanelStyle::primary(this)
                                                          : PanelStyle::secondary(this));
        },
        this);
    button_->setHelp(help);
    button_->setAction([this, action = std::move(action)] {
        if (!disabled_ && action)
            action();
    });
    floatingSurface(this, 11, 0.35);
    floatingTestFrame(this, base);
}

void CarouselChevron::setDisabled(bool disabled)
{
    if (disabled_ == disabled)
        return;
    disabled_ = disabled;
    marker_->setVisible(disabled);
    button_->update();
}
