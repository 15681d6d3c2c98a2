#include "WeatherCalendar/ZoneChoice.h"

#include "ChronoKit/DateSkeleton.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherCityPicker.h"
#include "Weather/WeatherFetcher.h"
#include "Weather/WeatherLocationText.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/Pill.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

ZoneChoice::ZoneChoice(const PanelContext& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    auto* state = context_.state;
    city_ = new Pill(
        QStringLiteral("Show times in the city's local time or yours"), false,
        QStringLiteral("wc.zoneChoice.city"), QSize(62, 18),
        [state] { state->setUseMyTime(false); }, QStringLiteral("City Time"), this);
    mine_ = new Pill(
        QStringLiteral("Show times in the city's local time or yours"), false,
        QStringLiteral("wc.zoneChoice.mine"), QSize(56, 18), [state] { state->setUseMyTime(true); },
        QStringLiteral("My Time"), this);
    row->addWidget(city_);
    row->addWidget(mine_);
    setToolTip(QStringLiteral("Show times in the city's local time or yours"));
    setAccessibleName(QStringLiteral("Time zone"));
    floatingHitRegion(this, 6);
    floatingTestFrame(this, QStringLiteral("wc.zoneChoice"));
    refresh();
}

void ZoneChoice::refresh()
{
    const auto& state = *context_.state;
    city_->setSelected(!state.useMyTime());
    mine_->setSelected(state.useMyTime());
}
