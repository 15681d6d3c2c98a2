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
