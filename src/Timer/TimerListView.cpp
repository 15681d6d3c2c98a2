#include "Timer/TimerListView.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/PanelHeader.h"
#include "Platform/Symbols.h"
#include "Timer/NewTimerSection.h"
#include "Timer/TimerListIcons.h"
#include "Timer/TimerModel.h"
#include "TimerKit/TimerDisplay.h"
#include "TimerKit/TimerPreset.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

using TimerKit::TimerSession;

namespace {

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    return line;
}

} // namespace

TimerRow::TimerRow(TimerModel& model, const TimerSession& session, double now, QWidget* parent)
    : QWidget(parent), model_(model), session_(session)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    name_ = new QLabel(this);
    time_ = new QLabel(this);
    QFont caption = time_->font();
    caption.setPixelSize(11);
    caption.setStyleHint(QFont::Monospace);
    time_->setFont(caption);
    texts->addWidget(name_);
    texts->addWidget(time_);
    row->addLayout(texts, 1);
    pauseResume_ =
        TimerListIcons::iconButton(QStringLiteral("Pause"), QStringLiteral("pause.fill"), this);
    stop_ =
        TimerListIcons::iconButton(QStringLiteral("Stop"), QStringLiteral("xmark.circle"), this);
    row->addWidget(pauseResume_);
    row->addWidget(stop_);
    // What a click does follows the row's copy of the session at that moment.
    connect(pauseResume_, &QToolButton::clicked, this, [this] {
        if (session_.isPaused())
            model_.resume(session_.id());
        else
            model_.pause(session_.id());
    });
    connect(stop_, &QToolButton::clicked, this, [this] { model_.remove(session_.id()); });
    show(session, now);
}

void TimerRow::show(const TimerSession& session, double now)
{
    const bool pausedBefore = session_.isPaused();
    const bool first = name_->text().isEmpty() && time_->text().isEmpty();
    session_ = session;
    const QFontMetrics metrics(name_->font());
    name_->setText(metrics.elidedText(session.name(), Qt::ElideRight, 200));
    name_->setToolTip(session.name());
    time_->setText(TimerKit::TimerDisplay::text(TimerKit::TimerDisplay::value(session, now)));
    if (first || pausedBefore != session.isPaused()) {
        const bool paused = session.isPaused();
        pauseResume_->setText(paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
        pauseResume_->setAccessibleName(pauseResume_->text());
        pauseResume_->setIcon(TimerListIcons::symbol(
            paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill"), this));
    }
}

QString TimerRow::timeText() const
{
    return time_->text();
}

TimerListView::TimerListView(TimerModel& model, Hooks hooks, QWidget* parent)
    : QWidget(parent), model_(model), hooks_(std::move(hooks))
{
    timeline_.setInterval(1000);
    connect(&timeline_, &QTimer::timeout, this, &TimerListView::tick);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    empty_ = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setContentsMargins(16, 16, 16, 16);
    auto* emptyIcon = new QLabel(empty_);
    emptyIcon->setPixmap(Platform::symbolPixmap(
        QStringLiteral("timer"), QSize(28, 28),
        FloatingStyle::secondaryLabel().resolve(FloatingEnvironment::colorAppearance(this)),
        devicePixelRatioF()));
    auto* emptyTitle = new QLabel(QStringLiteral("No Timers Running"), empty_);
    QFont big = emptyTitle->font();
    big.setBold(true);
    emptyTitle->setFont(big);
    emptyHint_ = new QLabel(QStringLiteral("Start one below."), empty_);
    for (QLabel* label : {emptyIcon, emptyTitle, emptyHint_}) {
        label->setAlignment(Qt::AlignCenter);
        emptyColumn->addWidget(label);
    }
    column->addWidget(empty_, 1);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setMaximumHeight(sessionsMaximumHeight);
    auto* rows = new QWidget(scroll_);
    rowsLayout_ = new QVBoxLayout(rows);
    rowsLayout_->setContentsMargins(12, 12, 12, 12);
    rowsLayout_->setSpacing(4);
    header_ = new PanelHeader(QStringLiteral("Timer"), std::nullopt, rows);
    rowsLayout_->addWidget(header_);
    rowsLayout_->addSpacing(4);
    rowsLayout_->addStretch();
    scroll_->setWidget(rows);
    column->addWidget(scroll_, 1);

    column->addWidget(divider(this));
    newTimer_ = new NewTimerSection(model_, this);
    column->addWidget(newTimer_);
    column->addWidget(divider(this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    footer->setSpacing(8);
    footer->addStretch();
    const auto end = PanelDecoration::addSettingsAndClose(
        footer, this, QStringLiteral("Open Settings (Ctrl+,)"),
        QStringLiteral("Close This Panel (Escape)"), hooks_.openSettings, hooks_.closePanel);
    settings_ = end.settings;
    close_ = end.close;
    column->addLayout(footer);

    connect(&model_, &TimerModel::sessionsChanged, this, &TimerListView::sessionsChanged);
    setShowUsageHints(hooks_.showUsageHints ? hooks_.showUsageHints() : true);
    sessionsChanged();
}

bool TimerListView::showsEmptyState() const
{
    return model_.sessions().isEmpty();
}

void TimerListView::setShowUsageHints(bool on)
{
    emptyHint_->setVisible(on);
    header_->setShowUsageHints(on);
}

void TimerListView::sessionsChanged()
{
    const QList<TimerSession>& sessions = model_.sessions();
    const double now = model_.now();
    // Rows follow the model's order, one per session; a row is kept while its session is.
    QList<TimerRow*> kept;
    for (int i = 0; i < sessions.size(); ++i) {
        TimerRow* row = i < rows_.size() && rows_[i]->id() == sessions[i].id() ? rows_[i] : nullptr;
        if (!row) {
            row = new TimerRow(model_, sessions[i], now, rowsLayout_->parentWidget());
        } else {
            row->show(sessions[i], now);
        }
        kept.append(row);
    }
    for (TimerRow* row : rows_) {
        if (!kept.contains(row))
            row->deleteLater();
    }
    rows_ = kept;
    // Header, the 4-point gap, the rows, then the stretch.
    for (int i = 0; i < rows_.size(); ++i) {
        rowsLayout_->removeWidget(rows_[i]);
        rowsLayout_->insertWidget(2 + i, rows_[i]);
    }
    empty_->setVisible(sessions.isEmpty());
    scroll_->setVisible(!sessions.isEmpty());
    updateTimeline();
}

void TimerListView::tick()
{
    const double now = model_.now();
    const QList<TimerSession>& sessions = model_.sessions();
    for (int i = 0; i < rows_.size() && i < sessions.size(); ++i)
        rows_[i]->show(sessions[i], now);
}

void TimerListView::updateTimeline()
{
    if (isVisible() && !model_.sessions().isEmpty()) {
        if (!timeline_.isActive())
            timeline_.start();
    } else {
        timeline_.stop();
    }
}

void TimerListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (hooks_.showUsageHints)
        setShowUsageHints(hooks_.showUsageHints());
    tick();
    updateTimeline();
}

void TimerListView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timeline_.stop();
}
