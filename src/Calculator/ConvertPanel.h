#pragma once

// The conversion view of both calculator skins (`ConvertPanel`): a topic menu, the source and
// target pickers with a swap button between them, and the result line for the number on the
// display. It keeps no state: the choices live in the calculator model and the rates come
// from the currency model through `RateTableSource`; it follows both.

#include "CurrencyKit/RateTableSource.h"

#include <QPointer>
#include <QWidget>

class CalculatorModel;
class QComboBox;
class QLabel;
class QToolButton;

class ConvertPanel final : public QWidget {
    Q_OBJECT
public:
    ConvertPanel(CalculatorModel& model, CurrencyKit::RateTableSource* rates,
                 QWidget* parent = nullptr);

    QString resultText() const;
    QComboBox* topicMenu() const { return topic_; }
    QComboBox* fromPicker() const { return from_; }
    QComboBox* toPicker() const { return to_; }
    QToolButton* swapButton() const { return swap_; }
    QLabel* resultLine() const { return result_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void fillPickers();
    CalculatorModel& model_;
    QPointer<CurrencyKit::RateTableSource> rates_;
    QComboBox* topic_ = nullptr;
    QComboBox* from_ = nullptr;
    QComboBox* to_ = nullptr;
    QToolButton* swap_ = nullptr;
    QLabel* result_ = nullptr;
    bool filling_ = false;
    QString filledFor_;
};
