#include "WeatherCalendar/EventEditorView.h"

#include "Calendar/CalendarModel.h"
#include "CalendarKit/CalendarColor.h"
#include "ChronoKit/DateSkeleton.h"
#include "ChronoKit/HourCycle.h"
#include "Floating/Look/Color.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "WeatherCalendar/EventDraft.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The destructive red, drawn lighter on a dark button's face and deeper on a light one until
// its words read there (4.5:1): #D70015 stood at 2.1:1 on the dark face.
QColor destructiveInk(const QColor& face)
{
    const QColor red = Color::hex(0xD70015);
    const QColor toward = Color::contrast(Qt::white, face) > Color::contrast(Qt::black, face)
                              ? QColor(Qt::white)
                              : QColor(Qt::black);
    QColor ink = red;
    for (int step = 1; step <= 20 && Color::contrast(ink, face) < 4.5; ++step) {
        const float t = float(step) / 20;
        ink = QColor::fromRgbF(red.redF() + (toward.redF() - red.redF()) * t,
                               red.greenF() + (toward.greenF() - red.greenF()) * t,
                               red.blueF() + (toward.blueF() - red.blueF()) * t);
    }
    return ink;
}

// Sets the button's words in that red now and at every change of the look.
class DestructiveInk final : public QObject {
public:
    explicit DestructiveInk(QPushButton* button) : QObject(button), button_(button)
    {
        button->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == button_ && event->type() == QEvent::PaletteChange && !applying_)
            apply();
        return false;
    }

private:
    void apply()
    {
        applying_ = true;
        QPalette palette = button_->palette();
        const QColor ink = destructiveInk(palette.color(QPalette::Button));
        palette.setColor(QPalette::ButtonText, ink);
        palette.setColor(QPalette::WindowText, ink);
        button_->setPalette(palette);
        applying_ = false;
    }

    QPushButton* button_;
    bool applying_ = false;
};

void keepDestructiveInk(QPushButton* button)
{
    new DestructiveInk(button);
}

const QList<EventEditorView::AlertChoice>& fixedAlerts()
{
    static const QList<EventEditorView::AlertChoice> choices{
        {QStringLiteral("None"), std::nullopt},    {QStringLiteral("At time of event"), 0},
        {QStringLiteral("5 minutes before"), 5},   {QStringLiteral("10 minutes before"), 10},
        {QStringLiteral("15 minutes before"), 15}, {QStringLiteral("30 minutes before"), 30},
        {QStringLiteral("1 hour before"), 60},     {QStringLiteral("2 hours before"), 120},
        {QStringLiteral("1 day before"), 1440},    {QStringLiteral("2 days before"), 2880},
    };
    return choices;
}

QIcon dot(const std::optional<QString>& hex)
{
    const auto rgb = CalendarKit::CalendarColor::color(hex);
    const QColor color =
        rgb ? QColor(rgb->red, rgb->green, rgb->blue) : ThemeStore::shared().theme().accent();
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, 8, 8));
    return QIcon(pixmap);
}

QLabel* caption(const QString& text, QWidget* parent)
{
    QLabel* label = LookHelpers::caption(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    return label;
}

// The draft's wall clock as the date editor shows it: the fields of the zone's reading, in a
// zone-free form the editor does not convert.
QDateTime wallClock(const QDateTime& instant, const QTimeZone& zone)
{
    const QDateTime local = instant.toTimeZone(zone);
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

} // namespace

QList<EventEditorView::AlertChoice> EventEditorView::alertChoices(const EventDraft& draft)
{
    QList<AlertChoice> choices = fixedAlerts();
    if (const auto& editing = draft.editing(); editing && editing->originalAlert) {
        const int minutes = *editing->originalAlert;
        const bool listed = std::any_of(choices.begin(), choices.end(),
                                        [&](const auto& c) { return c.minutes == minutes; });
        if (!listed)
            choices.append({QString::number(minutes) + QStringLiteral(" minutes before"), minutes});
    }
    return choices;
}

QString EventEditorView::zoneText(const EventDraft& draft)
{
    const QTimeZone& zone = draft.timeZone();
    return QStringLiteral("Times in ") +
           WeatherCalendarState::placeName(QString::fromUtf8(zone.id())) + QStringLiteral(" (") +
           WeatherCalendarState::gmtText(zone, WeatherCalendarState::now()) + QStringLiteral(")");
}

QString EventEditorView::headerText(const EventDraft& draft)
{
    if (!draft.editing())
        return QStringLiteral("New Event");
    return draft.isReadOnly() ? QStringLiteral("Event") : QStringLiteral("Edit Event");
}

EventEditorView::EventEditorView(EventDraft& draft, CalendarModel& model, QWidget* parent)
    : QWidget(parent), draft_(&draft), model_(&model)
{
    setObjectName(QStringLiteral("eventEditor"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    auto* surface = new QWidget(this);
    surface->setFixedWidth(340);
    outer->addWidget(surface);
    floatingSurface(surface, 20, 0.85);
    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    addHeader(column, surface);
    form_ = makeForm(surface, model);
    column->addWidget(form_);
    error_ = caption(QString(), surface);
    column->addWidget(error_);
    endMessage_ = caption(QStringLiteral("The end must be after the start."), surface);
    column->addWidget(endMessage_);
    buttons_ = makeButtons(surface);
    column->addWidget(buttons_);
    confirmation_ = makeConfirmation(surface);
    column->addWidget(confirmation_);

    connectForm();
    connectButtons();
    connect(&draft, &EventDraft::changed, this, &EventEditorView::refresh);

    // Fixed for the life of the form.
    title_->setText(draft.title());
    location_->setText(draft.location());
    notes_->setPlainText(draft.notes());
    refresh();
}

void EventEditorView::addHeader(QVBoxLayout* column, QWidget* surface)
{
    auto* headerRow = new QHBoxLayout;
    header_ = new QLabel(surface);
    QFont headline = header_->font();
    headline.setBold(true);
    header_->setFont(headline);
    headerRow->addWidget(header_);
    headerRow->addStretch(1);
    headerRow->addWidget(caption(zoneText(*draft_), surface));
    column->addLayout(headerRow);

    readOnlyNotice_ = caption(
        QStringLiteral("This calendar is read-only \u2014 the event can't be changed here."),
        surface);
    column->addWidget(readOnlyNotice_);
}

QWidget* EventEditorView::makeForm(QWidget* surface, CalendarModel& model)
{
    auto* form = new QWidget(surface);
    auto* formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(10);
    title_ = new QLineEdit(form);
    title_->setPlaceholderText(QStringLiteral("Title"));
    title_->setAccessibleName(QStringLiteral("Title"));
    floatingTestFrame(title_, QStringLiteral("wc.editor.title"));
    formColumn->addWidget(title_);
    allDay_ = new QCheckBox(QStringLiteral("All-day"), form);
    formColumn->addWidget(allDay_);
    formColumn->addLayout(makeRows(form, model));
    location_ = new QLineEdit(form);
    location_->setPlaceholderText(QStringLiteral("Location"));
    formColumn->addWidget(location_);
    notes_ = new QPlainTextEdit(form);
    notes_->setPlaceholderText(QStringLiteral("Notes"));
    notes_->setTabChangesFocus(true);
    const int line = notes_->fontMetrics().lineSpacing();
    notes_->setMinimumHeight(2 * line + 12);
    notes_->setMaximumHeight(4 * line + 12);
    formColumn->addWidget(notes_);

    auto* applyRow = new QHBoxLayout;
    applyLabel_ = new QLabel(QStringLiteral("Apply to"), form);
    applyTo_ = new QComboBox(form);
    applyTo_->addItem(QStringLiteral("This event only"), false);
    applyTo_->addItem(QStringLiteral("This and future events"), true);
    applyTo_->setToolTip(QStringLiteral(
        "A repeating event: change just this occurrence, or it and the rest of the series"));
    applyRow->addWidget(applyLabel_);
    applyRow->addWidget(applyTo_, 1);
    formColumn->addLayout(applyRow);
    return form;
}

QGridLayout* EventEditorView::makeRows(QWidget* form, CalendarModel& model)
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    start_ = new QDateTimeEdit(form);
    end_ = new QDateTimeEdit(form);
    for (auto* edit : {start_, end_}) {
        edit->setTimeSpec(Qt::UTC);
        edit->setCalendarPopup(true);
    }
    floatingTestFrame(start_, QStringLiteral("wc.editor.start"));
    floatingTestFrame(end_, QStringLiteral("wc.editor.end"));
    grid->addWidget(
        LookHelpers::secondaryLabel(QStringLiteral("Starts"), form, LookHelpers::Lines::one), 0, 0);
    grid->addWidget(start_, 0, 1);
    grid->addWidget(
        LookHelpers::secondaryLabel(QStringLiteral("Ends"), form, LookHelpers::Lines::one), 1, 0);
    grid->addWidget(end_, 1, 1);
    calendarLabel_ =
        LookHelpers::secondaryLabel(QStringLiteral("Calendar"), form, LookHelpers::Lines::one);
    calendar_ = new QComboBox(form);
    for (const auto& source : model.writableCalendarSources())
        calendar_->addItem(dot(source.colorHex), source.name, source.id);
    grid->addWidget(calendarLabel_, 2, 0);
    grid->addWidget(calendar_, 2, 1);
    alert_ = new QComboBox(form);
    for (const auto& choice : alertChoices(*draft_))
        alert_->addItem(choice.label, choice.minutes ? QVariant(*choice.minutes) : QVariant());
    grid->addWidget(
        LookHelpers::secondaryLabel(QStringLiteral("Alert"), form, LookHelpers::Lines::one), 3, 0);
    grid->addWidget(alert_, 3, 1);
    grid->setColumnStretch(1, 1);
    return grid;
}

QWidget* EventEditorView::makeButtons(QWidget* surface)
{
    auto* buttons = new QWidget(surface);
    auto* buttonColumn = new QVBoxLayout(buttons);
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    buttonColumn->setSpacing(8);
    auto* buttonRow = new QHBoxLayout;
    openInCalendar_ = new QPushButton(QStringLiteral("Open in Calendar"), buttons);
    openInCalendar_->setFlat(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), buttons);
    save_ = new QPushButton(QStringLiteral("Save"), buttons);
    save_->setDefault(true);
    floatingTestFrame(save_, QStringLiteral("wc.editor.save"));
    buttonRow->addWidget(openInCalendar_);
    buttonRow->addStretch(1);
    buttonRow->addWidget(cancel_);
    buttonRow->addWidget(save_);
    buttonColumn->addLayout(buttonRow);
    deleteEvent_ = new QPushButton(QStringLiteral("Delete Event"), buttons);
    deleteEvent_->setToolTip(QStringLiteral("Delete this event (asks first)"));
    keepDestructiveInk(deleteEvent_);
    floatingTestFrame(deleteEvent_, QStringLiteral("wc.editor.delete"));
    buttonColumn->addWidget(deleteEvent_, 0, Qt::AlignLeft);
    return buttons;
}

QWidget* EventEditorView::makeConfirmation(QWidget* surface)
{
    auto* confirmation = new QWidget(surface);
    confirmation->setObjectName(QStringLiteral("deleteConfirmation"));
    confirmation->setStyleSheet(QStringLiteral(
        "#deleteConfirmation { background: rgba(255, 0, 0, 20); border-radius: 10px; }"));
    confirmation->setAttribute(Qt::WA_StyledBackground);
    auto* confirmColumn = new QVBoxLayout(confirmation);
    confirmColumn->setContentsMargins(10, 10, 10, 10);
    confirmColumn->setSpacing(8);
    confirmText_ = LookHelpers::plainLabel(QString(), confirmation);
    QFont bold = confirmText_->font();
    bold.setBold(true);
    confirmText_->setFont(bold);
    confirmColumn->addWidget(confirmText_);
    auto* confirmRow = new QHBoxLayout;
    confirmRow->addStretch(1);
    confirmCancel_ = new QPushButton(QStringLiteral("Cancel"), confirmation);
    deleteOne_ = new QPushButton(QStringLiteral("Delete This Event Only"), confirmation);
    deleteAll_ = new QPushButton(QStringLiteral("Delete All Events"), confirmation);
    deleteSingle_ = new QPushButton(QStringLiteral("Delete"), confirmation);
    floatingTestFrame(deleteOne_, QStringLiteral("wc.editor.deleteOne"));
    for (auto* button : {confirmCancel_, deleteOne_, deleteAll_, deleteSingle_})
        confirmRow->addWidget(button);
    confirmColumn->addLayout(confirmRow);
    return confirmation;
}

void EventEditorView::connectForm()
{
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (draft_)
            draft_->setTitle(text);
    });
    connect(title_, &QLineEdit::returnPressed, this, [this] {
        if (draft_ && draft_->canSave() && onSave)
            onSave();
    });
    connect(allDay_, &QCheckBox::toggled, this, [this](bool on) {
        if (draft_ && !refreshing_)
            draft_->setAllDay(on);
    });
    connect(start_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (draft_ && !refreshing_)
            readDates();
    });
    connect(end_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (draft_ && !refreshing_)
            readDates();
    });
    connect(calendar_, &QComboBox::activated, this, [this](int index) {
        if (draft_)
            draft_->setCalendarID(calendar_->itemData(index).toString());
    });
    connect(alert_, &QComboBox::activated, this, [this](int index) {
        if (!draft_)
            return;
        const QVariant minutes = alert_->itemData(index);
        draft_->setAlert(minutes.isValid() ? std::optional<int>(minutes.toInt()) : std::nullopt);
    });
    connect(location_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (draft_)
            draft_->setLocation(text);
    });
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
        if (draft_ && !refreshing_)
            draft_->setNotes(notes_->toPlainText());
    });
    connect(applyTo_, &QComboBox::activated, this, [this](int index) {
        if (draft_)
            draft_->setFutureEvents(applyTo_->itemData(index).toBool());
    });
}

void EventEditorView::connectButtons()
{
    connect(openInCalendar_, &QPushButton::clicked, this, [this] {
        if (draft_ && draft_->editing())
            WeatherCalendarState::open(draft_->editing()->event);
        if (onCancel)
            onCancel();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (onCancel)
            onCancel();
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        if (onSave)
            onSave();
    });
    connect(deleteEvent_, &QPushButton::clicked, this, [this] {
        if (draft_)
            draft_->setConfirmingDelete(true);
    });
    connect(confirmCancel_, &QPushButton::clicked, this, [this] {
        if (draft_)
            draft_->setConfirmingDelete(false);
    });
    connect(deleteOne_, &QPushButton::clicked, this, [this] {
        if (onDelete)
            onDelete(false);
    });
    connect(deleteSingle_, &QPushButton::clicked, this, [this] {
        if (onDelete)
            onDelete(false);
    });
    connect(deleteAll_, &QPushButton::clicked, this, [this] {
        if (onDelete)
            onDelete(true);
    });
}

void EventEditorView::readDates()
{
    const QTimeZone& zone = draft_->timeZone();
    auto read = [&](QDateTimeEdit* edit) {
        const QDateTime shown = edit->dateTime();
        return PanelCalendar::fromWallClock(shown.date(),
                                            draft_->isAllDay() ? QTime(0, 0) : shown.time(), zone);
    };
    const QDateTime start = read(start_);
    const QDateTime end = read(end_);
    if (start != draft_->start())
        draft_->setStart(start);
    else if (end != draft_->end())
        draft_->setEnd(end);
}

void EventEditorView::refresh()
{
    if (!draft_)
        return;
    refreshing_ = true;
    const EventDraft& d = *draft_;
    const bool readOnly = d.isReadOnly();
    const bool recurring = d.isRecurring();
    header_->setText(headerText(d));
    readOnlyNotice_->setVisible(readOnly);
    form_->setEnabled(!readOnly);
    if (title_->text() != d.title())
        title_->setText(d.title());
    allDay_->setChecked(d.isAllDay());
    // The date in the locale's own order and words ("29 Dec 2026", "29. Dez. 2026").
    QString dateFormat = ChronoKit::qtFormat(ChronoKit::Skeleton::mediumDate);
    if (dateFormat.isEmpty())
        dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    const QString format = d.isAllDay()
                               ? dateFormat
                               : dateFormat + QStringLiteral("  ") + ChronoKit::hourMinuteFormat();
    for (auto* edit : {start_, end_}) {
        if (edit->displayFormat() != format)
            edit->setDisplayFormat(format);
    }
    // Only a value that differs is written back, so a field being typed in keeps its place.
    for (auto [edit, instant] : {std::pair{start_, d.start()}, std::pair{end_, d.end()}}) {
        const QDateTime shown = wallClock(instant, d.timeZone());
        if (edit->dateTime() != shown)
            edit->setDateTime(shown);
    }
    const bool hasCalendars = calendar_->count() > 0;
    calendarLabel_->setVisible(hasCalendars);
    calendar_->setVisible(hasCalendars);
    calendar_->setCurrentIndex(d.calendarID() ? calendar_->findData(*d.calendarID()) : -1);
    int alertIndex = 0;
    for (int i = 0; i < alert_->count(); ++i) {
        const QVariant m = alert_->itemData(i);
        const std::optional<int> minutes =
            m.isValid() ? std::optional<int>(m.toInt()) : std::nullopt;
        if (minutes == d.alert()) {
            alertIndex = i;
            break;
        }
    }
    alert_->setCurrentIndex(alertIndex);
    applyLabel_->setVisible(recurring);
    applyTo_->setVisible(recurring);
    applyTo_->setCurrentIndex(d.futureEvents() ? 1 : 0);
    // The draft's own error first; else what waits for room from earlier edits.
    const std::optional<QString> waiting = model_ ? model_->waitingNotice() : std::nullopt;
    const std::optional<QString> said = d.error() ? d.error() : waiting;
    error_->setVisible(said.has_value());
    error_->setText(said ? QStringLiteral("\u26a0 ") + *said : QString());
    endMessage_->setVisible(!d.isAllDay() && !(d.end() > d.start()));

    const bool confirming = d.confirmingDelete();
    buttons_->setVisible(!confirming);
    confirmation_->setVisible(confirming);
    openInCalendar_->setVisible(d.editing().has_value());
    cancel_->setText(readOnly ? QStringLiteral("Close") : QStringLiteral("Cancel"));
    save_->setVisible(!readOnly);
    save_->setEnabled(d.canSave());
    deleteEvent_->setVisible(d.canDelete());
    if (d.editing()) {
        confirmText_->setText(recurring ? QStringLiteral("Delete this repeating event?")
                                        : QStringLiteral("Delete \u201c") +
                                              d.editing()->event.title + QStringLiteral("\u201d?"));
    }
    deleteOne_->setVisible(recurring);
    deleteAll_->setVisible(recurring);
    deleteSingle_->setVisible(!recurring);
    refreshing_ = false;
    adjustSize();
}

void EventEditorView::focusTitle()
{
    if (draft_ && !draft_->isReadOnly())
        title_->setFocus(Qt::OtherFocusReason);
}

void EventEditorView::keyPressEvent(QKeyEvent* event)
{
    if (!draft_) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape in the confirmation only ends it.
        if (draft_->confirmingDelete())
            draft_->setConfirmingDelete(false);
        else if (onCancel)
            onCancel();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (draft_->confirmingDelete()) {
            if (!draft_->isRecurring() && onDelete)
                onDelete(false);
        } else if (draft_->canSave() && onSave) {
            onSave();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}
