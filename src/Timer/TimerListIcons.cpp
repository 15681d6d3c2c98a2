#include "Timer/TimerListIcons.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/PanelHeader.h"
#include "Platform/Symbols.h"
#include "Timer/TimerModel.h"
#include "TimerKit/TimerDisplay.h"
#include "TimerKit/TimerPreset.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

namespace TimerListIcons {

QIcon symbol(const QString& name, const QWidget* widget)
{
    return QIcon(Platform::symbolPixmap(
        name, QSize(16, 16),
        FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(widget)), 2.0));
}

QToolButton* iconButton(const QString& title, const QString& systemImage, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setText(title);
    button->setAccessibleName(title);
    button->setIcon(symbol(systemImage, parent));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

} // namespace TimerListIcons
