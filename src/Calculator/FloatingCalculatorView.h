#pragma once

// The floating calculator (`FloatingCalculatorView`): the column of controls, display and
// keypad, with the tape or the convert panel beside it on the left and a short notice over
// the top edge ("Copied", "Tape Copied", "Not a number"). It keeps no calculator state: it
// shows the model and sends every key to it. The user's decimal separator is applied to
// everything it shows and copies.

#include "Calculator/TimedNotices.h"
#include "CalculatorKit/CalculatorPreferences.h"
#include "CurrencyKit/RateTableSource.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

class CalculatorDisplayCard;
class CalculatorModel;
class CalculatorTape;
class CalculatorToolbar;
class ConvertPanel;
class FloatingBasicKeypad;
class FloatingControl;
class FloatingScientificKeypad;
class CalculatorNotice;
class KeypadSwitch;
class QLabel;
class QMenu;

class FloatingCalculatorView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 296;
    static constexpr int sideGap = 16;
    static constexpr int copyNoticeMilliseconds = 1200;
    static constexpr int noticeMilliseconds = 1400;

    FloatingCalculatorView(CalculatorModel& model, CurrencyKit::RateTableSource* rates,
                           QWidget* parent = nullptr);

    // The separator rule: "." becomes "," with the comma setting.
    static QString separated(QString text, DecimalSeparator separator);

    enum class SidePanel { none, tape, conversion };
    SidePanel sidePanel() const;
    // The notice now shown, none when nothing is.
    std::optional<QString> notice() const { return notices_.current(); }
    void showNotice(const QString& message);
    void copy(const QString& text, const QString& confirmation);
    // Takes down every notice whose time ran out (the notice timer calls it).
    void expireNotices();

    CalculatorDisplayCard* displayCard() const { return display_; }
    CalculatorTape* tape() const { return tape_; }
    // None until the conversion first shows.
    ConvertPanel* convertPanel() const { return convert_; }
    FloatingBasicKeypad* basicKeypad() const { return basic_; }
    FloatingScientificKeypad* scientificKeypad() const { return scientific_; }
    CalculatorToolbar* toolbar() const { return toolbar_; }
    FloatingControl* tapeToggle() const { return tapeToggle_; }
    FloatingControl* settingsControl() const { return settings_; }
    FloatingControl* closeControl() const { return close_; }
    // True while the side panel glides in after the calculator opened.
    bool isSidePanelGliding() const { return !glide_.isNull(); }
    CalculatorNotice* noticeLabel() const { return toast_; }
    KeypadSwitch* keypadSwitch() const { return keypads_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void refreshSidePanel();
    void makeConvertCard();
    void glideSidePanelIn();
    void endGlide();
    void placeNotice();
    QString copyText() const;

    CalculatorModel& model_;
    QPointer<CurrencyKit::RateTableSource> rates_;
    QWidget* side_ = nullptr;
    // The side panel's picture while it glides in as the calculator opens.
    QPointer<QWidget> glide_;
    bool appeared_ = false; // the side panel glided in at the first show, and only then
    CalculatorTape* tape_ = nullptr;
    QWidget* convertCard_ = nullptr;
    ConvertPanel* convert_ = nullptr;
    CalculatorDisplayCard* display_ = nullptr;
    CalculatorToolbar* toolbar_ = nullptr;
    FloatingBasicKeypad* basic_ = nullptr;
    FloatingScientificKeypad* scientific_ = nullptr;
    FloatingControl* tapeToggle_ = nullptr;
    FloatingControl* settings_ = nullptr;
    FloatingControl* close_ = nullptr;
    CalculatorNotice* toast_ = nullptr;
    KeypadSwitch* keypads_ = nullptr;
    TimedNotices notices_;
};
