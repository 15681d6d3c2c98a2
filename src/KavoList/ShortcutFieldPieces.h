#pragma once

// What goes with a snippet's shortcut field, the same on the cards and in the New Item editor:
// the keyboard glyph before it and the warning shown while another snippet has the same
// shortcut (its owner shows and hides it).

class QLabel;
class QWidget;

QLabel* makeShortcutGlyph(QWidget* parent);
QLabel* makeShortcutConflictLabel(QWidget* parent);
