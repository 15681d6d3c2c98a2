#include "Floating/Panels/Themed.h"

#include "Platform/Appearance.h"
#include "Platform/Platform.h"

#include <QEvent>
#include <QPainter>

void applyThemeTint(QWidget* widget, const std::optional<QColor>& tint, const QPalette& original)
{
    QPalette palette = original;
    if (tint) {
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Highlight, *tint);
            palette.setColor(group, QPalette::Link, *tint);
        }
    }
    widget->setPalette(palette);
}

Themed::Themed(QWidget* widget, ThemeStore& store)
    : FloatingDecoration(widget), store_(store), original_(widget->palette())
{
    // Only the roles the widget set itself stay fixed; everything else keeps inheriting.
    original_.setResolveMask(widget->palette().resolveMask());
    connect(&store, &ThemeStore::changed, this, &Themed::apply);
    connect(&store, &ThemeStore::macIsMulticolorChanged, this, &Themed::apply);
    apply();
}

void Themed::apply()
{
    applyThemeTint(widget(), store_.theme().tint(), original_);
}

FloatingPanelTint::FloatingPanelTint(QWidget* widget, double cornerRadius)
    : FloatingDecoration(widget), cornerRadius_(cornerRadius)
{
    widget->installEventFilter(this);
    overlay_ = new FloatingOverlay(widget, [this](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        QColor border = accent();
        border.setAlphaF(float(borderOpacity));
        painter.setPen(QPen(border, borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(
            FloatingShape::roundedRect(cornerRadius_).insetPath(rect, borderWidth / 2));
    });
    overlay_->show();
    auto& store = ThemeStore::shared();
    connect(&store, &ThemeStore::changed, this, &FloatingPanelTint::refresh);
    connect(&store, &ThemeStore::macIsMulticolorChanged, this, &FloatingPanelTint::refresh);
    // The System theme draws with the desktop's accent, which changes without the store.
    if (const auto& appearance = Platform::installed().appearance)
        connect(appearance.get(), &Platform::Appearance::changed, this,
                &FloatingPanelTint::refresh);
}

void FloatingPanelTint::refresh()
{
    widget()->update();
    if (overlay_)
        overlay_->update();
}

bool FloatingPanelTint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::Paint) {
        QPainter painter(widget());
        painter.setRenderHint(QPainter::Antialiasing);
        QColor wash = accent();
        wash.setAlphaF(float(washOpacity));
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawPath(FloatingShape::roundedRect(cornerRadius_)
                             .path(QRectF(QPointF(0, 0), QSizeF(widget()->size()))));
    }
    return false;
}

Themed* themed(QWidget* widget, ThemeStore& store)
{
    return new Themed(widget, store);
}

FloatingPanelTint* floatingPanelTint(QWidget* widget, double cornerRadius)
{
    return new FloatingPanelTint(widget, cornerRadius);
}
