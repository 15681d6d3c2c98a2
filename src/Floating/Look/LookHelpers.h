#pragma once

// The small widget recipes the panels and settings pages share, so a divider, a caption or
// an emptied layout looks and behaves the same in every tool. Main thread only.

#include <QFrame>
#include <QString>

class QColor;
class QLabel;
class QLayout;
class QWidget;

namespace LookHelpers {

// A horizontal rule between rows.
QFrame* divider(QWidget* parent, QFrame::Shadow shadow = QFrame::Sunken);

// Gives a label's text `color`, whatever its palette role says.
void colour(QLabel* label, const QColor& color);

// Plain text that wraps: outside text (an app's or a file's name) is never read as markup.
QLabel* plainLabel(const QString& text, QWidget* parent);

// The small dimmed line under or beside a row (a count, an age, a hint).
QLabel* caption(QWidget* parent);

// Whether a label breaks its text into lines.
enum class Lines { wrap, one };

// Plain text in the secondary colour (a status, a warning, a row's name). A role, not a colour
// taken now: the label is made before it joins its window, whose palette follows the desktop's
// appearance and would never reach a colour set here.
QLabel* secondaryLabel(const QString& text, QWidget* parent, Lines lines = Lines::wrap);

// How the widgets of an emptied layout go.
enum class Removal {
    // Deleted at once: nothing of theirs is on the stack.
    now,
    // Hidden at once and deleted at the next turn, for a rebuild that a signal of one of the
    // widgets itself started.
    later,
};

// Takes every item out of `layout`, its widgets with it.
void empty(QLayout* layout, Removal removal);

} // namespace LookHelpers
