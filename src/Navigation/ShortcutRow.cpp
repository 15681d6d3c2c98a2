#include "Navigation/ShortcutRow.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/SettingsSections.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/ShortcutRecorder.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QColor orange(255, 149, 0);

} // namespace

QWidget* ShortcutRow::warningLine(QLabel*& text, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(line);
    icon->setPixmap(line->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(14, 14));
    text = new QLabel(line);
    text->setWordWrap(true);
    text->setFont(PanelDecoration::captionFont());
    LookHelpers::colour(text, orange);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    return line;
}

ShortcutRow::ShortcutRow(ShortcutAction action, GlobalShortcuts& shortcuts, QWidget* parent)
    : QWidget(parent), action_(action), shortcuts_(&shortcuts)
{
    setObjectName(QStringLiteral("shortcuts.row.") + ShortcutActions::rawValue(action));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* line = new QHBoxLayout;
    toggle_ = new QCheckBox(SettingsSections::literal(ShortcutActions::title(action)), this);
    recorder_ = new ShortcutRecorder(action, shortcuts, this);
    line->addWidget(toggle_);
    line->addStretch(1);
    line->addWidget(recorder_);
    column->addLayout(line);
    statusLine_ = warningLine(statusText_, this);
    column->addWidget(statusLine_);

    connect(toggle_, &QCheckBox::toggled, this, [this](bool on) {
        if (shortcuts_)
            shortcuts_->setEnabled(on, action_);
    });
    connect(&shortcuts, &GlobalShortcuts::changed, this, &ShortcutRow::refresh);
    refresh();
}

bool ShortcutRow::showsStatus() const
{
    return !statusLine_->isHidden();
}

void ShortcutRow::refresh()
{
    if (!shortcuts_)
        return;
    const bool on = shortcuts_->isEnabled(action_);
    {
        const QSignalBlocker quiet(toggle_);
        toggle_->setChecked(on);
    }
    recorder_->setEnabled(on);
    recorder_->refresh();
    const auto status = shortcuts_->status(action_).value_or(GlobalShortcuts::Status{});
    const auto message = status.message();
    statusText_->setText(message.value_or(QString()));
    statusLine_->setAccessibleName(
        message ? ShortcutActions::title(action_) + QStringLiteral(": ") + *message : QString());
    statusLine_->setHidden(!message);
}
