#include "Calculator/CalculatorSettings.h"

#include "Calculator/CalculatorModel.h"
#include "Floating/Pieces/SettingsSections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using AngleUnit = CalculatorEngine::AngleUnit;

namespace {

// A section with one labelled picker.
QComboBox* pickerSection(const QString& title, const QString& label, QWidget* parent,
                         QList<QGroupBox*>& sections)
{
    auto* box = new QGroupBox(title, parent);
    auto* form = new QFormLayout(box);
    auto* picker = new QComboBox(box);
    form->addRow(label, picker);
    sections.append(box);
    parent->layout()->addWidget(box);
    return picker;
}

} // namespace

CalculatorSettings::CalculatorSettings(CalculatorModel& model, Hooks hooks, QWidget* parent)
    : QWidget(parent), model_(model), hooks_(std::move(hooks))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    enable_ = SettingsSections::addModule(
        column, this, QStringLiteral("Enable Calculator"),
        QStringLiteral("Off removes Calculator from Tolvane's navigation and turns off its "
                       "shortcut."),
        SettingsSections::Help::tooltip, [this] { return model_.isEnabled(); },
        [this](bool on) {
            model_.setEnabled(on);
            if (hooks_.applyVisibility)
                hooks_.applyVisibility();
        },
        &sections_);

    places_ =
        pickerSection(QStringLiteral("Display"), QStringLiteral("Decimal places"), this, sections_);
    places_->addItem(QStringLiteral("Automatic"), QVariant());
    for (int places = 0; places <= 8; ++places)
        places_->addItem(QString::number(places), places);
    connect(places_, &QComboBox::activated, this, [this](int index) {
        const QVariant value = places_->itemData(index);
        model_.setDecimalPlaces(value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt);
    });

    QWidget* floating = hooks_.floatingSection ? hooks_.floatingSection() : nullptr;
    if (floating) {
        separator_ = pickerSection(QStringLiteral("Number Format"),
                                   QStringLiteral("Decimal separator"), this, sections_);
        separator_->setToolTip(separatorHelp);
        separator_->addItem(QStringLiteral("Period (.)"), int(DecimalSeparator::period));
        separator_->addItem(QStringLiteral("Comma (,)"), int(DecimalSeparator::comma));
        connect(separator_, &QComboBox::activated, this, [this](int index) {
            model_.setDecimalSeparator(
                static_cast<DecimalSeparator>(separator_->itemData(index).toInt()));
        });
        SettingsSections::addFloating(
            column, this, [floating] { return floating; }, &sections_);
    }

    angle_ = pickerSection(QStringLiteral("Scientific"), QStringLiteral("Default angle unit"), this,
                           sections_);
    angle_->addItem(QStringLiteral("Degrees"), int(AngleUnit::degrees));
    angle_->addItem(QStringLiteral("Radians"), int(AngleUnit::radians));
    // The running calculator switches at once, as well as on the next launch.
    connect(angle_, &QComboBox::activated, this, [this](int index) {
        model_.setAngleUnitEverywhere(static_cast<AngleUnit>(angle_->itemData(index).toInt()));
    });
    column->addStretch();

    connect(&model_, &CalculatorModel::changed, this, &CalculatorSettings::refresh);
    refresh();
}

QStringList CalculatorSettings::sectionTitles() const
{
    QStringList titles;
    for (const QGroupBox* box : sections_)
        titles << box->title();
    return titles;
}

void CalculatorSettings::refresh()
{
    const QSignalBlocker blockEnable(enable_);
    enable_->setChecked(model_.isEnabled());
    const auto places = model_.decimalPlaces();
    places_->setCurrentIndex(places ? places_->findData(*places) : 0);
    if (separator_)
        separator_->setCurrentIndex(separator_->findData(int(model_.decimalSeparator())));
    angle_->setCurrentIndex(angle_->findData(int(model_.angleUnit())));
}
