#include "Timer/TimerCapsuleMenu.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Symbols.h"
#include "Timer/TimerModel.h"
#include "Timer/TimerSounds.h"
#include "TimerKit/TimerDisplay.h"
#include "TimerKit/TimerPreset.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

TimerCapsuleMenu::TimerCapsuleMenu(QString systemImage, const QString& help, Entries entries,
                                   QWidget* parent, bool surface)
    : QPushButton(parent), systemImage_(std::move(systemImage)), entries_(std::move(entries))
{
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(help);
    setFixedHeight(30);
    if (surface)
        floatingSurface(this, 15, 0.4);
    connect(this, &QPushButton::clicked, this,
            [this] { menu()->popup(mapToGlobal(QPoint(0, height()))); });
}

void TimerCapsuleMenu::setLabel(const QString& label)
{
    if (label == text())
        return;
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

QMenu* TimerCapsuleMenu::menu()
{
    if (!menu_)
        menu_ = new QMenu(this);
    menu_->clear();
    fillTimerMenu(*menu_, entries());
    return menu_;
}

QSize TimerCapsuleMenu::sizeHint() const
{
    QFont f = font();
    f.setPixelSize(13);
    // Symbol, label, the menu's indicator, 12 points inside each end.
    return {12 + 14 + 5 + QFontMetrics(f).horizontalAdvance(text()) + 5 + 8 + 12, 30};
}

void TimerCapsuleMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink =
        FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(this));
    QFont f = font();
    f.setPixelSize(13);
    painter.setFont(f);
    double x = 12;
    painter.drawPixmap(
        QPointF(x, (height() - 14) / 2.0),
        Platform::symbolPixmap(systemImage_, QSize(14, 14), ink, devicePixelRatioF()));
    x += 14 + 5;
    const int width = QFontMetrics(f).horizontalAdvance(text());
    painter.setPen(ink);
    painter.drawText(QRectF(x, 0, width + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    x += width + 5;
    painter.drawPixmap(QPointF(x, (height() - 8) / 2.0),
                       Platform::symbolPixmap(QStringLiteral("chevron.down"), QSize(8, 8), ink,
                                              devicePixelRatioF()));
}
