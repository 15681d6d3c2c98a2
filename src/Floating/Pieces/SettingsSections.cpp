#include "Floating/Pieces/SettingsSections.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Keeps a label's secondary colour a step nearer its primary one as its palette changes: the
// pane is built before it joins the settings window, whose palette follows the desktop.
class SmallPrint final : public QObject {
public:
    explicit SmallPrint(QLabel* label) : QObject(label), label_(label)
    {
        label->setForegroundRole(QPalette::PlaceholderText);
        label->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
            apply();
        return false;
    }

private:
    void apply()
    {
        // The colours come from what the label would show without this, its parent's palette.
        const QWidget* from = label_->parentWidget();
        const QPalette shown = from ? from->palette() : label_->palette();
        QPalette palette = label_->palette();
        bool changed = false;
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            const QColor secondary = shown.color(group, QPalette::PlaceholderText);
            const QColor primary = shown.color(group, QPalette::WindowText);
            const auto mix = [](int a, int b) { return a + (b - a) / 4; };
            const QColor readable(mix(secondary.red(), primary.red()),
                                  mix(secondary.green(), primary.green()),
                                  mix(secondary.blue(), primary.blue()));
            if (palette.color(group, QPalette::PlaceholderText) != readable) {
                palette.setColor(group, QPalette::PlaceholderText, readable);
                changed = true;
            }
        }
        if (changed)
            label_->setPalette(palette);
    }
    QLabel* label_;
};

} // namespace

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

void keepSmallPrintReadable(QLabel* label)
{
    new SmallPrint(label);
}

} // namespace SettingsSections
