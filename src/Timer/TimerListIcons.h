#pragma once

#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

// The list panel's small symbol buttons, in the primary label colour of the widget's look.
namespace TimerListIcons {
QIcon symbol(const QString& name, const QWidget* widget);
QToolButton* iconButton(const QString& title, const QString& systemImage, QWidget* parent);
} // namespace TimerListIcons
