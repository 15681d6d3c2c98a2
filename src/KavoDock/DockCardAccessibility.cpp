#include "KavoDock/DockCardAccessibility.h"

#include "KavoDock/FloatingDockRoot.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {

class AccessibleDockCard final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleDockCard(DockCard* card) : QAccessibleWidget(card, QAccessible::ListItem) {}
    DockCard* card() const { return static_cast<DockCard*>(widget()); }
    QString value() const { return card()->accessibleValue().value_or(QString()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return value();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = card()->isSelected();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && card()->accessibleValue())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The value as text that cannot be selected or edited.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        const QString all = value();
        start = qBound(0, start, int(all.size()));
        end = end < 0 ? int(all.size()) : qBound(start, end, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(value().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }
};

QAccessibleInterface* cardAccessibility(const QString& key, QObject* object)
{
    if (key == QLatin1String("DockCard"))
        if (auto* card = qobject_cast<DockCard*>(object))
            return new AccessibleDockCard(card);
    return nullptr;
}

// The value each card last told, so a change is told with what it replaces.
QHash<const DockCard*, QString>& toldValues()
{
    static QHash<const DockCard*, QString> values;
    return values;
}

} // namespace

void DockCardAccessibility::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(cardAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
}

void DockCardAccessibility::valueChanged(DockCard* card)
{
    const QString now = card->accessibleValue().value_or(QString());
    auto& told = toldValues();
    if (!told.contains(card))
        QObject::connect(card, &QObject::destroyed, [card] { toldValues().remove(card); });
    const QString before = told.value(card);
    told.insert(card, now);
    if (before == now || !QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent event(card, 0, before, now);
    QAccessible::updateAccessibility(&event);
}

void DockCardAccessibility::selectionChanged(DockCard* card)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(card, changed);
    QAccessible::updateAccessibility(&event);
}
