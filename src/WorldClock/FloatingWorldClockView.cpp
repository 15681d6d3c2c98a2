#include "WorldClock/FloatingWorldClockView.h"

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
#include "WorldClock/ClockItem.h"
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
    minuteTimer_.start(
        WorldClockKit::WorldClockDisplay::millisecondsToNextMinute(Platform::clock().now()));
}

void FloatingWorldClockView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The clocks stand as they were built, which every change of the zones, the format or the
    // edge does again; only the time moved on while the panel was hidden.
    tick();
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
