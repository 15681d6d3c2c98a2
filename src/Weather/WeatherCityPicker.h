#pragma once

#include "CitySearchKit/CitySearch.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class WeatherModel;

// The field in which the user picks a city for the weather instead of the current location:
// type-ahead suggestions (up to eight) over a search of its own, driven by Up, Down and Return
// or the pointer; Escape clears a non-empty field and is passed on when it is empty. A pick
// goes to the weather model, which resolves it and makes it the manual city; only then is the
// field cleared. Shown in the list panel's location prompt and in the settings pane. Main
// thread only.
class WeatherCityPicker final : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumRows = 8;

    explicit WeatherCityPicker(WeatherModel& model, QWidget* parent = nullptr);

    CitySearchKit::CitySearch& search() const { return *search_; }
    QLineEdit* field() const { return field_; }
    QList<CitySearchKit::CitySuggestion> rows() const;
    std::optional<int> highlighted() const { return highlighted_; }
    // The status line: the search's failure or "No matching cities found for “…”."; empty
    // when there is none.
    QString statusText() const;
    bool isActivityShown() const;
    bool isListEnabled() const;
    QList<QWidget*> rowWidgets() const { return rowWidgets_; }

    // Up and Down: false (the key is not used) when there are no rows.
    bool move(int delta);
    // Return: picks the highlighted row when there is one.
    void pickHighlighted();
    void pick(const CitySearchKit::CitySuggestion& suggestion);
    void setHighlighted(std::optional<int> index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void suggestionsArrived();
    void refresh();
    void rebuildRows();

    WeatherModel& model_;
    CitySearchKit::CitySearch* search_;
    QLineEdit* field_;
    QWidget* activity_;
    QLabel* status_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    QList<QWidget*> rowWidgets_;
    std::optional<int> highlighted_;
};
