#pragma once

// The one calculator of the app (`AppModel::calculator`): the engine both skins show, the
// saved preferences ("Calculator.json"), the two switches kept in user defaults, and the view
// flags the skins share (keypad, convert panel and its choices). Every key and paste goes
// through here so that observers hear of it. Main thread only.

#include "AppSupport/Installed.h"
#include "Calculator/ConvertTopic.h"
#include "CalculatorKit/CalculatorEngine.h"
#include "CalculatorKit/CalculatorPreferences.h"

#include <QObject>

#include <optional>
#include <utility>

namespace Platform {
class PasteboardBoard;
}

// Where the calculator's paste reads a number from when no board is handed in: the general
// pasteboard by default; the UI self-check installs a `NamedCalculatorPasteSource` over its
// private "com.tolvane.selftest.calcpaste", so it never reads or leaves what the user copied.
// Main thread only.
class CalculatorPasteSource : public Installed<CalculatorPasteSource> {
public:
    virtual ~CalculatorPasteSource() = default;
    virtual Platform::PasteboardBoard& board();
};

// Paste from the named pasteboard `name`.
class NamedCalculatorPasteSource final : public CalculatorPasteSource {
public:
    explicit NamedCalculatorPasteSource(QString name) : name_(std::move(name)) {}
    Platform::PasteboardBoard& board() override;

private:
    QString name_;
};

class CalculatorModel final : public QObject {
    Q_OBJECT
public:
    static inline const QString enabledKey = QStringLiteral("calculator.enabled");
    static inline const QString showsTapeKey = QStringLiteral("calculator.floating.showsTape");
    static inline const QString fileName = QStringLiteral("Calculator.json");
    // Reads the two defaults and the file; copies angle unit and places into the engine.
    CalculatorModel();

    const CalculatorEngine& engine() const { return engine_; }
    // Replaces the engine outright (sample data, the model self-test).
    void setEngine(const CalculatorEngine& engine);
    void setEngineForTesting(const CalculatorEngine& engine) { setEngine(engine); }
    // False, with the alert, for a key the calculation refuses where it stands.
    bool press(CalculatorButton button);
    void clearTape();
    // Reads a number from the pasteboard (none: the override, else the general one). False,
    // with an alert and one more `pasteRejections`, when there is no number to enter.
    bool paste(Platform::PasteboardBoard* board = nullptr);
    // "," with the comma setting, else the region's decimal mark ("." when it has none).
    QChar preferredPasteDecimal() const;

    bool isEnabled() const { return enabled_; }
    // Writes "calculator.enabled" only on a change.
    void setEnabled(bool enabled);
    CalculatorEngine::AngleUnit angleUnit() const { return preferences_.angleUnit; }
    // Saves on every assignment; the engine keeps its own unit (see `setAngleUnitEverywhere`).
    void setAngleUnit(CalculatorEngine::AngleUnit unit);
    // The saved unit and the running engine's, as every angle control sets them.
    void setAngleUnitEverywhere(CalculatorEngine::AngleUnit unit);
    std::optional<int> decimalPlaces() const { return preferences_.decimalPlaces; }
    // Saves and gives the engine the same places.
    void setDecimalPlaces(std::optional<int> places);
    DecimalSeparator decimalSeparator() const;
    void setDecimalSeparator(DecimalSeparator separator);
    bool showsFloatingTape() const { return showsFloatingTape_; }
    // Writes "calculator.floating.showsTape" on every assignment.
    void setShowsFloatingTape(bool shows);
    bool showsScientific() const { return showsScientific_; }
    void setShowsScientific(bool shows);
    bool showsConversion() const { return showsConversion_; }
    void setShowsConversion(bool shows);
    const ConvertTopic& convertTopic() const { return convertTopic_; }
    void setConvertTopic(const ConvertTopic& topic);
    // What the topic menu does: the topic and its default pair.
    void chooseConvertTopic(const ConvertTopic& topic);
    const QString& convertFromID() const { return convertFromID_; }
    void setConvertFromID(const QString& id);
    const QString& convertToID() const { return convertToID_; }
    void setConvertToID(const QString& id);
    void swapConversion();
    int pasteRejections() const { return pasteRejections_; }

    static QString filePath();

signals:
    void changed();
    void engineChanged();
    void pasteRejectionsChanged();

private:
    void save();
    void engineDidChange();

    CalculatorEngine engine_;
    CalculatorPreferences preferences_;
    bool enabled_ = true;
    bool showsFloatingTape_ = true;
    bool showsScientific_ = false;
    bool showsConversion_ = false;
    ConvertTopic convertTopic_ = ConvertTopic::unit(ConversionCategory::Kind::length);
    QString convertFromID_;
    QString convertToID_;
    int pasteRejections_ = 0;
};
