#include "Calendar/CalendarSettings.h"

#include "Calendar/CalendarModel.h"
#include "CalendarKit/CalendarColor.h"
#include "CalendarKit/EventAlertChoice.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Look/Theme.h"
#include "Floating/Pieces/SettingsSections.h"
#include "Platform/Symbols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QIcon colorDot(const std::optional<QString>& hex)
{
    const auto rgb = CalendarKit::CalendarColor::color(hex);
    const QColor color =
        rgb ? QColor(rgb->red, rgb->green, rgb->blue) : ThemeStore::shared().theme().accent();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(4, 4, 8, 8));
    return QIcon(pixmap);
}

} // namespace

CalendarSettings::CalendarSettings(CalendarModel& model, bool combined, QWidget* parent)
    : QWidget(parent), model_(model), combined_(combined), sections_(new QVBoxLayout(this)),
      lastEnabled_(model.isEnabled())
{
    sections_->setContentsMargins(0, 0, 0, 0);
    chooseFolder = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Add Calendar Folder"));
    };
    connect(&model_, &CalendarModel::changed, this, [this] {
        if (model_.isEnabled() != lastEnabled_) {
            lastEnabled_ = model_.isEnabled();
            if (moduleSwitchChanged)
                moduleSwitchChanged();
        }
        rebuild();
    });
    rebuild();
}

QStringList CalendarSettings::sectionTitles() const
{
    QStringList titles;
    for (const QGroupBox* box : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
        titles << box->title();
    return titles;
}

void CalendarSettings::rebuild()
{
    clearSections();
    if (!combined_)
        addModuleSection();
    addAccessSection();
    addFoldersSection();
    const auto writable = model_.writableCalendarSources();
    if (combined_ && !writable.isEmpty()) {
        auto* rows = addSection(QStringLiteral("New Events"));
        addNewEventCalendarRow(rows, writable);
        addNewEventAlertRow(rows);
    }
    if (!model_.calendarSources().isEmpty())
        addShownSection();
    sections_->addStretch();
}

void CalendarSettings::clearSections()
{
    while (QLayoutItem* item = sections_->takeAt(0)) {
        // Off the pane at once (a control may be mid-signal), gone at the next turn.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
}

QVBoxLayout* CalendarSettings::addSection(const QString& title)
{
    auto* box = new QGroupBox(title, this);
    box->setObjectName(QStringLiteral("calendar.settings.") + title);
    sections_->addWidget(box);
    return new QVBoxLayout(box);
}

void CalendarSettings::addModuleSection()
{
    QCheckBox* toggle = SettingsSections::addModule(
        sections_, this, QStringLiteral("Enable Calendar"),
        QStringLiteral("Off stops reading your calendars."), SettingsSections::Help::tooltip,
        [this] { return model_.isEnabled(); }, [this](bool on) { model_.setEnabled(on); }, nullptr);
    toggle->setObjectName(QStringLiteral("calendar.settings.enable"));
    toggle->setChecked(model_.isEnabled());
}

void CalendarSettings::addAccessSection()
{
    auto* rows = addSection(QStringLiteral("Calendar Access"));
    auto* row = new QHBoxLayout;
    const bool granted = model_.accessGranted();
    auto* icon = new QLabel;
    icon->setPixmap(Platform::symbolPixmap(granted ? QStringLiteral("checkmark.circle")
                                                   : QStringLiteral("exclamationmark.triangle"),
                                           QSize(14, 14), palette().placeholderText().color()));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* label = LookHelpers::plainLabel(
        granted ? QStringLiteral("Tolvane can see and add events.")
                : QStringLiteral("Not yet granted — open Weather & Calendar "
                                 "and click Allow."),
        nullptr);
    label->setObjectName(QStringLiteral("calendar.settings.access"));
    label->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(label, 1);
    rows->addLayout(row);
}

void CalendarSettings::addFoldersSection()
{
    auto* rows = addSection(QStringLiteral("Calendar Folders"));
    auto* root = LookHelpers::plainLabel(model_.defaultRoot(), nullptr);
    root->setObjectName(QStringLiteral("calendar.settings.defaultRoot"));
    root->setToolTip(QStringLiteral("New events go to the first calendar here."));
    rows->addWidget(root);
    for (const QString& folder : model_.userFolders()) {
        auto* row = new QHBoxLayout;
        row->addWidget(LookHelpers::plainLabel(folder, nullptr), 1);
        auto* remove = new QPushButton(QStringLiteral("Remove"));
        remove->setObjectName(QStringLiteral("calendar.settings.removeFolder"));
        connect(remove, &QPushButton::clicked, this, [this, folder] {
            QStringList folders = model_.userFolders();
            folders.removeAll(folder);
            model_.setUserFolders(folders);
        });
        row->addWidget(remove);
        rows->addLayout(row);
    }
    auto* add = new QPushButton(QStringLiteral("Add Folder…"));
    add->setObjectName(QStringLiteral("calendar.settings.addFolder"));
    add->setToolTip(QStringLiteral("Each folder inside it is one calendar, as vdirsyncer "
                                   "keeps them."));
    connect(add, &QPushButton::clicked, this, [this] {
        const QString folder = chooseFolder ? chooseFolder() : QString();
        if (!folder.isEmpty())
            model_.setUserFolders(model_.userFolders() << folder);
    });
    rows->addWidget(add, 0, Qt::AlignLeft);
}

void CalendarSettings::addNewEventCalendarRow(QVBoxLayout* rows,
                                              const QList<CalendarKit::CalendarSource>& writable)
{
    auto* calendar = new QComboBox;
    calendar->setObjectName(QStringLiteral("calendar.settings.calendar"));
    calendar->addItem(QStringLiteral("Default"), QString());
    for (const auto& source : writable)
        calendar->addItem(colorDot(source.colorHex), source.name, source.id);
    const auto& chosen = model_.quickAddCalendarID();
    calendar->setCurrentIndex(chosen ? std::max(0, calendar->findData(*chosen)) : 0);
    connect(calendar, &QComboBox::activated, this, [this, calendar](int index) {
        const QString id = calendar->itemData(index).toString();
        model_.setQuickAddCalendarID(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
    });
    auto* calendarRow = new QHBoxLayout;
    calendarRow->addWidget(new QLabel(QStringLiteral("Calendar")));
    calendarRow->addWidget(calendar, 1);
    rows->addLayout(calendarRow);
}

void CalendarSettings::addNewEventAlertRow(QVBoxLayout* rows)
{
    auto* alert = new QComboBox;
    alert->setObjectName(QStringLiteral("calendar.settings.alert"));
    alert->setToolTip(QStringLiteral("What the new-event editor starts with; each event can "
                                     "change it."));
    const auto& choices = CalendarKit::eventAlertChoices();
    int current = 0;
    for (int i = 0; i < choices.size(); ++i) {
        alert->addItem(choices[i].label);
        const bool matches = model_.quickAddAlertEnabled()
                                 ? choices[i].minutesBefore == model_.quickAddAlertMinutesBefore()
                                 : !choices[i].minutesBefore.has_value();
        if (matches)
            current = i;
    }
    alert->setCurrentIndex(current);
    connect(alert, &QComboBox::activated, this, [this](int index) {
        const auto& choice = CalendarKit::eventAlertChoices().at(index);
        model_.setQuickAddAlertEnabled(choice.minutesBefore.has_value());
        if (choice.minutesBefore)
            model_.setQuickAddAlertMinutesBefore(*choice.minutesBefore);
    });
    auto* alertRow = new QHBoxLayout;
    alertRow->addWidget(new QLabel(QStringLiteral("Alert")));
    alertRow->addWidget(alert, 1);
    rows->addLayout(alertRow);
}

void CalendarSettings::addShownSection()
{
    auto* rows = addSection(QStringLiteral("Calendars Shown"));
    for (const auto& source : model_.calendarSources()) {
        // The user names calendars: an "&" in a name is shown, never taken as a mnemonic.
        auto* toggle = new QCheckBox(SettingsSections::literal(source.name));
        toggle->setObjectName(QStringLiteral("calendar.settings.shown"));
        toggle->setIcon(colorDot(source.colorHex));
        toggle->setChecked(model_.isCalendarShown(source.id));
        const QString id = source.id;
        connect(toggle, &QCheckBox::clicked, this,
                [this, id](bool on) { model_.setCalendarEnabled(id, on); });
        rows->addWidget(toggle);
    }
}
