#include "App/SettingsWindow.h"

#include "App/SettingsRootView.h"

#include <QEvent>
#include <QVBoxLayout>

SettingsWindow::SettingsWindow(AppModel& model) : root_(new SettingsRootView(model, this))
{
    setWindowTitle(QStringLiteral("Tolvane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root_);
    resize(initialWidth, initialHeight);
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
