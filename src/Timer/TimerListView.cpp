#include "Timer/TimerListView.h"

#include "Floating/Look/FloatingEnvironment.h"
#include "Floating/Look/FloatingSurface.h"
#include "Floating/Look/PanelDecoration.h"
#include "Floating/Pieces/PanelHeader.h"
#include "Platform/Symbols.h"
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

QIcon symbol(const QString& name, const QWidget* widget)
{
    return QIcon(Platform::symbolPixmap(
        name, QSize(16, 16),
        FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(widget)), 2.0));
}

QToolButton* iconButton(const QString& title, const QString& systemImage, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setText(title);
    button->setAccessibleName(title);
    button->setIcon(symbol(systemImage, parent));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    return line;
}

// One field of the custom duration: an optional sign, digits, an optional fraction and an
// optional exponent, nothing around them; anything else reads as 0. An exponent past the
// range of a double gives infinity, which the total then refuses.
double fieldSeconds(const QString& text)
{
    static const QRegularExpression grammar(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!grammar.match(text).hasMatch())
        return 0;
    QByteArray bytes = text.toLatin1();
    const bool negative = bytes.startsWith('-');
    if (bytes.startsWith('+') || negative)
        bytes.remove(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(),
                                              value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        const qsizetype e = bytes.indexOf('e') >= 0 ? bytes.indexOf('e') : bytes.indexOf('E');
        value = e >= 0 && bytes.size() > e + 1 && bytes.at(e + 1) == '-' ? 0.0 : INFINITY;
    } else if (error != std::errc() || end != bytes.constData() + bytes.size()) {
        return 0;
    }
    return negative ? -value : value;
}

} // namespace

// TimerRow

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
    pauseResume_ = iconButton(QStringLiteral("Pause"), QStringLiteral("pause.fill"), this);
    stop_ = iconButton(QStringLiteral("Stop"), QStringLiteral("xmark.circle"), this);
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
        pauseResume_->setIcon(
            symbol(paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill"), this));
    }
}

QString TimerRow::timeText() const
{
    return time_->text();
}

// NewTimerSection

NewTimerSection::NewTimerSection(TimerModel& model, QWidget* parent)
    : QWidget(parent), model_(model)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("New Timer"), this);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    column->addWidget(title);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    int index = 0;
    for (const TimerKit::TimerPreset preset : TimerKit::TimerPresets::all()) {
        auto* button = new QPushButton(TimerKit::TimerPresets::title(preset), this);
        connect(button, &QPushButton::clicked, this, [this, preset] {
            model_.startCountdown(TimerKit::TimerPresets::title(preset),
                                  TimerKit::TimerPresets::duration(preset), std::nullopt);
        });
        grid->addWidget(button, index / 2, index % 2);
        presets_.append(button);
        ++index;
    }
    column->addLayout(grid);

    auto* custom = new QHBoxLayout;
    custom->setSpacing(8);
    name_ = new QLineEdit(this);
    name_->setPlaceholderText(QStringLiteral("Name (optional)"));
    custom->addWidget(name_, 1);
    auto* clock = new QHBoxLayout;
    clock->setSpacing(2);
    const auto field = [this](const QString& placeholder) {
        auto* edit = new QLineEdit(this);
        edit->setPlaceholderText(placeholder);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(22);
        connect(edit, &QLineEdit::textChanged, this, &NewTimerSection::refresh);
        return edit;
    };
    const auto colon = [this] { return new QLabel(QStringLiteral(":"), this); };
    hours_ = field(QStringLiteral("h"));
    minutes_ = field(QStringLiteral("m"));
    seconds_ = field(QStringLiteral("s"));
    clock->addWidget(hours_);
    clock->addWidget(colon());
    clock->addWidget(minutes_);
    clock->addWidget(colon());
    clock->addWidget(seconds_);
    custom->addLayout(clock);
    start_ = iconButton(QStringLiteral("Start"), QStringLiteral("play.fill"), this);
    connect(start_, &QToolButton::clicked, this, &NewTimerSection::startCustom);
    custom->addWidget(start_);
    column->addLayout(custom);

    stopwatch_ = new QPushButton(symbol(QStringLiteral("stopwatch"), this),
                                 QStringLiteral("Start Stopwatch"), this);
    connect(stopwatch_, &QPushButton::clicked, this,
            [this] { model_.startStopwatch(QStringLiteral("Stopwatch")); });
    column->addWidget(stopwatch_, 0, Qt::AlignLeft);
    refresh();
}

std::optional<double> NewTimerSection::customDuration(const QString& hours, const QString& minutes,
                                                      const QString& seconds)
{
    const double total =
        fieldSeconds(hours) * 3600 + fieldSeconds(minutes) * 60 + fieldSeconds(seconds);
    if (!std::isfinite(total) || total <= 0)
        return std::nullopt;
    return total;
}

std::optional<double> NewTimerSection::customDuration() const
{
    return customDuration(hours_->text(), minutes_->text(), seconds_->text());
}

void NewTimerSection::startCustom()
{
    const auto duration = customDuration();
    if (!duration)
        return;
    const QString name =
        name_->text().isEmpty() ? TimerKit::TimerPresets::durationTitle(*duration) : name_->text();
    model_.startCountdown(name, *duration, std::nullopt);
    for (QLineEdit* edit : {name_, hours_, minutes_, seconds_})
        edit->clear();
}

void NewTimerSection::refresh()
{
    start_->setEnabled(customDuration().has_value());
}

// TimerListView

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
