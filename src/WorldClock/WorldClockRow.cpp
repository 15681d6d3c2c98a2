#include "WorldClock/WorldClockRow.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/PanelDecoration.h"
#include "WorldClockKit/WorldClockDisplay.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>
#include <QVBoxLayout>

using WorldClockKit::WorldClockZone;

WorldClockRow::WorldClockRow(const WorldClockZone& zone, const QDateTime& now, bool uses24HourTime,
                             QWidget* parent)
    : QWidget(parent), zone_(zone)
{
    setMinimumHeight(32);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    label_ = new QLabel(zone.label, this);
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(PanelDecoration::headlineFont());
    names->addWidget(label_);
    const auto offset =
        WorldClockKit::WorldClockDisplay::dayOffsetText(zone, now, QTimeZone::systemTimeZone());
    const QColor secondary = PanelDecoration::secondaryLabel(this);
    if (offset) {
        dayOffset_ = new QLabel(*offset, this);
        dayOffset_->setFont(PanelDecoration::captionFont());
        LookHelpers::colour(dayOffset_, secondary);
        names->addWidget(dayOffset_);
    }
    row->addLayout(names);
    row->addStretch(1);
    time_ = new QLabel(WorldClockKit::WorldClockDisplay::time(zone, now, uses24HourTime), this);
    QFont timeFont = PanelDecoration::title2Font();
    timeFont.setStyleHint(QFont::Monospace);
    time_->setFont(timeFont);
    LookHelpers::colour(time_, secondary);
    row->addWidget(time_, 0, Qt::AlignVCenter);
}

QString WorldClockRow::labelText() const
{
    return label_->text();
}

QString WorldClockRow::dayOffsetText() const
{
    return dayOffset_ ? dayOffset_->text() : QString();
}

QString WorldClockRow::timeText() const
{
    return time_->text();
}

void WorldClockRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = PanelDecoration::primaryLabel(this);
    // The quaternary level of the label colour, at 0.4.
    fill.setAlphaF(0.1 * 0.4);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(shape, fill);
}
