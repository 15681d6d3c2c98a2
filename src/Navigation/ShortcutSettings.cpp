#include "Navigation/ShortcutSettings.h"

#include "Floating/Look/PanelDecoration.h"
#include "Floating/Pieces/SettingsSections.h"
#include "Platform/KeyPositions.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr quint32 deleteKey = 51;
constexpr quint32 forwardDeleteKey = 117;
constexpr quint32 escapeKey = 53;

const QColor orange(255, 149, 0);

// Qt reports modifier keys as key presses of their own; they neither end nor change a
// recording.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

// The warning triangle beside an orange caption.
QWidget* warningLine(QLabel*& text, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(line);
    icon->setPixmap(line->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(14, 14));
    text = new QLabel(line);
    text->setWordWrap(true);
    text->setFont(PanelDecoration::captionFont());
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, orange);
    text->setPalette(palette);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    return line;
}

QLabel* footer(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(PanelDecoration::captionFont());
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

ShortcutRecorder::ShortcutRecorder(ShortcutAction action, GlobalShortcuts& shortcuts,
                                   QWidget* parent)
    : QPushButton(parent), action_(action), shortcuts_(&shortcuts)
{
    setObjectName(QStringLiteral("shortcuts.recorder.") + ShortcutActions::rawValue(action));
    QFont label = font();
    label.setWeight(QFont::Medium);
    setFont(label);
    setMinimumWidth(110);
    setAccessibleDescription(QStringLiteral("Press to record a new shortcut"));
    connect(this, &QPushButton::clicked, this, &ShortcutRecorder::clicked);
    refresh();
}

ShortcutRecorder::~ShortcutRecorder()
{
    stop();
}

void ShortcutRecorder::clicked()
{
    if (recording_) {
        stop();
        return;
    }
    if (!shortcuts_)
        return;
    recording_ = true;
    qApp->installEventFilter(this);
    shortcuts_->beginRecording();
    refresh();
}

void ShortcutRecorder::stop()
{
    if (!recording_)
        return;
    recording_ = false;
    qApp->removeEventFilter(this);
    if (shortcuts_)
        shortcuts_->endRecording();
    refresh();
}

bool ShortcutRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (!recording_)
        return QPushButton::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken here, so no shortcut of any window runs; the key press itself follows.
        event->accept();
        return true;
    case QEvent::KeyPress:
        event->accept();
        handleKey(static_cast<const QKeyEvent&>(*event));
        return true;
    default:
        return QPushButton::eventFilter(watched, event);
    }
}

void ShortcutRecorder::handleKey(const QKeyEvent& event)
{
    if (isModifierKey(event.key()) || !shortcuts_)
        return;
    const auto position = Platform::KeyPositions::virtualKeyCode(event.nativeScanCode());
    const int key = event.key();
    if ((position && (*position == deleteKey || *position == forwardDeleteKey)) ||
        (!position && (key == Qt::Key_Backspace || key == Qt::Key_Delete))) {
        // The combination goes while no key is grabbed; stopping then makes the one pass.
        shortcuts_->set(std::nullopt, action_);
        stop();
        return;
    }
    if ((position && *position == escapeKey) || (!position && key == Qt::Key_Escape)) {
        stop();
        return;
    }
    const auto combo = KeyCombo::fromEvent(event);
    if (!combo)
        return; // a key without a position cannot be stored: keep listening
    shortcuts_->set(combo, action_);
    stop();
}

void ShortcutRecorder::hideEvent(QHideEvent* event)
{
    // Leaving the page (or closing the window) ends a recording, so keys reach the app again.
    stop();
    QPushButton::hideEvent(event);
}

void ShortcutRecorder::refresh()
{
    const auto combo = shortcuts_ ? shortcuts_->combo(action_) : std::nullopt;
    if (recording_)
        setText(QStringLiteral("Type shortcut…"));
    else
        setText(combo ? combo->linuxText() : QStringLiteral("None"));
    setToolTip(recording_ ? QStringLiteral("Press the new combination, Esc to cancel, Delete to "
                                           "clear")
                          : QStringLiteral("Click to record a new shortcut"));
    setAccessibleName(ShortcutActions::title(action_) + QStringLiteral(" shortcut, ") +
                      (combo ? combo->linuxText() : QStringLiteral("none")));
    if (recording_) {
        QPalette tinted = palette();
        tinted.setColor(QPalette::Button, tinted.color(QPalette::Highlight));
        tinted.setColor(QPalette::ButtonText, tinted.color(QPalette::HighlightedText));
        setPalette(tinted);
    } else {
        setPalette(QPalette());
    }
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
        auto* warning = warningLine(text, accessibilityLine_);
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
