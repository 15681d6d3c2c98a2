#include "Files/DesktopSettings.h"

#include "Files/FloatingDesktopState.h"
#include "Floating/Panels/CloseAfterUse.h"
#include "Floating/Pieces/SettingsSections.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QLabel* value(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

DesktopSettings::DesktopSettings(FloatingDesktopState& state,
                                 std::function<QWidget*()> floatingSection, QWidget* parent)
    : QWidget(parent), state_(state)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    enable_ = SettingsSections::addModule(
        column, this, QStringLiteral("Enable Desktop"),
        QStringLiteral("Off removes Desktop from Tolvane's navigation and closes it if it's open."),
        SettingsSections::Help::tooltip, [this] { return state_.isEnabled(); },
        [this](bool on) { state_.setEnabled(on); }, &sections_);
    auto* module = sections_.constLast();
    closeAfterUse_ = CloseAfterUse::settingsSwitch(
        FloatingToolID::desktop,
        QStringLiteral("Close Desktop after opening or dragging out a file"),
        QStringLiteral(
            "On: Desktop closes once you open a file or drag one out of it. Off: it stays open "
            "until you close it."),
        module);
    module->layout()->addWidget(closeAfterUse_);

    SettingsSections::addFloating(column, this, floatingSection, &sections_);

    auto* folder = new QGroupBox(QStringLiteral("Desktop Folder"), this);
    auto* rows = new QFormLayout(folder);
    folder_ = value(folder);
    access_ = value(folder);
    screenshots_ = value(folder);
    rows->addRow(QStringLiteral("Folder"), folder_);
    rows->addRow(QStringLiteral("Access"), access_);
    rows->addRow(QStringLiteral("Screenshots save to"), screenshots_);
    column->addWidget(folder);
    sections_.append(folder);

    auto* about = new QGroupBox(this);
    auto* aboutColumn = new QVBoxLayout(about);
    aboutColumn->addWidget(SettingsSections::helpText(
        QStringLiteral("Desktop shows five kinds of files from your Desktop folder — PDFs, "
                       "Images, Movies, Screenshots and Documents — newest first. Nothing on "
                       "your Desktop is moved, renamed or copied."),
        about));
    column->addWidget(about);
    sections_.append(about);
    column->addStretch(1);

    connect(&state_, &FloatingDesktopState::changed, this, &DesktopSettings::refresh);
    connect(&state_, &FloatingDesktopState::indexChanged, this, &DesktopSettings::refresh);
    state_.observeChanges([self = QPointer<DesktopSettings>(this)] {
        if (self)
            self->refresh();
    });
    refresh();
}

QStringList DesktopSettings::sectionTitles() const
{
    QStringList titles;
    for (const QGroupBox* box : sections_)
        titles.append(box->title());
    return titles;
}

QString DesktopSettings::access() const
{
    const FolderIndex& index = state_.index();
    switch (index.status()) {
    case FolderIndex::Status::idle:
    case FolderIndex::Status::loading:
        return QStringLiteral("Checking…");
    case FolderIndex::Status::ready:
        return QStringLiteral("Allowed (") + QString::number(index.entries().size()) +
               QStringLiteral(" files shown)");
    case FolderIndex::Status::denied:
        return QStringLiteral("Not allowed — check the folder's permissions");
    case FolderIndex::Status::missing:
        return QStringLiteral("Folder not found");
    }
    return {};
}

QString DesktopSettings::screenshotLocation() const
{
    const ScreenshotPreferences prefs = ScreenshotPreferences::read();
    if (!prefs.location)
        return QStringLiteral("Desktop (default)");
    if (prefs.savesTo(state_.index().source().folder.toLocalFile()))
        return QStringLiteral("Desktop");
    return *prefs.location;
}

void DesktopSettings::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void DesktopSettings::refresh()
{
    const QSignalBlocker blocker(enable_);
    enable_->setChecked(state_.isEnabled());
    folder_->setText(state_.index().source().folder.toLocalFile());
    access_->setText(access());
    // Read afresh each time the pane shows (and while it stays shown): the read asks the
    // desktop's settings, too slow to repeat at every change of the tool while no one sees it.
    if (isVisible())
        screenshots_->setText(screenshotLocation());
}
