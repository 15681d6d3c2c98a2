#include "WeatherCalendar/NextPill.h"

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
#include "WeatherCalendar/Pill.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

QString NextPill::labelText(qint64 next, const QString& unit)
{
    return QString::number(next) + QLatin1Char(' ') + unit +
           (next == 1 ? QString() : QStringLiteral("s"));
}

QString NextPill::helpText(qint64 value, const QList<qint64>& steps, const QString& unit)
{
    return QStringLiteral("Show ") + labelText(WeatherCalendarState::next(value, steps), unit) +
           QStringLiteral(" (now ") + QString::number(value) + QLatin1Char(')');
}

NextPill::NextPill(qint64 value, const QList<qint64>& steps, const QString& unit,
                   const QString& testName, QSize size, std::function<void()> action,
                   QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(size);
    const QString text = labelText(WeatherCalendarState::next(value, steps), unit);
    // Behind the pill, a clear layer that names what the pill now says.
    auto* says = new QWidget(this);
    says->setGeometry(rect());
    says->setAttribute(Qt::WA_TransparentForMouseEvents);
    floatingTestFrame(says, testName + QStringLiteral(".says.") + text);
    pill_ = new Pill(helpText(value, steps, unit), false, testName, size, std::move(action), text,
                     this);
    pill_->setAccessibleDescription(QStringLiteral("showing ") + QString::number(value));
}
