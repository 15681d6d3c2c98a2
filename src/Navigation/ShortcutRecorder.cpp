#include "Navigation/ShortcutRecorder.h"

#include "Navigation/GlobalShortcuts.h"
#include "Platform/KeyPositions.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

constexpr quint32 deleteKey = 51;
constexpr quint32 forwardDeleteKey = 117;
constexpr quint32 escapeKey = 53;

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
