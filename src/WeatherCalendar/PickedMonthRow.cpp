#include "WeatherCalendar/PickedMonthRow.h"

#include "Floating/Look/FloatingHitRegion.h"
#include "WeatherCalendar/MiniMonthCard.h"
#include "WeatherCalendar/PanelContext.h"

#include <QHBoxLayout>

PickedMonthRow::PickedMonthRow(const PanelContext& context, const QDateTime& month, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* left = new QWidget(this);
    left->setFixedSize(80, 1);
    auto* right = new QWidget(this);
    right->setFixedSize(80, 1);
    auto* card = new MiniMonthCard(context, month, QStringLiteral("wc.pday"), this);
    floatingTestFrame(card, QStringLiteral("wc.pickedMonth"));
    row->addWidget(left);
    row->addWidget(card);
    row->addWidget(right);
}
