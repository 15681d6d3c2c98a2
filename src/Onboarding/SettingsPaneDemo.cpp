#include "Onboarding/SettingsPaneDemo.h"

#include "Floating/StatusItems/AppMenu.h"
#include "Onboarding/DemoPlayer.h"
#include "Onboarding/DemoPointer.h"
#include "Onboarding/OnboardingDemoLook.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"

#include <QPainterPath>

#include <algorithm>

using namespace OnboardingDemoLook;

namespace {

constexpr double titleBar = 20;
constexpr double entryPoints = 9;

QRectF windowIn(const QRectF& area)
{
    return area.adjusted(8, 4, -8, -10);
}

QRectF contentIn(const QRectF& w)
{
    const double left = w.left() + SettingsPaneDemo::sidebarWidth() + 10;
    return {left, w.top() + titleBar + 10, w.right() - 10 - left, w.height() - titleBar - 20};
}

constexpr double rowHeight = 16 + 14;

QRectF groupIn(const QRectF& content)
{
    return {content.left(), content.top() + 24, content.width(), 2 * rowHeight + 1};
}

QRectF appRowIn(const QRectF& group)
{
    return {group.left() + 8, group.top() + 7, group.width() - 16, 16};
}

QString accessLevel(bool on)
{
    return on ? QStringLiteral("Full Access") : QStringLiteral("None");
}

// The switch, or for calendars the access level, at the end of the app's row.
QRectF controlIn(const QRectF& appRow, OnboardingPermission permission, bool on)
{
    if (permission == OnboardingPermission::calendars) {
        const double width =
            QFontMetricsF(sized(entryPoints)).horizontalAdvance(accessLevel(on)) + 12;
        return {appRow.right() - width, appRow.center().y() - 8, width, 16};
    }
    return {appRow.right() - 26, appRow.center().y() - 7.5, 26, 15};
}

} // namespace

const QStringList& SettingsPaneDemo::sidebar()
{
    static const QStringList entries{QStringLiteral("Network"), QStringLiteral("Appearance"),
                                     QStringLiteral("Notifications"), QStringLiteral("Privacy")};
    return entries;
}

double SettingsPaneDemo::sidebarWidth()
{
    double widest = 0;
    const QFontMetricsF metrics(sized(entryPoints, QFont::DemiBold));
    for (const QString& entry : sidebar())
        widest = std::max(widest, metrics.horizontalAdvance(entry));
    // 8 pt of margin and 5 pt of inset on each side of the text.
    return std::max(96.0, std::ceil(widest) + 26 + 2);
}

QRectF SettingsPaneDemo::changingArea(const QRectF& area, OnboardingPermission permission)
{
    const QRectF appRow = appRowIn(groupIn(contentIn(windowIn(area))));
    const QRectF control =
        controlIn(appRow, permission, false).united(controlIn(appRow, permission, true));
    // The pointer rests 2 pt right of the control and 12 pt down, about 20 pt tall.
    return control.adjusted(-2, -2, 2 + 16, 12 + 14);
}

SettingsPaneDemo::SettingsPaneDemo(OnboardingPermission permission, bool granted, QWidget* parent)
    : QWidget(parent), permission_(permission), granted_(granted)
{
    setMinimumSize(280, 120);
    if (!granted) {
        player_ = new DemoPlayer(3, phaseMilliseconds, this);
        connect(player_, &DemoPlayer::phaseChanged, this,
                [this] { update(changingArea(rect(), permission_).toAlignedRect()); });
    }
    connect(&Platform::appearance(), &Platform::Appearance::changed, this,
            qOverload<>(&QWidget::update));
}

SettingsPaneDemo::Look SettingsPaneDemo::look() const
{
    if (granted_ || !player_)
        return {true, false};
    const int phase = player_->shownPhase();
    return {phase == 2, phase > 0};
}

void SettingsPaneDemo::paint(QPainter& p, const QRectF& area, OnboardingPermission permission,
                             Look look, bool dark)
{
    const auto path = OnboardingPermissionFacts::settingsPath(permission);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF w = windowIn(area);
    shadowed(p, w, 10, 0.15, 3);
    QPainterPath shape;
    shape.addRoundedRect(w, 10, 10);
    p.fillPath(shape, windowFill(dark));
    p.setClipPath(shape);
    paintTitleBar(p, w, titleBar, QStringLiteral("Settings"), dark);
    p.setPen(QPen(primary(dark, 0.1), 1));
    p.drawLine(QPointF(w.left(), w.top() + titleBar), QPointF(w.right(), w.top() + titleBar));

    const QRectF side(w.left(), w.top() + titleBar, sidebarWidth(), w.height() - titleBar);
    p.fillRect(side, primary(dark, 0.05));
    double y = side.top() + 8;
    for (const QString& entry : sidebar()) {
        const bool selected = entry == path.section;
        const QRectF row(side.left() + 8, y, side.width() - 16, entryPoints * 1.4 + 4);
        QColor fill = accent();
        fill.setAlphaF(0.25);
        roundRect(p, row, 4, selected ? fill : Qt::transparent);
        p.setFont(sized(entryPoints, selected ? QFont::DemiBold : QFont::Normal));
        p.setPen(primary(dark, 0.85));
        p.drawText(row.adjusted(5, 0, -5, 0), Qt::AlignLeft | Qt::AlignVCenter, entry);
        y += row.height() + 7;
    }

    const QRectF content = contentIn(w);
    p.setFont(sized(12, QFont::Bold));
    p.setPen(primary(dark, 0.9));
    p.drawText(QRectF(content.left(), content.top(), content.width(), 16),
               Qt::AlignLeft | Qt::AlignVCenter, path.pane);
    const QRectF group = groupIn(content);
    roundRect(p, group, 7, primary(dark, 0.04));
    const QRectF appRow = appRowIn(group);
    p.drawPixmap(QRectF(appRow.left(), appRow.top(), 16, 16).toRect(),
                 AppMenu::appIconImage().pixmap(QSize(16, 16)));
    p.setFont(sized(10, QFont::Medium));
    p.drawText(appRow.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tolvane"));
    const QRectF control = controlIn(appRow, permission, look.on);
    if (permission == OnboardingPermission::calendars) {
        roundRect(p, control, 4, primary(dark, 0.08));
        p.setFont(sized(entryPoints));
        p.drawText(control, Qt::AlignCenter, accessLevel(look.on));
    } else {
        roundRect(p, control, 7.5, look.on ? accent() : primary(dark, 0.2));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        const double knob = look.on ? control.right() - 14 : control.left() + 1;
        p.drawEllipse(QRectF(knob, control.top() + 1, 13, 13));
    }
    p.setPen(QPen(primary(dark, 0.1), 1));
    p.drawLine(QPointF(group.left(), group.top() + rowHeight),
               QPointF(group.right(), group.top() + rowHeight));
    const QRectF blank(group.left() + 8, group.top() + rowHeight + 8, 16, 16);
    roundRect(p, blank, 4, primary(dark, 0.15));
    roundRect(p, QRectF(blank.right() + 6, blank.center().y() - 3, 60, 6), 2, primary(dark, 0.12));
    p.setClipping(false);
    p.setPen(QPen(primary(dark, 0.12), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(w.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    if (look.pointer)
        DemoPointer::paint(p, QPointF(control.right() + 2, control.center().y() + 12), look.on);
    p.restore();
}

void SettingsPaneDemo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), permission_, look(), isDark());
}
