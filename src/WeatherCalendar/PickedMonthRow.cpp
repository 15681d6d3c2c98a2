#include "WeatherCalendar/PickedMonthRow.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "WeatherCalendar/MiniMonthCard.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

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
