#pragma once

#include "CurrencyKit/CurrencyCatalog.h"

#include <QWidget>

#include <functional>

class CurrencyModel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The Currency page of the settings window: the converter's switch, the floating tool's
// section (only where the app hands one in), how fresh the rates are with Refresh Now, and the
// watchlist the panels show, with a remove button per currency and a picker that adds one.
// Every control acts on the model at once and follows it when it changes elsewhere.
class CurrencySettings final : public QWidget {
    Q_OBJECT
public:
    static inline const QString chooseTitle = QStringLiteral("Choose…");

    struct Hooks {
        // Shows or hides the per-tool menu-bar icons again after the module switch changed.
        std::function<void()> applyVisibility;
        // The floating tool's section, or none in runs that have no floating converter.
        std::function<QWidget*()> floatingSection;
    };
    CurrencySettings(CurrencyModel& model, Hooks hooks, QWidget* parent = nullptr);

    // The catalogue's currencies not in the watchlist, in catalogue order.
    static QList<CurrencyKit::SupportedCurrency>
    availableToAdd(const QList<CurrencyKit::SupportedCurrency>& catalog,
                   const QStringList& watchlist);
    // "🇪🇺 Euro (EUR)".
    static QString choiceTitle(const CurrencyKit::SupportedCurrency& currency);

    QCheckBox& enableSwitch() const { return *enable_; }
    QLabel& freshnessLine() const { return *freshness_; }
    QWidget& errorLine() const { return *errorRow_; }
    QLabel& errorText() const { return *errorText_; }
    QPushButton& refreshButton() const { return *refresh_; }
    // The watchlist rows' remove buttons, in watchlist order.
    const QList<QToolButton*>& removeButtons() const { return removes_; }
    // The rows' texts, "<flag> <name> <code>".
    QStringList rowTexts() const;
    // Null while every catalogue currency is shown.
    QComboBox* addPicker() const { return add_; }
    QStringList sectionTitles() const;

private:
    void refresh();
    void rebuildWatchlist();

    CurrencyModel& model_;
    Hooks hooks_;
    QList<QGroupBox*> sections_;
    QCheckBox* enable_ = nullptr;
    QLabel* freshness_ = nullptr;
    QWidget* errorRow_ = nullptr;
    QLabel* errorText_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QVBoxLayout* shownLayout_ = nullptr;
    QList<QWidget*> rows_;
    QList<QToolButton*> removes_;
    QStringList rowTexts_;
    QComboBox* add_ = nullptr;
};
