#pragma once

#include <QWidget>

#include <functional>

class CalculatorModel;
class QCheckBox;
class QComboBox;
class QGroupBox;

// The Calculator page of the settings window: the module switch, the decimal places, and, in
// the runs that have the floating calculator, its decimal separator and the floating tool's
// section, then the default angle unit. Every control writes the model at once and follows it
// when it changes elsewhere; the pane keeps nothing of its own.
class CalculatorSettings final : public QWidget {
    Q_OBJECT
public:
    static inline const QString separatorHelp =
        QStringLiteral("Used for typing, the display, the paper tape and anything copied. "
                       "Calculations are unchanged.");

    struct Hooks {
        // Shows or hides the per-tool menu-bar icons again after the module switch changed.
        std::function<void()> applyVisibility;
        // The floating tool's section, or none in runs that have no floating calculator;
        // the decimal separator is offered exactly when there is one.
        std::function<QWidget*()> floatingSection;
    };
    CalculatorSettings(CalculatorModel& model, Hooks hooks, QWidget* parent = nullptr);

    QCheckBox& enableSwitch() const { return *enable_; }
    QComboBox& placesPicker() const { return *places_; }
    // Null in runs without the floating calculator.
    QComboBox* separatorPicker() const { return separator_; }
    QComboBox& anglePicker() const { return *angle_; }
    // The section titles in order ("Module", "Display", maybe "Number Format" and the
    // floating tool's, "Scientific").
    QStringList sectionTitles() const;

private:
    void refresh();

    CalculatorModel& model_;
    Hooks hooks_;
    QList<QGroupBox*> sections_;
    QCheckBox* enable_ = nullptr;
    QComboBox* places_ = nullptr;
    QComboBox* separator_ = nullptr;
    QComboBox* angle_ = nullptr;
};
