#include "WeatherCalendar/Coalesced.h"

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
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

Coalesced::Coalesced(QObject* owner, std::function<void()> work)
    : QObject(owner), work_(std::move(work))
{}

void Coalesced::request()
{
    if (pending_)
        return;
    pending_ = true;
    if (!waitingForRelease_)
        QTimer::singleShot(0, this, [this] { runUnlessPressed(); });
}

void Coalesced::runUnlessPressed()
{
    if (!pending_)
        return;
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        if (!waitingForRelease_) {
            waitingForRelease_ = true;
            qApp->installEventFilter(this);
        }
        return;
    }
    flush();
}

bool Coalesced::eventFilter(QObject* watched, QEvent* event)
{
    bool released = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        released = true;
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
        // A release that went elsewhere (a grab taken away) still ends the wait.
        released = static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
        break;
    default:
        break;
    }
    if (released && waitingForRelease_) {
        waitingForRelease_ = false;
        qApp->removeEventFilter(this);
        // After the release has reached its button, so its click is taken first.
        QTimer::singleShot(0, this, [this] { runUnlessPressed(); });
    }
    return QObject::eventFilter(watched, event);
}

void Coalesced::flush()
{
    if (!pending_)
        return;
    pending_ = false;
    work_();
}
