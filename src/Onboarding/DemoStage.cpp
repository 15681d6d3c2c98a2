#include "Onboarding/DemoStage.h"

#include "Platform/Appearance.h"
#include "Platform/Platform.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

DemoStage::DemoStage(int height, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(inset, inset, inset, inset);
    if (content)
        layout->addWidget(content);
    // Decoration only: the pictures carry no text a screen reader could use.
    setAccessibleName(QString());
    connect(&Platform::appearance(), &Platform::Appearance::changed, this,
            qOverload<>(&QWidget::update));
}

void DemoStage::paintEvent(QPaintEvent*)
{
    const bool dark = Platform::appearance().isDark();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    p.fillPath(tile, QColor::fromRgbF(dark ? darkGrey : lightGrey, dark ? darkGrey : lightGrey,
                                      dark ? darkGrey : lightGrey));
    QColor border = dark ? Qt::white : Qt::black;
    border.setAlphaF(0.08);
    p.setPen(QPen(border, 0.8));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), cornerRadius, cornerRadius);
}
