#include "Floating/Pieces/SettingsSections.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace SettingsSections {

QString literal(const QString& text)
{
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QCheckBox* addModule(QVBoxLayout* column, QWidget* pane, const QString& title, const QString& help,
                     Help where, std::function<bool()> isEnabled,
                     std::function<void(bool)> setEnabled, QList<QGroupBox*>* sections)
{
    auto* module = new QGroupBox(QStringLiteral("Module"), pane);
    auto* moduleColumn = new QVBoxLayout(module);
    auto* enable = new QCheckBox(literal(title), module);
    moduleColumn->addWidget(enable);
    if (!help.isEmpty()) {
        if (where == Help::tooltip)
            enable->setToolTip(help);
        else
            moduleColumn->addWidget(helpText(help, module));
    }
    QObject::connect(
        enable, &QCheckBox::toggled, pane,
        [isEnabled = std::move(isEnabled), setEnabled = std::move(setEnabled)](bool on) {
            if (isEnabled && on == isEnabled())
                return;
            if (setEnabled)
                setEnabled(on);
        });
    column->addWidget(module);
    if (sections)
        sections->append(module);
    return enable;
}

bool addFloating(QVBoxLayout* column, QWidget* pane, const std::function<QWidget*()>& make,
                 QList<QGroupBox*>* sections)
{
    QWidget* floating = make ? make() : nullptr;
    if (!floating)
        return false;
    floating->setParent(pane);
    column->addWidget(floating);
    if (auto* box = qobject_cast<QGroupBox*>(floating); box && sections)
        sections->append(box);
    return true;
}

QLabel* helpText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    label->setFont(small);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace SettingsSections
