#include "Calendar/QuickAddField.h"

#include "Calendar/CalendarModel.h"
#include "CalendarKit/CalendarColor.h"
#include "CalendarKit/QuickAddAlertFields.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Platform/Symbols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace Fields = CalendarKit::QuickAddAlertFields;

namespace {

QIcon colorDot(const std::optional<QString>& hex, int size)
{
    const auto rgb = CalendarKit::CalendarColor::color(hex);
    const QColor color =
        rgb ? QColor(rgb->red, rgb->green, rgb->blue) : ThemeStore::shared().theme().accent();
    QPixmap pixmap(size * 2, size * 2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(size / 2.0, size / 2.0, size, size));
    return QIcon(pixmap);
}

} // namespace

QuickAddField::QuickAddField(CalendarModel& model, QWidget* parent)
    : QWidget(parent), model_(model), text_(new QLineEdit), add_(new QToolButton),
      calendars_(new QComboBox), alert_(new QCheckBox(QStringLiteral("Add Alert"))),
      hours_(new QLineEdit), hoursUnit_(new QLabel(QStringLiteral("h"))), minutes_(new QLineEdit),
      minutesUnit_(new QLabel(QStringLiteral("m before")))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(4);

    auto* entry = new QHBoxLayout;
    entry->setSpacing(4);
    text_->setObjectName(QStringLiteral("calendar.quickAdd"));
    floatingTestFrame(text_, QStringLiteral("calendar.quickAdd"));
    text_->setPlaceholderText(QStringLiteral("Add an event…"));
    text_->setFrame(false);
    text_->setToolTip(
        QStringLiteral("Plain English works too, e.g. “Lunch every Tuesday at noon”"));
    connect(text_, &QLineEdit::returnPressed, this, &QuickAddField::submit);
    connect(text_, &QLineEdit::textChanged, this, &QuickAddField::sync);
    entry->addWidget(text_, 1);
    add_->setObjectName(QStringLiteral("calendar.quickAdd.add"));
    add_->setAutoRaise(true);
    add_->setAccessibleName(QStringLiteral("Add Event"));
    add_->setToolTip(QStringLiteral("Add Event (Return)"));
    connect(add_, &QToolButton::clicked, this, &QuickAddField::submit);
    entry->addWidget(add_);
    stack->addLayout(entry);

    calendars_->setObjectName(QStringLiteral("calendar.quickAdd.calendar"));
    calendars_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(calendars_, &QComboBox::activated, this, [this](int index) {
        const QString id = calendars_->itemData(index).toString();
        model_.setQuickAddCalendarID(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
    });
    stack->addWidget(calendars_, 0, Qt::AlignLeft);

    auto* alertRow = new QHBoxLayout;
    alertRow->setSpacing(4);
    connect(alert_, &QCheckBox::clicked, this,
            [this](bool checked) { model_.setQuickAddAlertEnabled(checked); });
    alertRow->addWidget(alert_);
    for (QLineEdit* field : {hours_, minutes_}) {
        field->setPlaceholderText(QStringLiteral("0"));
        field->setFixedWidth(24 + 12);
    }
    hours_->setObjectName(QStringLiteral("calendar.quickAdd.hours"));
    minutes_->setObjectName(QStringLiteral("calendar.quickAdd.minutes"));
    connect(hours_, &QLineEdit::textEdited, this, [this](const QString& t) {
        model_.setQuickAddAlertMinutesBefore(
            Fields::withHours(model_.quickAddAlertMinutesBefore(), t));
    });
    connect(minutes_, &QLineEdit::textEdited, this, [this](const QString& t) {
        model_.setQuickAddAlertMinutesBefore(
            Fields::withMinutes(model_.quickAddAlertMinutesBefore(), t));
    });
    // The boxes show the stored value again once typing is done.
    for (QLineEdit* field : {hours_, minutes_})
        connect(field, &QLineEdit::editingFinished, this, &QuickAddField::sync);
    hoursUnit_->setForegroundRole(QPalette::PlaceholderText);
    minutesUnit_->setForegroundRole(QPalette::PlaceholderText);
    alertRow->addWidget(hours_);
    alertRow->addWidget(hoursUnit_);
    alertRow->addWidget(minutes_);
    alertRow->addWidget(minutesUnit_);
    alertRow->addStretch();
    stack->addLayout(alertRow);

    connect(&model_, &CalendarModel::changed, this, &QuickAddField::sync);
    connect(&ThemeStore::shared(), &ThemeStore::changed, this, &QuickAddField::sync);
    sync();
}

void QuickAddField::sync()
{
    const bool empty = text_->text().isEmpty();
    add_->setEnabled(!empty);
    add_->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("plus.circle.fill"), QSize(18, 18),
                                               empty ? palette().placeholderText().color()
                                                     : ThemeStore::shared().theme().accent())));

    const auto writable = model_.writableCalendarSources();
    {
        const QSignalBlocker block(calendars_);
        calendars_->clear();
        calendars_->addItem(QStringLiteral("Default"), QString());
        for (const auto& source : writable)
            calendars_->addItem(colorDot(source.colorHex, 4), source.name, source.id);
        const int index =
            model_.quickAddCalendarID() ? calendars_->findData(*model_.quickAddCalendarID()) : 0;
        calendars_->setCurrentIndex(std::max(index, 0));
    }
    calendars_->setVisible(!writable.isEmpty());

    alert_->setChecked(model_.quickAddAlertEnabled());
    const bool alertOn = model_.quickAddAlertEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{hours_, hoursUnit_, minutes_, minutesUnit_})
        w->setVisible(alertOn);
    const qint64 minutes = model_.quickAddAlertMinutesBefore();
    if (!hours_->hasFocus())
        hours_->setText(Fields::hoursText(minutes));
    if (!minutes_->hasFocus())
        minutes_->setText(Fields::minutesText(minutes));
}

void QuickAddField::submit()
{
    model_.submitQuickAdd(text_->text());
    if (!model_.quickAddError())
        text_->clear();
}

PermissionPrompt::PermissionPrompt(QWidget* parent) : QWidget(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(8);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(Platform::symbolPixmap(QStringLiteral("exclamationmark.triangle"),
                                           QSize(14, 14), palette().placeholderText().color()));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* label =
        new QLabel(QStringLiteral("Tolvane needs Calendar access to show and add events."));
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(label, 1);
    stack->addLayout(row);
    auto* open = new QPushButton(QStringLiteral("Open Calendar Settings"));
    open->setObjectName(QStringLiteral("calendar.openSettings"));
    connect(open, &QPushButton::clicked, this,
            [] { SystemPrompt::openSettings(QUrl(settingsUrl)); });
    stack->addWidget(open, 0, Qt::AlignLeft);
}
