#include "Floating/Look/FitsContent.h"

#include <QEvent>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

FitsContent::FitsContent(QScrollArea* area, double max) : QObject(area), max_(max)
{
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);
    watchContent();
    remeasure();
}

QScrollArea* FitsContent::area() const
{
    return static_cast<QScrollArea*>(parent());
}

std::optional<double> FitsContent::frameHeight() const
{
    if (!height_)
        return std::nullopt;
    return std::min(max_, *height_);
}

bool FitsContent::measure(double contentHeight)
{
    const double rounded = std::ceil(std::max(0.0, contentHeight));
    if (!(std::abs(rounded - height_.value_or(0)) >= 1))
        return false;
    height_ = rounded;
    apply();
    return true;
}

void FitsContent::remeasure()
{
    QWidget* content = area()->widget();
    if (content != content_)
        watchContent();
    if (!content)
        return;
    // What the content asks for: its layout's answer where it has one, and never less than
    // the minimum it was given.
    const int width = area()->viewport()->width();
    const int wanted = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                    : content->sizeHint().height();
    measure(std::max({wanted, content->minimumSizeHint().height(), content->minimumHeight()}));
}

void FitsContent::apply()
{
    QScrollArea* a = area();
    const auto frame = frameHeight();
    if (!frame) {
        a->setMinimumHeight(0);
        a->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // The frame of the area itself comes on top of the content's height.
    a->setFixedHeight(int(*frame) + 2 * a->frameWidth());
}

void FitsContent::watchContent()
{
    if (content_)
        content_->removeEventFilter(this);
    content_ = area()->widget();
    if (content_)
        content_->installEventFilter(this);
}

bool FitsContent::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        if (watched == content_ || watched == area()->viewport() || watched == area())
            QMetaObject::invokeMethod(this, &FitsContent::remeasure, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return false;
}

FitsContent* fitsContent(QScrollArea* area, double max)
{
    return new FitsContent(area, max);
}
