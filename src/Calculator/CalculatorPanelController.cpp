#include "Calculator/CalculatorPanelController.h"

#include "AppSupport/LaunchLog.h"
#include "Calculator/CalculatorModel.h"
#include "Calculator/FloatingCalculatorKeys.h"
#include "Floating/Panels/SharedUntilQuit.h"

#include <QKeyEvent>

CalculatorPanelController& CalculatorPanelController::shared()
{
    return sharedUntilQuit<CalculatorPanelController>();
}

CalculatorPanelController::CalculatorPanelController()
    : ListPanelController(QStringLiteral("CalculatorPanelController"), QSize(width, height),
                          FloatingToolID::calculator, SettingsTab::calculator)
{}

void CalculatorPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    LaunchLog::record(name() + QStringLiteral(".configure"));
}

std::optional<CalculatorButton> CalculatorPanelController::button(const QKeyEvent& event,
                                                                  const CalculatorModel& calculator)
{
    // Chords are the shortcuts of the panel and the desktop, never calculator keys.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    return FloatingCalculatorKeys::keyButton(event, calculator, false);
}

bool CalculatorPanelController::handleKey(const QKeyEvent& event, CalculatorModel& calculator)
{
    if (event.modifiers() == Qt::ControlModifier && event.key() == Qt::Key_Period) {
        hide();
        return true;
    }
    const auto pressed = button(event, calculator);
    if (!pressed)
        return false;
    calculator.press(*pressed);
    return true;
}
