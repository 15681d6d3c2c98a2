#include "WeatherCalendar/DateJumpButton.h"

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
#include "WeatherCalendar/PaintedButton.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

DateJumpButton::DateJumpButton(const PanelContext& context, QWidget* parent)
    : PaintedButton(QSize(26, 26), FloatingShape::circle(), {}, parent), context_(context)
{
    setHelp(QStringLiteral("Go to a date"));
    setPainter([this](QPainter& p, const QRectF& r, bool hovering) {
        const QPixmap glyph = Platform::symbolPixmap(QStringLiteral("calendar"), QSize(12, 12),
                                                     floatingSecondaryForeground(this, hovering),
                                                     devicePixelRatioF());
        p.drawPixmap(QPointF(r.center().x() - 6, r.center().y() - 6), glyph);
    });
    setAction([this] { toggle(); });
    floatingSurface(this, 13, 0.3);
    floatingTestFrame(this, QStringLiteral("wc.datePicker"));
}

DateJumpButton::~DateJumpButton()
{
    if (picker_)
        picker_->deleteLater();
}

bool DateJumpButton::isOpen() const
{
    return picker_ && picker_->isVisible();
}

void DateJumpButton::toggle()
{
    if (isOpen()) {
        picker_->hide();
        return;
    }
    if (!picker_) {
        picker_ = new QCalendarWidget;
        picker_->setWindowFlags(Qt::Popup);
        picker_->setAccessibleName(QStringLiteral("Go to"));
        connect(picker_, &QCalendarWidget::clicked, this, [this](QDate date) { pick(date); });
        connect(picker_, &QCalendarWidget::activated, this, [this](QDate date) { pick(date); });
    }
    auto& state = *context_.state;
    picker_->setFirstDayOfWeek(QLocale().firstDayOfWeek());
    picker_->setSelectedDate(PanelCalendar::dateIn(state.selectedDate(), state.zone()));
    picker_->adjustSize();
    // Above the button, its arrow edge at the bottom.
    const QPoint anchor = mapToGlobal(QPoint(width() / 2, 0));
    picker_->move(anchor.x() - picker_->width() / 2, anchor.y() - picker_->height() - 4);
    picker_->show();
}

void DateJumpButton::pick(const QDate& date)
{
    auto& state = *context_.state;
    const QDateTime day = PanelCalendar::dayStart(date, state.zone());
    if (day.isValid())
        state.jump(day);
    if (picker_)
        picker_->hide();
}
