#include "App/FloatingToolsSetup.h"

#include "App/SettingsBridge.h"
#include "App/ToolTable.h"
#include "AppSupport/LaunchLog.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Floating/Panels/FloatingTools.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <memory>

namespace {

// What a tool shows until its own views exist: a rounded plate with the tool's name that
// takes the mouse like a real tool surface, so the panel around it behaves as it will.
class ToolPlaceholder final : public QWidget {
public:
    explicit ToolPlaceholder(FloatingToolID tool) : tool_(tool)
    {
        setObjectName(QStringLiteral("placeholder.") + FloatingToolIDs::rawValue(tool));
        const bool utility = FloatingToolIDs::isUtility(tool);
        setFixedSize(utility ? QSize(240, 160) : QSize(520, 120));
    }

protected:
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            registerRegion(true);
            break;
        case QEvent::Hide:
            registerRegion(false);
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.fillPath(plate, QColor(40, 40, 46, 235));
        painter.setPen(QColor(255, 255, 255, 60));
        painter.drawPath(plate);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPointSizeF(font.pointSizeF() * 1.3);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, FloatingToolIDs::title(tool_));
    }

private:
    static constexpr double radius = 16;

    void registerRegion(bool shown)
    {
        FloatingPanel* panel = FloatingPanel::of(this);
        if (!panel || !panel->contentView())
            return;
        if (!shown) {
            panel->regions().removeShape(objectName());
            return;
        }
        const QPoint origin = mapTo(panel->contentView(), QPoint(0, 0));
        panel->regions().setShape(objectName(), QRectF(QRect(origin, size())), radius);
    }

    FloatingToolID tool_;
};

// The settings window, opened at the tool's page beside the tool.
class SettingsWindowOpener final : public FloatingSettingsOpener {
public:
    void open(SettingsTab tab, std::optional<Platform::ScreenRect> beside) override
    {
        SettingsBridge::selectTab(tab);
        SettingsBridge::open(beside);
    }
};

} // namespace

namespace FloatingToolsSetup {

FloatingTools::Wiring placeholder(FloatingToolID tool)
{
    return {tool, [tool] { return new ToolPlaceholder(tool); }, {}, {}, {}};
}

void installSettingsOpener()
{
    FloatingSettingsOpener::install(std::make_shared<SettingsWindowOpener>());
}

void configure(AppModel& model)
{
    LaunchLog::record(QStringLiteral("FloatingTools.configure"));
    installSettingsOpener();
    FloatingTools::configure(ToolTable::wirings(model));
}

} // namespace FloatingToolsSetup
