#include "WeatherCalendar/EventEditor.h"

#include "Calendar/CalendarModel.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingToolThemed.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/Themed.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "WeatherCalendar/EventEditorView.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int floatingLevel = 3;

FloatingToolHost* toolHost()
{
    return FloatingTools::existingHost(FloatingToolID::weatherCalendar);
}

FloatingPanel* toolPanel()
{
    auto* host = toolHost();
    return host ? host->panel() : nullptr;
}
} // namespace

EventEditor& EventEditor::shared()
{
    static auto* editor = new EventEditor;
    return *editor;
}

bool EventEditor::isOpen() const
{
    return panel_ && panel_->isVisible();
}

void EventEditor::open(const QDateTime& day, const std::optional<QDateTime>& hour,
                       const QTimeZone& zone, CalendarModel& model)
{
    QDateTime start;
    if (hour) {
        start = *hour;
    } else {
        const QDateTime now = WeatherCalendarState::now();
        if (PanelCalendar::dateIn(day, zone) == PanelCalendar::dateIn(now, zone)) {
            // The next full hour: at 10:20 and at 10:00 alike, 11:00.
            const QDateTime probe = now.addSecs(3600).toTimeZone(zone);
            start = PanelCalendar::fromWallClock(probe.date(), QTime(probe.time().hour(), 0), zone);
        } else {
            start =
                PanelCalendar::fromWallClock(PanelCalendar::dateIn(day, zone), QTime(9, 0), zone);
        }
        if (!start.isValid())
            start = day;
    }
    const std::optional<QString> calendarID = model.newEventCalendarID();
    std::optional<int> alert;
    if (model.quickAddAlertEnabled())
        alert = int(model.quickAddAlertMinutesBefore());
    present(std::make_unique<EventDraft>(start, start.addSecs(3600), zone, calendarID, alert),
            model);
}

void EventEditor::present(std::unique_ptr<EventDraft> draft, CalendarModel& model)
{
    // The earlier form goes before its draft.
    if (view_)
        view_->deleteLater();
    draft_ = std::move(draft);
    auto* view = new EventEditorView(*draft_, model);
    view_ = view;
    QPointer<CalendarModel> weakModel(&model);
    view->onSave = [weakModel] {
        if (weakModel)
            EventEditor::shared().save(*weakModel);
    };
    view->onCancel = [] { EventEditor::shared().close(); };
    view->onDelete = [weakModel](bool wholeSeries) {
        if (weakModel)
            EventEditor::shared().remove(*weakModel, wholeSeries);
    };
    floatingToolThemed(view, FloatingToolID::weatherCalendar, FloatingToolSettings::shared(),
                       ThemeStore::shared());

    if (!panel_) {
        auto* root = new QWidget;
        auto* layout = new QVBoxLayout(root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        panel_ =
            new FloatingPanel(QSize(360, 400), root, std::make_shared<FloatingHitRegions>(), false);
        panel_->setWindowTitle(QStringLiteral("Event"));
        // Escape in the delete confirmation only ends the confirmation.
        panel_->cancelHandler = [] {
            auto& editor = EventEditor::shared();
            if (editor.draft_ && editor.draft_->confirmingDelete())
                editor.draft_->setConfirmingDelete(false);
            else
                editor.close();
        };
        QObject::connect(panel_, &FloatingPanel::contentSizeChanged, panel_,
                         [] { EventEditor::shared().place(); });
    }
    panel_->contentView()->layout()->addWidget(view);
    view->show();
    auto* tool = toolPanel();
    panel_->setLevel(tool ? tool->level() + 1 : floatingLevel + 1);
    // A click that brings the tool forward brings its editor with it, still above it.
    Platform::panelWindows().setOwner(panel_, tool);
    place();
    panel_->orderFrontRegardless();
    panel_->requestKey();
    view->focusTitle();
}

Platform::ScreenRect EventEditor::placement(const Platform::ScreenRect& anchor,
                                            const Platform::ScreenRect& bounds, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    double x = std::max(anchor.midX() - w / 2, bounds.minX() + 8);
    x = std::min(x, bounds.maxX() - w - 8);
    double y = std::max(anchor.midY() - h / 2, bounds.minY() + 8);
    y = std::min(y, bounds.maxY() - h - 8);
    return {x, y, w, h};
}

void EventEditor::place()
{
    if (!panel_)
        return;
    panel_->contentView()->adjustSize();
    const QSize size = panel_->contentView()->sizeHint();
    const auto screens = Platform::screens().screens();
    const std::optional<Platform::ScreenRect> mainVisible =
        screens.isEmpty() ? std::nullopt : std::optional(screens.first().visibleFrame);
    auto* tool = toolPanel();
    Platform::ScreenRect anchor{};
    std::optional<Platform::ScreenRect> bounds;
    if (tool) {
        anchor =
            tool->frame().insetBy(FloatingToolHost::contentMargin, FloatingToolHost::contentMargin);
        if (auto* host = toolHost()) {
            if (const auto screen = host->currentScreen(tool))
                bounds = screen->visibleFrame;
        }
    } else if (mainVisible) {
        anchor = *mainVisible;
    }
    if (!bounds)
        bounds = mainVisible ? *mainVisible : anchor;
    panel_->setFrame(placement(anchor, *bounds, QSizeF(size)));
}

void EventEditor::save(CalendarModel& model)
{
    if (!draft_ || !draft_->canSave())
        return;
    std::optional<QString> failure;
    if (const auto& editing = draft_->editing())
        failure = model.updateEvent(editing->event, draft_->event(), draft_->futureEvents(),
                                    draft_->alertChanged());
    else
        failure = model.createEvent(draft_->event());
    if (failure) {
        draft_->setError(failure);
        return;
    }
    close();
}

void EventEditor::remove(CalendarModel& model, bool wholeSeries)
{
    if (!draft_ || !draft_->editing() || draft_->editing()->readOnly)
        return;
    const auto event = draft_->editing()->event;
    if (const auto failure = model.deleteEvent(event, wholeSeries)) {
        draft_->setError(failure);
        draft_->setConfirmingDelete(false);
        return;
    }
    auto& state = WeatherCalendarState::shared();
    if (state.selectedEventID() == event.id)
        state.setSelectedEventID(std::nullopt);
    close();
}

void EventEditor::close()
{
    if (!panel_) {
        draft_.reset();
        return;
    }
    const bool wasVisible = panel_->isVisible();
    // The keyboard goes back to the panel while the editor still holds it: once the editor is
    // gone the app may hold no focus to hand on, and the window manager gives it elsewhere.
    auto* tool = toolPanel();
    if (wasVisible && tool && tool->isVisible())
        tool->requestKey();
    panel_->orderOut();
    if (view_)
        view_->deleteLater();
    view_ = nullptr;
    draft_.reset();
}

void EventEditor::resetForTesting()
{
    close();
    if (panel_)
        delete panel_.data();
    panel_ = nullptr;
}
