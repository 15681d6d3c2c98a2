#include "WorldClock/FloatingWorldClockView.h"

#include "Floating/Look/FloatingControl.h"
#include "Floating/Look/FloatingEnvironment.h"
#include "Floating/Look/FloatingHitRegion.h"
#include "Floating/Look/FloatingPositionControl.h"
#include "Floating/Look/FloatingSurface.h"
#include "Floating/Look/FloatingSurfaceStyles.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/FloatingCollectionLayout.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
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

// ClockFace

ClockFace::ClockFace(WorldClockZone zone, QDateTime now, double size, QWidget* parent)
    : QWidget(parent), zone_(std::move(zone)), now_(std::move(now)), size_(size)
{
    const int side = qRound(size);
    setFixedSize(side, side);
    const auto [hour, minute] = components(zone_, now_);
    Q_UNUSED(minute);
    dial_ = floatingTint(this, FloatingShape::circle(), dialLegibility(hour));
    floatingHitRegion(this, size / 2);
    applyFloatingShadow(this, 12, 5);
}

void ClockFace::setNow(const QDateTime& now)
{
    if (components(zone_, now) == components(zone_, now_))
        return;
    now_ = now;
    dial_->setLegibility(dialLegibility(components(zone_, now_).first));
    update();
}

std::pair<int, int> ClockFace::components(const WorldClockZone& zone, const QDateTime& now)
{
    QTimeZone tz(zone.timeZoneIdentifier.toUtf8());
    if (!tz.isValid())
        tz = QTimeZone::systemTimeZone();
    const QTime time = now.toTimeZone(tz).time();
    return {time.hour(), time.minute()};
}

void ClockFace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(rect());
    const bool dark = FloatingEnvironment::appearance(this).dark;
    paintFloatingGlass(painter, face, FloatingShape::circle(), dark);
    const QColor primary =
        FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(this));
    const QColor accent = FloatingEnvironment::toolTheme(this).accent();
    const double s = size_;
    painter.translate(face.center());

    for (int i = 0; i < 12; ++i) {
        const bool major = i % 3 == 0;
        const double width = major ? 2 : 1.2;
        const double length = (major ? 7 : 4) * s / 84;
        QColor tick = primary;
        tick.setAlphaF(primary.alphaF() * (major ? 0.55 : 0.25));
        painter.save();
        painter.rotate(i * 30);
        const double centre = -(s / 2 - 9 * s / 84);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(-width / 2, centre - length / 2, width, length), width / 2,
                               width / 2);
        painter.fillPath(capsule, tick);
        painter.restore();
    }
    const auto [hour, minute] = components(zone_, now_);
    const auto hand = [&](double length, double width, const QColor& color, double angle) {
        painter.save();
        painter.rotate(angle);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(-width / 2, -length, width, length), width / 2, width / 2);
        painter.fillPath(capsule, color);
        painter.restore();
    };
    QColor hourColor = primary;
    hourColor.setAlphaF(primary.alphaF() * 0.85);
    hand(0.24 * s, 3.2, hourColor, hourAngle(hour, minute));
    hand(0.36 * s, 2, accent, minuteAngle(minute));
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(QRectF(-3, -3, 6, 6));
}

// ClockItem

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
    QFont nameFont = name->font();
    nameFont.setPixelSize(std::max(1, qRound(13 * s)));
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    name->setAlignment(alignment);
    column->addWidget(name);
    auto* time = new QLabel(timeRow(zone, now, uses24HourTime), label);
    timeLabel_ = time;
    QFont timeFont = time->font();
    timeFont.setPixelSize(std::max(1, qRound(11 * s)));
    timeFont.setStyleHint(QFont::Monospace);
    time->setFont(timeFont);
    time->setAlignment(alignment);
    column->addWidget(time);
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

void ClockItem::setNow(const QDateTime& now, bool uses24HourTime)
{
    face_->setNow(now);
    time_ = WorldClockKit::WorldClockDisplay::time(zone_, now, uses24HourTime);
    const QString row = timeRow(zone_, now, uses24HourTime);
    if (row == timeLabel_->text())
        return;
    timeLabel_->setText(row);
    setAccessibleName(zone_.label + QStringLiteral(", ") + time_);
}

// FloatingWorldClockView

FloatingWorldClockView::FloatingWorldClockView(WorldClockModel& model,
                                               FloatingCollectionLayout& layout, QWidget* parent)
    : QWidget(parent), model_(model), collection_(&layout)
{
    minuteTimer_.setSingleShot(true);
    connect(&minuteTimer_, &QTimer::timeout, this, &FloatingWorldClockView::tick);
    connect(&model, &WorldClockModel::zonesChanged, this, &FloatingWorldClockView::rebuild);
    connect(&model, &WorldClockModel::uses24HourTimeChanged, this,
            &FloatingWorldClockView::rebuild);
    connect(&layout, &FloatingCollectionLayout::changed, this, &FloatingWorldClockView::rebuild);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void FloatingWorldClockView::rebuild()
{
    clocks_.clear();
    emptyCard_ = nullptr;
    if (body_)
        delete body_;
    body_ = new QWidget(this);
    layout()->addWidget(body_);

    const FloatingCollectionEdge edge =
        collection_ ? collection_->edge() : FloatingCollectionEdge::top;
    const bool horizontal = FloatingCollectionEdges::isHorizontal(edge);
    const double maxLength = collection_ ? collection_->maxLength() : 1200;
    const QList<WorldClockZone> zones = model_.zones().mid(0, ClockMetrics::maximumClocks);
    const QDateTime now = Platform::clock().now();

    QBoxLayout* arrangement =
        horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(body_)) : new QVBoxLayout(body_);
    arrangement->setContentsMargins(0, 0, 0, 0);
    arrangement->setSpacing(qRound(ClockMetrics::controlsGap));

    QWidget* strip;
    if (zones.isEmpty()) {
        layout_ = {};
        auto* card = new QWidget(body_);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(18, 18, 18, 18);
        column->setSpacing(6);
        auto* globe = new QLabel(QStringLiteral("\U0001F310"), card);
        QFont big = globe->font();
        big.setPointSizeF(big.pointSizeF() * 1.6);
        globe->setFont(big);
        auto* title = new QLabel(QStringLiteral("No Clocks"), card);
        QFont headline = title->font();
        headline.setBold(true);
        title->setFont(headline);
        auto* hint = new QLabel(QStringLiteral("Add a city in Settings."), card);
        for (QLabel* l : {globe, title, hint}) {
            l->setAlignment(Qt::AlignHCenter);
            column->addWidget(l);
        }
        floatingSurface(card, FloatingSurfaces::worldClockStrip.cornerRadius,
                        FloatingSurfaces::worldClockStrip.legibility);
        emptyCard_ = card;
        strip = card;
    } else {
        layout_ = ClockMetrics::choose(horizontal, edge == FloatingCollectionEdge::right, maxLength,
                                       int(zones.size()));
        const ClockMetrics& metrics = layout_.metrics;
        const double s = metrics.scale;
        auto* row = new QWidget;
        QBoxLayout* clocks =
            horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(row)) : new QVBoxLayout(row);
        clocks->setContentsMargins(int(ClockMetrics::padding), int(ClockMetrics::padding),
                                   int(ClockMetrics::padding), int(ClockMetrics::padding));
        clocks->setSpacing(qRound(
            s * (metrics.sideLabels ? ClockMetrics::sideSpacing : ClockMetrics::underSpacing)));
        for (const WorldClockZone& zone : zones) {
            auto* item = new ClockItem(zone, now, model_.uses24HourTime(), metrics, row);
            clocks_.append(item);
            clocks->addWidget(item, 0,
                              horizontal               ? Qt::AlignVCenter
                              : metrics.labelOnLeading ? Qt::AlignRight
                                                       : Qt::AlignLeft);
        }
        if (horizontal) {
            auto* scroll = new QScrollArea(body_);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setAttribute(Qt::WA_TranslucentBackground);
            scroll->viewport()->setAutoFillBackground(false);
            setClearScrollContent(scroll, row);
            scroll->setHorizontalScrollBarPolicy(layout_.scrolls ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            const QSize content = row->sizeHint();
            scroll->setFixedSize(
                qRound(layout_.length) + int(2 * ClockMetrics::padding),
                content.height() +
                    (layout_.scrolls ? scroll->horizontalScrollBar()->sizeHint().height() : 0));
            floatingScrollClip(scroll->viewport());
            strip = scroll;
        } else {
            row->setParent(body_);
            strip = row;
        }
    }
    arrangement->addWidget(strip, 0, Qt::AlignCenter);

    auto* controls = new QWidget(body_);
    QBoxLayout* buttons = horizontal ? static_cast<QBoxLayout*>(new QVBoxLayout(controls))
                                     : new QHBoxLayout(controls);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    buttons->addWidget(new FloatingPositionControl(FloatingToolID::worldClock, controls));
    buttons->addWidget(new FloatingControl(
        QStringLiteral("gearshape"), QStringLiteral("World Clock Settings"),
        [] { FloatingTools::openSettings(FloatingToolID::worldClock); }, controls));
    buttons->addWidget(new FloatingControl(
        QStringLiteral("xmark"), QStringLiteral("Close World Clock (Esc)"),
        [] { FloatingTools::host(FloatingToolID::worldClock).close(); }, controls));
    arrangement->addWidget(controls, 0, Qt::AlignCenter);
    body_->show();
    adjustSize();
}

void FloatingWorldClockView::tick()
{
    // A new minute moves hands and times; the clocks, their sizes and places stay, so nothing
    // is built or laid out again and only what changed repaints.
    const QDateTime now = Platform::clock().now();
    for (ClockItem* clock : std::as_const(clocks_))
        clock->setNow(now, model_.uses24HourTime());
    if (isVisible())
        armMinuteTimer();
}

void FloatingWorldClockView::armMinuteTimer()
{
    const qint64 msecs = Platform::clock().now().toMSecsSinceEpoch();
    const qint64 intoMinute = ((msecs % 60000) + 60000) % 60000;
    minuteTimer_.start(int(60000 - intoMinute));
}

void FloatingWorldClockView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    rebuild();
    armMinuteTimer();
    if (Platform::process().rawEnvironmentValue(QStringLiteral("FLOATING_DIAG")))
        QTimer::singleShot(FloatingTools::frameDiagnosticsDelayMilliseconds, this,
                           [this] { writeDiagnostics(); });
}

void FloatingWorldClockView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    minuteTimer_.stop();
}

void FloatingWorldClockView::writeDiagnostics() const
{
    FloatingPanel* panel = FloatingPanel::of(this);
    if (!panel)
        return;
    const auto write = [](const QByteArray& line) {
        Platform::process().writeStandardError("FLOATDIAG " + line + '\n');
    };
    for (const ClockItem* clock : clocks_)
        write("worldclock clock label=" + clock->zone().label.toUtf8() +
              " time=" + clock->timeText().toUtf8());
    write("worldclock regions=" + QByteArray::number(panel->regions().shapes.size()));
}
