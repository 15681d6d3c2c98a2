#pragma once

// The calculator's list-panel skin (`CalculatorListView`), shown in the builds with one
// menu-bar icon per tool: the header, the tape (or the convert panel in its place), the
// display, the toolbar, the keypads and a footer with Settings and Close. It is a second view
// over the one calculator model, shared with the floating calculator, and shows the engine's
// texts exactly as the engine writes them ("." whatever the separator setting). Its only state
// is the notice of the last copy. Main thread only.

#include "Calculator/TimedNotices.h"
#include "CurrencyKit/RateTableSource.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CalculatorDisplayCard;
class CalculatorModel;
class CalculatorNotice;
class CalculatorTape;
class CalculatorToolbar;
class ConvertPanel;
class FloatingBasicKeypad;
class FloatingScientificKeypad;
class KeypadSwitch;
class PanelHeader;
class QLabel;
class QToolButton;

class CalculatorListView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 320;
    static constexpr int height = 580;
    static constexpr int copyNoticeMilliseconds = 1200;

    struct Hooks {
        std::function<void()> openSettings; // hides the panel, opens the Calculator page
        std::function<void()> closePanel;
    };
    CalculatorListView(CalculatorModel& model, CurrencyKit::RateTableSource* rates, Hooks hooks,
                       QWidget* parent = nullptr);

    // Puts the text on the general pasteboard and shows the confirmation for 1.2 s.
    void copy(const QString& text, const QString& confirmation);
    std::optional<QString> notice() const { return notices_.current(); }
    void expireNotices() { notices_.expire(); }

    PanelHeader* header() const { return header_; }
    CalculatorTape* tape() const { return tape_; }
    ConvertPanel* convertPanel() const { return convert_; }
    CalculatorDisplayCard* displayCard() const { return display_; }
    CalculatorToolbar* toolbar() const { return toolbar_; }
    FloatingBasicKeypad* basicKeypad() const { return basic_; }
    FloatingScientificKeypad* scientificKeypad() const { return scientific_; }
    QWidget* scientificBox() const { return scientificBox_; }
    QToolButton* settingsButton() const { return settings_; }
    QToolButton* closeButton() const { return close_; }
    CalculatorNotice* noticeLabel() const { return toast_; }
    KeypadSwitch* keypadSwitch() const { return keypads_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void placeNotice();

    CalculatorModel& model_;
    Hooks hooks_;
    PanelHeader* header_ = nullptr;
    CalculatorTape* tape_ = nullptr;
    ConvertPanel* convert_ = nullptr;
    CalculatorDisplayCard* display_ = nullptr;
    CalculatorToolbar* toolbar_ = nullptr;
    FloatingBasicKeypad* basic_ = nullptr;
    QWidget* scientificBox_ = nullptr;
    FloatingScientificKeypad* scientific_ = nullptr;
    QToolButton* settings_ = nullptr;
    QToolButton* close_ = nullptr;
    CalculatorNotice* toast_ = nullptr;
    KeypadSwitch* keypads_ = nullptr;
    bool converting_ = false;
    TimedNotices notices_;
};
