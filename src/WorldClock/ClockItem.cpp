#include "WorldClock/ClockItem.h"

#include "Floating/Look/FloatingSurfaceStyles.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingPositionControl.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "WorldClock/ClockFace.h"
#include "WorldClock/ClockLabelFit.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClockKit/WorldClockDisplay.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>

using WorldClockKit::WorldClockZone;

ClockItem::ClockItem(const WorldClockZone& zone, const QDateTime& now, bool uses24HourTime,
                     const ClockMetrics& metrics, QWidget* parent)
    : QWidget(parent), zone_(zone)
{
    const double s = metrics.scale;
    time_ = WorldClockKit::WorldClockDisplay::time(zone, now, uses24HourTime);
    setFixedSize(qRound(s * (metrics.sideLabels ? ClockMetrics::sideCellWidth
                                                : ClockMetrics::underCellWidth)),
                 qRound(s * (metrics.sideLabels ? ClockMetrics::sideCellHeight
                                                : ClockMetrics::underCellHeight)));
    setAccessibleName(zone.label + QStringLiteral(", ") + time_);

    auto* face = new ClockFace(zone, now, ClockMetrics::faceDiameter * s, this);
    face_ = face;

    auto* label = new QWidget(this);
    const Qt::Alignment alignment = !metrics.sideLabels      ? Qt::AlignHCenter
                                    : metrics.labelOnLeading ? Qt::AlignRight
                                                             : Qt::AlignLeft;
    auto* column = new QVBoxLayout(label);
    column->setSpacing(1);
    column->setContentsMargins(qRound(10 * s), qRound(5 * s), qRound(10 * s), qRound(5 * s));
    auto* name = new QLabel(zone.label, label);
    name->setTextFormat(Qt::PlainText);
    QFont nameFont = name->font();
    nameFont.setPixelSize(std::max(1, qRound(13 * s)));
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    name->setAlignment(alignment);
    column->addWidget(name);
    auto* time = new QLabel(label);
    timeLabel_ = time;
    QFont timeFont = time->font();
    timeFont.setPixelSize(std::max(1, qRound(11 * s)));
    timeFont.setStyleHint(QFont::Monospace);
    time->setFont(timeFont);
    time->setAlignment(alignment);
    column->addWidget(time);
    timeFont_ = timeFont;
    timeWidth_ = qRound(s * (metrics.sideLabels ? ClockMetrics::sideLabelWidth
                                                : ClockMetrics::underCellWidth)) -
                 2 * qRound(10 * s);
    showTimeRow(now, uses24HourTime);
    label->setMaximumWidth(qRound(
        s * (metrics.sideLabels ? ClockMetrics::sideLabelWidth : ClockMetrics::underCellWidth)));
    floatingSurface(label, 12 * s, FloatingSurfaces::worldClockItemLegibility);

    QBoxLayout* box = metrics.sideLabels ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                         : new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(qRound(ClockMetrics::labelGap * s));
    if (metrics.sideLabels && metrics.labelOnLeading) {
        box->addWidget(label, 0, Qt::AlignVCenter | Qt::AlignRight);
        box->addWidget(face, 0, Qt::AlignCenter);
    } else {
        box->addWidget(face, 0, Qt::AlignCenter);
        box->addWidget(label, 0,
                       metrics.sideLabels ? (Qt::AlignVCenter | Qt::AlignLeft) : Qt::AlignHCenter);
    }
    if (!metrics.sideLabels)
        box->addStretch();
}

QString ClockItem::timeRow(const WorldClockZone& zone, const QDateTime& now, bool uses24HourTime)
{
    QString row = WorldClockKit::WorldClockDisplay::time(zone, now, uses24HourTime);
    const auto offset =
        WorldClockKit::WorldClockDisplay::dayOffsetText(zone, now, QTimeZone::systemTimeZone());
    if (offset)
        row += QStringLiteral("  ") + *offset;
    return row;
}

bool ClockItem::showTimeRow(const QDateTime& now, bool uses24HourTime)
{
    const QString time = WorldClockKit::WorldClockDisplay::time(zone_, now, uses24HourTime);
    const QString row = timeRow(zone_, now, uses24HourTime);
    if (row == shownRow_)
        return false;
    shownRow_ = row;
    ClockLabelFit::fitTimeRow(*timeLabel_, timeFont_, time, row.mid(time.size()), timeWidth_);
    return true;
}

void ClockItem::setNow(const QDateTime& now, bool uses24HourTime)
{
    face_->setNow(now);
    time_ = WorldClockKit::WorldClockDisplay::time(zone_, now, uses24HourTime);
    if (!showTimeRow(now, uses24HourTime))
        return;
    setAccessibleName(zone_.label + QStringLiteral(", ") + time_);
}
