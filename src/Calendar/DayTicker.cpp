#include "Calendar/DayTicker.h"

#include "CalendarKit/DayBounds.h"
#include "Floating/Look/Color.h"
#include "Floating/Look/Theme.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {

Color::Appearance appearanceOf(const QWidget* widget)
{
    return Color::appearance(widget->palette().window().color().lightness() < 128, false);
}

} // namespace

DayTickerCell::DayTickerCell(QDateTime day, const QTimeZone& zone, QWidget* parent)
    : QWidget(parent), day_(std::move(day)), zone_(zone)
{
    setFixedSize(36, 44);
    setCursor(Qt::PointingHandCursor);
    connect(&ThemeStore::shared(), &ThemeStore::changed, this, qOverload<>(&QWidget::update));
}

void DayTickerCell::setState(bool isSelected, bool isToday)
{
    selected_ = isSelected;
    today_ = isToday;
    update();
}

QColor DayTickerCell::numberColor() const
{
    const Theme& theme = ThemeStore::shared().theme();
    if (selected_)
        return theme.darkText ? QColor(22, 22, 28) : QColor(Qt::white);
    if (today_)
        return theme.accentText().resolve(appearanceOf(this));
    return palette().windowText().color();
}

void DayTickerCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = ThemeStore::shared().theme().accent();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (selected_) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(path, accent);
    } else if (today_) {
        painter.setPen(QPen(accent, 1));
        painter.drawRoundedRect(box, 8, 8);
    }
    const QDate date = day_.toTimeZone(zone_).date();
    const QLocale locale;
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.75);
    painter.setFont(small);
    painter.setPen(selected_ ? numberColor() : palette().placeholderText().color());
    painter.drawText(QRectF(0, 4, width(), 14), Qt::AlignCenter,
                     locale.standaloneDayName(date.dayOfWeek(), QLocale::NarrowFormat));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(numberColor());
    painter.drawText(QRectF(0, 18, width(), 22), Qt::AlignCenter, QString::number(date.day()));
}

void DayTickerCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked(day_);
}

DayTicker::DayTicker(const QTimeZone& zone, QWidget* parent) : QScrollArea(parent), zone_(zone)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setFixedHeight(44 + 16);
    rebuild();
}

QList<QDateTime> DayTicker::days(const QDateTime& now, const QTimeZone& zone)
{
    const QDate today = now.toTimeZone(zone).date();
    QList<QDateTime> list;
    for (int offset = -daysBefore; offset <= daysAfter; ++offset) {
        const QDateTime start = CalendarKit::firstInstantOfDay(today.addDays(offset), zone);
        if (start.isValid())
            list << start;
    }
    return list;
}

void DayTicker::rebuild()
{
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(4);
    cells_.clear();
    for (const QDateTime& day : days(Platform::clock().now(), zone_)) {
        auto* cell = new DayTickerCell(day, zone_, strip);
        connect(cell, &DayTickerCell::clicked, this, [this](const QDateTime& d) {
            selected_ = d;
            updateStates();
            emit dateSelected(d);
        });
        row->addWidget(cell);
        cells_ << cell;
    }
    strip->adjustSize();
    setWidget(strip);
    updateStates();
}

void DayTicker::setSelectedDate(const QDateTime& date)
{
    selected_ = date;
    updateStates();
}

void DayTicker::updateStates()
{
    const QDate today = Platform::clock().now().toTimeZone(zone_).date();
    const QDate selected = selected_.isValid() ? selected_.toTimeZone(zone_).date() : QDate();
    for (DayTickerCell* cell : cells_) {
        const QDate day = cell->day().toTimeZone(zone_).date();
        cell->setState(day == selected, day == today);
    }
}

void DayTicker::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // After midnight the strip moves on by a day.
    if (cells_.isEmpty() || cells_[daysBefore]->day().toTimeZone(zone_).date() !=
                                Platform::clock().now().toTimeZone(zone_).date())
        rebuild();
    centreToday();
}

void DayTicker::centreToday()
{
    const QDate today = Platform::clock().now().toTimeZone(zone_).date();
    for (DayTickerCell* cell : cells_) {
        if (cell->day().toTimeZone(zone_).date() != today)
            continue;
        const int centre = cell->geometry().center().x();
        horizontalScrollBar()->setValue(centre - viewport()->width() / 2);
        return;
    }
}
