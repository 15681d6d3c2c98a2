#include "Onboarding/MenuBarIconsDemo.h"

#include "Floating/StatusItems/AppMenu.h"
#include "Onboarding/DemoPointer.h"
#include "Onboarding/OnboardingDemoLook.h"

#include <QPainterPath>

using namespace OnboardingDemoLook;

MenuBarIconsDemo::MenuBarIconsDemo(int focus, QWidget* parent) : QWidget(parent), focus_(focus)
{
    setMinimumSize(260, 130);
}

void MenuBarIconsDemo::paint(QPainter& p, const QRectF& area, int focus, bool dark)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double tile = 34 + 16;
    const QSizeF row(2 * tile + 40 + 60, tile + 8 + 18 + 36);
    const QRectF capsule(area.center() - QPointF(row.width() / 2, row.height() / 2), row);
    QPainterPath shape;
    shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    p.fillPath(shape, dark ? QColor(0x32, 0x32, 0x36, 235) : QColor(0xF2, 0xF2, 0xF4, 235));
    const QIcon icons[] = {AppMenu::appIconImage(), AppMenu::shelfImage()};
    const QString labels[] = {QStringLiteral("Tolvane"), QStringLiteral("Shelf")};
    for (int i = 0; i < 2; ++i) {
        const bool on = focus == i;
        const QRectF t(capsule.left() + 30 + i * (tile + 40), capsule.top() + 18, tile, tile);
        roundRect(p, t, 10, on ? primary(dark, 0.14) : Qt::transparent);
        p.drawPixmap(t.adjusted(8, 8, -8, -8).toRect(), icons[i].pixmap(QSize(34, 34)));
        p.setFont(sized(12, QFont::DemiBold));
        p.setPen(on ? primary(dark) : secondary(dark));
        p.drawText(QRectF(t.left() - 20, t.bottom() + 8, t.width() + 40, 18), Qt::AlignCenter,
                   labels[i]);
        if (on)
            DemoPointer::paint(p, t.bottomRight() + QPointF(14, 16), true);
    }
    p.restore();
}

void MenuBarIconsDemo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), focus_, isDark());
}
