#include "Calendar/CalendarPanelController.h"

#include "AppSupport/LaunchLog.h"
#include "Calendar/CalendarListView.h"
#include "Calendar/CalendarModel.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/SharedUntilQuit.h"

#include <QKeyEvent>

CalendarPanelController& CalendarPanelController::shared()
{
    return sharedUntilQuit<CalendarPanelController>();
}

CalendarPanelController::CalendarPanelController()
    : ListPanelController(QStringLiteral("CalendarPanelController"), QSize(width, height),
                          FloatingToolID::weatherCalendar, SettingsTab::calendar)
{
    makeContent = [this](QObject*) -> QWidget* {
        if (!calendar_)
            qFatal("CalendarPanelController used before configure(appModel:)");
        auto* view = new CalendarListView(*calendar_);
        connect(view, &CalendarListView::closeRequested, this, [this] { hide(); });
        // The settings window is App's, a floor above: the opener it installs at launch
        // opens it, as it does for every tool's page.
        connect(view, &CalendarListView::settingsRequested, this, [this] {
            hide();
            FloatingSettingsOpener::current().open(SettingsTab::calendar, std::nullopt);
        });
        keyHandler = [view](QKeyEvent* event) { return view->handleKey(event); };
        return view;
    };
}

void CalendarPanelController::configure(QObject* appModel, CalendarModel* calendar)
{
    calendar_ = calendar;
    ListPanelController::configure(appModel);
    // The launch log keeps the order in which the launch configures every controller.
    LaunchLog::record(QStringLiteral("CalendarPanelController.configure"));
}
