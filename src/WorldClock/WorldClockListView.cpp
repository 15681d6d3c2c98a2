#include "WorldClock/WorldClockListView.h"

#include "AppSupport/SettingsTab.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/PanelHeader.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClock/WorldClockPanelController.h"
#include "WorldClockKit/WorldClockDisplay.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

using WorldClockKit::WorldClockZone;

// Footer

namespace {

using PanelDecoration::iconButton;

void hidePanel()
{
    if (ListPanel* panel = WorldClockPanelController::shared().panel())
        panel->orderOut();
}

} // namespace

WorldClockListView::Footer::Footer(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    row->addStretch(1);
    settings_ = iconButton(QStringLiteral("gearshape"), QStringLiteral("Settings"),
                           QStringLiteral("Open Settings (Ctrl+Comma)"), this);
    close_ = iconButton(QStringLiteral("xmark"), QStringLiteral("Close"),
                        QStringLiteral("Close This Panel (Escape)"), this);
    row->addWidget(settings_);
    row->addWidget(close_);
    connect(settings_, &QToolButton::clicked, this, &Footer::openSettingsEverywhere);
    connect(close_, &QToolButton::clicked, this, &hidePanel);
}

void WorldClockListView::Footer::openSettingsEverywhere()
{
    hidePanel();
    FloatingSettingsOpener::current().open(SettingsTab::worldClock, std::nullopt);
}

// WorldClockListView

WorldClockListView::WorldClockListView(WorldClockModel& model, QWidget* parent)
    : QWidget(parent), model_(model)
{
    minuteTimer_.setSingleShot(true);
    connect(&minuteTimer_, &QTimer::timeout, this, &WorldClockListView::tick);
    connect(&model, &WorldClockModel::zonesChanged, this, &WorldClockListView::rebuild);
    connect(&model, &WorldClockModel::uses24HourTimeChanged, this, &WorldClockListView::rebuild);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    QFrame* divider = LookHelpers::divider(this, QFrame::Plain);
    footer_ = new Footer(this);
    unsaved_ = LookHelpers::caption(this);
    unsaved_->setTextFormat(Qt::PlainText);
    unsaved_->setWordWrap(true);
    unsaved_->setContentsMargins(12, 8, 12, 0);
    unsaved_->setText(QStringLiteral("The clocks are not saved yet: they are written again as "
                                     "soon as the disk takes them."));
    unsaved_->setVisible(model.hasUnsavedChanges());
    connect(&model, &WorldClockModel::savingChanged, unsaved_,
            [this] { unsaved_->setVisible(model_.hasUnsavedChanges()); });
    column_->addWidget(divider);
    column_->addWidget(unsaved_);
    column_->addWidget(footer_);
    rebuild();
}

void WorldClockListView::setShowUsageHints(bool on)
{
    if (showUsageHints_ == on)
        return;
    showUsageHints_ = on;
    rebuild();
}

void WorldClockListView::rebuild()
{
    delete content_;
    rows_.clear();
    header_ = nullptr;
    emptyState_ = nullptr;
    emptyDescription_ = nullptr;
    const QList<WorldClockZone>& zones = model_.zones();
    if (zones.isEmpty()) {
        auto* empty = new QWidget(this);
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(16, 16, 16, 16);
        column->addStretch(1);
        auto* globe = new QLabel(empty);
        globe->setPixmap(Platform::symbolPixmap(QStringLiteral("globe"), QSize(40, 40),
                                                PanelDecoration::secondaryLabel(this),
                                                devicePixelRatioF()));
        auto* title = new QLabel(QStringLiteral("No Clocks"), empty);
        title->setFont(PanelDecoration::title2Font());
        for (QLabel* label : {globe, title}) {
            label->setAlignment(Qt::AlignHCenter);
            column->addWidget(label);
        }
        if (showUsageHints_) {
            emptyDescription_ = new QLabel(
                QStringLiteral("Add a city in Settings to see its time next to yours."), empty);
            emptyDescription_->setWordWrap(true);
            emptyDescription_->setAlignment(Qt::AlignHCenter);
            LookHelpers::colour(emptyDescription_, PanelDecoration::secondaryLabel(this));
            column->addWidget(emptyDescription_);
        }
        column->addStretch(1);
        emptyState_ = empty;
        content_ = empty;
    } else {
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        auto* list = new QWidget;
        list->setAutoFillBackground(false);
        auto* stack = new QVBoxLayout(list);
        stack->setContentsMargins(12, 12, 12, 12);
        stack->setSpacing(4);
        header_ = new PanelHeader(QStringLiteral("World Clock"), std::nullopt, list);
        header_->setShowUsageHints(showUsageHints_);
        header_->setContentsMargins(0, 0, 0, 4);
        stack->addWidget(header_);
        const QDateTime now = Platform::clock().now();
        for (const WorldClockZone& zone : zones) {
            auto* row = new WorldClockRow(zone, now, model_.uses24HourTime(), list);
            rows_.append(row);
            stack->addWidget(row);
        }
        stack->addStretch(1);
        scroll->setWidget(list);
        content_ = scroll;
    }
    column_->insertWidget(0, content_, 1);
}

void WorldClockListView::tick()
{
    rebuild();
    if (isVisible())
        armMinuteTimer();
}

void WorldClockListView::armMinuteTimer()
{
    minuteTimer_.start(
        WorldClockKit::WorldClockDisplay::millisecondsToNextMinute(Platform::clock().now()));
}

void WorldClockListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    rebuild();
    armMinuteTimer();
}

void WorldClockListView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    minuteTimer_.stop();
}
