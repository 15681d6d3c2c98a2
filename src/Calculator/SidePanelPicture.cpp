#include "Calculator/SidePanelPicture.h"

#include <QPainter>

SidePanelPicture::SidePanelPicture(QWidget* source, QWidget* parent)
    : QWidget(parent), source_(source)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SidePanelPicture::setOpacity(double opacity)
{
    if (opacity == opacity_)
        return;
    opacity_ = opacity;
    if (opacity_ > 0 && picture_.isNull() && source_)
        picture_ = source_->grab();
    update();
}

void SidePanelPicture::paintEvent(QPaintEvent*)
{
    if (opacity_ <= 0 || picture_.isNull())
        return;
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.drawPixmap(rect(), picture_);
}
