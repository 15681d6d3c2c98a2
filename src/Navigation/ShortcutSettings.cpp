#include "Navigation/ShortcutSettings.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/SettingsSections.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/ShortcutRow.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* footer(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(PanelDecoration::captionFont());
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

ShortcutSettings::ShortcutSettings(GlobalShortcuts& shortcuts, std::function<void()> requestAccess,
                                   QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shortcuts.pane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    const auto section = [&](const QString& title, const QList<ShortcutAction>& actions) {
        auto* box = new QGroupBox(SettingsSections::literal(title), this);
        auto* rows = new QVBoxLayout(box);
        for (const auto action : actions) {
            auto* row = new ShortcutRow(action, shortcuts, box);
            rows_.append(row);
            rows->addWidget(row);
        }
        column->addWidget(box);
        return rows;
    };

    auto* tools = section(QStringLiteral("Keyboard Shortcuts"), ShortcutActions::tools());
    tools->addWidget(footer(
        QStringLiteral("Each works on the current Desktop: it opens the tool here, brings it "
                       "forward if it's covered, or hides it if it's already in front. Shortcuts "
                       "need Super or Ctrl so ordinary typing is never caught. Kavo List's text "
                       "expansions are separate and unaffected."),
        this));

    auto* pastes = section(QStringLiteral("Quick Paste"), ShortcutActions::quickPaste());
    // Asked once as the page is built; the line does not watch the permission.
    if (!Platform::permissions().isAccessibilityTrusted()) {
        accessibilityLine_ = new QWidget(this);
        accessibilityLine_->setObjectName(QStringLiteral("shortcuts.accessibility"));
        auto* line = new QHBoxLayout(accessibilityLine_);
        line->setContentsMargins(0, 0, 0, 0);
        QLabel* text = nullptr;
        auto* warning = ShortcutRow::warningLine(text, accessibilityLine_);
        text->setText(QStringLiteral("Quick Paste needs Accessibility permission to paste."));
        auto* allow = new QPushButton(QStringLiteral("Allow…"), accessibilityLine_);
        connect(allow, &QPushButton::clicked, this, [requestAccess] {
            if (requestAccess)
                requestAccess();
        });
        line->addWidget(warning);
        line->addStretch(1);
        line->addWidget(allow);
        pastes->addWidget(accessibilityLine_);
    }
    pastes->addWidget(footer(
        QStringLiteral("Ctrl+V pastes the newest Clipboard History item as usual. These paste "
                       "the 2nd to 10th newest straight into the app you're using, without "
                       "opening anything. Your clipboard is put back afterwards, and the history "
                       "isn't changed. They paste into password fields too."),
        this));

    restore_ = new QPushButton(QStringLiteral("Restore Defaults"), this);
    restore_->setObjectName(QStringLiteral("shortcuts.restoreDefaults"));
    connect(restore_, &QPushButton::clicked, &shortcuts, &GlobalShortcuts::restoreDefaults);
    column->addWidget(restore_, 0, Qt::AlignLeft);
}

ShortcutRow* ShortcutSettings::row(ShortcutAction action) const
{
    for (auto* r : rows_) {
        if (r->action() == action)
            return r;
    }
    return nullptr;
}
