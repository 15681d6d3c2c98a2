#include "App/SettingsWindow.h"

#include "App/SettingsRootView.h"
#include "Floating/Panels/AppearancePalette.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"

#include <QEvent>
#include <QVBoxLayout>

SettingsWindow::SettingsWindow(AppModel& model) : root_(new SettingsRootView(model, this))
{
    setWindowTitle(QStringLiteral("Tolvane"));
    // How the self-check runner tells the settings window from the app's other windows.
    setObjectName(QStringLiteral("settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root_);
    resize(initialWidth, initialHeight);
    // The panels take the desktop's appearance; a window that kept the toolkit's light palette
    // would glare beside them on a dark desktop.
    FloatingStyle::followAppearance(this);
    if (Platform::installed().panelWindows)
        Platform::panelWindows().adopt(this, level_);
}

void SettingsWindow::setLevel(int level)
{
    level_ = level;
    if (Platform::installed().panelWindows)
        Platform::panelWindows().setLevel(this, level);
}

void SettingsWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    const bool key = isActiveWindow();
    if (key == wasKey_)
        return;
    wasKey_ = key;
    if (key)
        emit becameKey();
    else
        emit resignedKey();
}
