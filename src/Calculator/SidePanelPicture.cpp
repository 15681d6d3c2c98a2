#include "Calculator/SidePanelPicture.h"

#include <QPainter>

SidePanelPicture::SidePanelPicture(QPixmap picture, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SidePanelPicture::setOpacity(double opacity)
{
    if (opacity == opacity_)
        return;
    opacity_ = opacity;
    update();
}

void SidePanelPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.drawPixmap(rect(), picture_);
}
