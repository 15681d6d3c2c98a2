#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class WeatherCityPicker;
class WeatherModel;

// The weather's settings pane: the module switch (left out inside the combined weather and
// calendar page), the temperature unit, and where the forecast is for, with the city picker
// and the model's last failure. Every control acts on the model at once and follows it; the
// pane keeps nothing of its own.
class WeatherSettings final : public QWidget {
    Q_OBJECT
public:
    // `applyVisibility` runs after each change of the module switch (the per-tool icons).
    WeatherSettings(WeatherModel& model, bool combined, std::function<void()> applyVisibility,
                    QWidget* parent = nullptr);

    QStringList sectionTitles() const;
    QCheckBox* enableSwitch() const { return enable_; }
    QAbstractButton* fahrenheitButton() const { return fahrenheit_; }
    QAbstractButton* celsiusButton() const { return celsius_; }
    QString statusText() const;
    // The status row's button title, or empty when it shows none.
    QString statusButtonTitle() const;
    QPushButton* statusButton() const { return statusButton_; }
    WeatherCityPicker* picker() const { return picker_; }
    QString errorText() const;
    // The glyphs beside the location's status and beside the last failure.
    QLabel* statusGlyph() const { return statusIcon_; }
    QLabel* errorGlyph() const { return errorIcon_; }

private:
    void refresh();

    WeatherModel& model_;
    std::function<void()> applyVisibility_;
    QList<QGroupBox*> sections_;
    QCheckBox* enable_ = nullptr;
    QAbstractButton* fahrenheit_;
    QAbstractButton* celsius_;
    QLabel* statusIcon_;
    QLabel* status_;
    QPushButton* statusButton_;
    WeatherCityPicker* picker_;
    QWidget* errorRow_;
    QLabel* errorIcon_;
    QLabel* error_;
};
