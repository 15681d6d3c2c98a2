#include "Calendar/CalendarListView.h"

#include "AppSupport/AppStoreOverride.h"
#include "Calendar/CalendarModel.h"
#include "Calendar/DayTicker.h"
#include "Calendar/EventViews.h"
#include "Calendar/QuickAddField.h"
#include "CalendarKit/UpcomingGrouping.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Symbols.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using CalendarKit::CalendarEvent;

namespace {

QFrame* divider()
{
    QFrame* line = LookHelpers::divider(nullptr, QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

} // namespace

DayAgenda::DayAgenda(CalendarModel& model, const QTimeZone& zone, QWidget* parent)
    : QScrollArea(parent), model_(model), zone_(zone)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setMaximumHeight(220);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    moreRows_.setSingleShot(true);
    moreRows_.setInterval(0);
    connect(&moreRows_, &QTimer::timeout, this, [this] { addRows(rowsPerTurn); });
    connect(&model_, &CalendarModel::changed, this, &DayAgenda::reload);
}

QList<CalendarEvent> DayAgenda::eventsOfDay(CalendarModel& model, const QDateTime& date,
                                            const QTimeZone& zone)
{
    if (model.windowHoldsDay(date, zone))
        return model.upcomingOnDay(date, zone);
    // Beyond the upcoming window the day is fetched; still only what starts on it.
    return CalendarKit::UpcomingGrouping::events(date, model.events(date, zone), zone);
}

void DayAgenda::setSelectedDate(const QDateTime& date)
{
    selected_ = date;
    reload();
}

void DayAgenda::reload()
{
    const auto events = eventsOfDay(model_, selected_, zone_);
    if (events == listed_ && widget())
        return;
    listed_ = events;
    moreRows_.stop();
    // The rows of a crowded day take a few milliseconds to go: in a turn of their own, not in
    // the one that builds the new ones.
    if (QWidget* old = takeWidget())
        old->deleteLater();
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    rows_ = stack;
    if (listed_.isEmpty()) {
        stack->setContentsMargins(16, 16, 16, 16);
        auto* icon = new QLabel;
        icon->setPixmap(Platform::symbolPixmap(QStringLiteral("calendar"), QSize(28, 28),
                                               palette().placeholderText().color()));
        stack->addWidget(icon, 0, Qt::AlignHCenter);
        auto* title = new QLabel(QStringLiteral("No Events"));
        title->setObjectName(QStringLiteral("calendar.agenda.empty"));
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        stack->addWidget(title, 0, Qt::AlignHCenter);
        auto* date = new QLabel(
            QLocale().toString(selected_.toTimeZone(zone_).date(), QLocale::ShortFormat));
        date->setObjectName(QStringLiteral("calendar.agenda.emptyDate"));
        date->setForegroundRole(QPalette::PlaceholderText);
        stack->addWidget(date, 0, Qt::AlignHCenter);
    } else {
        stack->setContentsMargins(12, 12, 12, 12);
        stack->setSpacing(4);
    }
    stack->addStretch();
    built_ = 0;
    addRows(firstRows);
    setWidget(body);
    writeDiagnostics();
}

void DayAgenda::addRows(qsizetype count)
{
    const qsizetype end = std::min({listed_.size(), built_ + count, maximumRows});
    for (; built_ < end; ++built_) {
        const CalendarEvent& event = listed_[built_];
        auto* button = new QPushButton;
        button->setObjectName(QStringLiteral("calendar.agenda.row"));
        button->setFlat(true);
        button->setToolTip(QStringLiteral("Show Event Details"));
        auto* inner = new QVBoxLayout(button);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(new EventRow(event, zone_));
        button->setMinimumHeight(24);
        connect(button, &QPushButton::clicked, this, [this, event] { emit opened(event); });
        // Above the closing stretch.
        rows_->insertWidget(rows_->count() - 1, button);
    }
    if (built_ >= listed_.size())
        return;
    if (built_ < maximumRows) {
        moreRows_.start();
        return;
    }
    auto* rest = new QLabel(QStringLiteral("%1 more events on this day are not listed.")
                                .arg(QLocale().toString(listed_.size() - built_)));
    rest->setObjectName(QStringLiteral("calendar.agenda.more"));
    rest->setForegroundRole(QPalette::PlaceholderText);
    rest->setWordWrap(true);
    rows_->insertWidget(rows_->count() - 1, rest);
}

void DayAgenda::writeDiagnostics() const
{
    auto& process = Platform::process();
    if (!process.rawEnvironmentValue(QStringLiteral("FLOATING_DIAG")) ||
        !AppStoreOverride::isOverridden())
        return;
    // The rows the agenda lists, and how many more the day has past them: the times of a
    // crowded day's thousands would take longer to write than the panel to open.
    QStringList times;
    for (const CalendarEvent& event : listed_.mid(0, maximumRows))
        times << (event.isAllDay
                      ? QStringLiteral("allday")
                      : event.start.toTimeZone(zone_).time().toString(QStringLiteral("HH:mm")));
    if (listed_.size() > maximumRows)
        times << QStringLiteral("more:%1").arg(listed_.size() - maximumRows);
    process.writeStandardError("FLOATDIAG calendar.agenda " +
                               selected_.toTimeZone(zone_).date().toString(Qt::ISODate).toUtf8() +
                               ' ' + times.join(QLatin1Char('|')).toUtf8() + '\n');
}

CalendarListView::CalendarListView(CalendarModel& model, const QTimeZone& zone, QWidget* parent)
    : QWidget(parent), model_(model), zone_(zone), selectedDate_(Platform::clock().now()),
      main_(new QStackedWidget), prompt_(new PermissionPrompt), list_(new QWidget),
      detailHolder_(new QWidget), detailLayout_(new QVBoxLayout(detailHolder_)),
      month_(new QCalendarWidget), ticker_(new DayTicker(zone)),
      quickAdd_(new QuickAddField(model)), error_(LookHelpers::plainLabel(QString(), nullptr)),
      readNotice_(LookHelpers::plainLabel(QString(), nullptr)), agenda_(new DayAgenda(model, zone))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(main_, 1);

    // The prompt sits in the middle of the panel's height.
    auto* promptPage = new QWidget;
    auto* promptLayout = new QVBoxLayout(promptPage);
    promptLayout->setContentsMargins(0, 0, 0, 0);
    promptLayout->addStretch();
    promptLayout->addWidget(prompt_);
    promptLayout->addStretch();
    main_->addWidget(promptPage);

    auto* rows = new QVBoxLayout(list_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addStretch();
    auto* modes = new QHBoxLayout;
    modes->setContentsMargins(12, 8, 12, 0);
    modes->setSpacing(0);
    auto* group = new QButtonGroup(this);
    const auto modeButton = [&](const QString& label, CalendarViewMode mode) {
        auto* button = new QPushButton(label);
        button->setCheckable(true);
        button->setObjectName(QStringLiteral("calendar.mode.") + label.toLower());
        group->addButton(button);
        modes->addWidget(button, 1);
        connect(button, &QPushButton::clicked, this, [this, mode] { setViewMode(mode); });
        return button;
    };
    monthButton_ = modeButton(QStringLiteral("Month"), CalendarViewMode::month);
    dayButton_ = modeButton(QStringLiteral("Day"), CalendarViewMode::day);
    rows->addLayout(modes);

    auto* pickers = new QVBoxLayout;
    pickers->setContentsMargins(8, 8, 8, 8);
    month_->setObjectName(QStringLiteral("calendar.month"));
    month_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    month_->setGridVisible(false);
    connect(month_, &QCalendarWidget::clicked, this,
            [this](const QDate& date) { setSelectedDate(date.startOfDay(zone_)); });
    pickers->addWidget(month_);
    ticker_->setObjectName(QStringLiteral("calendar.ticker"));
    connect(ticker_, &DayTicker::dateSelected, this, &CalendarListView::setSelectedDate);
    pickers->addWidget(ticker_);
    rows->addLayout(pickers);
    rows->addWidget(divider());
    rows->addWidget(quickAdd_);
    error_->setObjectName(QStringLiteral("calendar.quickAdd.error"));
    error_->setForegroundRole(QPalette::PlaceholderText);
    error_->setContentsMargins(12, 0, 12, 8);
    rows->addWidget(error_);
    rows->addWidget(divider());
    connect(agenda_, &DayAgenda::opened, this, &CalendarListView::openDetail);
    rows->addWidget(agenda_);
    // A file the store could not use is said here, under the events it left out.
    readNotice_->setObjectName(QStringLiteral("calendar.readNotice"));
    readNotice_->setForegroundRole(QPalette::PlaceholderText);
    readNotice_->setWordWrap(true);
    readNotice_->setContentsMargins(12, 4, 12, 8);
    readNotice_->setVisible(false);
    rows->addWidget(readNotice_);
    rows->addStretch();
    main_->addWidget(list_);

    detailLayout_->setContentsMargins(0, 0, 0, 0);
    main_->addWidget(detailHolder_);

    outer->addWidget(divider());
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    footer->setSpacing(8);
    footer->addStretch();
    const auto end = PanelDecoration::addSettingsAndClose(
        footer, this, QStringLiteral("Open Settings (Ctrl+Comma)"),
        QStringLiteral("Close This Panel (Escape)"), [this] { emit settingsRequested(); },
        [this] { emit closeRequested(); });
    settings_ = end.settings;
    close_ = end.close;
    settings_->setObjectName(QStringLiteral("calendar.footer.settings"));
    close_->setObjectName(QStringLiteral("calendar.footer.close"));
    outer->addLayout(footer);

    connect(&model_, &CalendarModel::changed, this, &CalendarListView::sync);
    setViewMode(CalendarViewMode::month);
    setSelectedDate(selectedDate_);
    sync();
}

void CalendarListView::setViewMode(CalendarViewMode mode)
{
    mode_ = mode;
    monthButton_->setChecked(mode == CalendarViewMode::month);
    dayButton_->setChecked(mode == CalendarViewMode::day);
    month_->setVisible(mode == CalendarViewMode::month);
    ticker_->setVisible(mode == CalendarViewMode::day);
}

void CalendarListView::setSelectedDate(const QDateTime& date)
{
    selectedDate_ = date;
    month_->setSelectedDate(date.toTimeZone(zone_).date());
    ticker_->setSelectedDate(date);
    agenda_->setSelectedDate(date);
}

void CalendarListView::openDetail(const CalendarEvent& event)
{
    openEvent_ = event;
    delete detail_;
    detail_ = new MacEventDetail(event, zone_);
    connect(detail_, &MacEventDetail::backRequested, this, &CalendarListView::closeDetail);
    detailLayout_->addWidget(detail_);
    sync();
}

void CalendarListView::closeDetail()
{
    openEvent_.reset();
    if (detail_) {
        detail_->deleteLater();
        detail_ = nullptr;
    }
    sync();
}

QString CalendarListView::mainArea() const
{
    if (!model_.accessGranted())
        return QStringLiteral("prompt");
    return openEvent_ ? QStringLiteral("detail") : QStringLiteral("list");
}

bool CalendarListView::handleKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && mainArea() == QStringLiteral("detail")) {
        closeDetail();
        return true;
    }
    return false;
}

void CalendarListView::sync()
{
    const QString area = mainArea();
    main_->setCurrentIndex(area == QStringLiteral("prompt") ? 0
                           : area == QStringLiteral("list") ? 1
                                                            : 2);
    const auto& error = model_.quickAddError();
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    QStringList notices = model_.readNotices();
    if (const auto waiting = model_.waitingNotice())
        notices.prepend(*waiting);
    // The panel has room for a few lines under the agenda, and a label of forty wrapped ones
    // (a folder of forty hostile files) held its opening for longer than a frame to lay out:
    // past a few, the rest are counted in one line.
    if (notices.size() > shownNotices + 1) {
        const qsizetype rest = notices.size() - shownNotices;
        notices.resize(shownNotices);
        notices << QStringLiteral("%1 more notices about the calendar files are not shown.")
                       .arg(QLocale().toString(rest));
    }
    const QString notice = notices.join(QLatin1Char('\n'));
    if (notice != readNotice_->text()) {
        readNotice_->setText(notice);
        readNotice_->setVisible(!notice.isEmpty());
        auto& process = Platform::process();
        if (process.rawEnvironmentValue(QStringLiteral("FLOATING_DIAG")) &&
            AppStoreOverride::isOverridden())
            process.writeStandardError(
                "FLOATDIAG calendar.readNotice " +
                QString(notice).replace(QLatin1Char('\n'), QLatin1Char('|')).toUtf8() + '\n');
    }
}

void CalendarListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    model_.requestAccessIfNeeded();
}
