#pragma once

#include "Floating/Pieces/CityPicker.h"

#include <functional>
#include <optional>

class QLabel;
class WorldClockModel;

// The view in which the user finds a city by name and adds it to the world clock: the shared
// city field with up to eight suggestions (each with its region, its time zone once resolved,
// and "Added" when it is already shown), the search's state, and the outcome of a refused
// add. Up and Down move the highlight, Return adds the highlighted city; a successful add
// calls `onDone`, whereupon the creator closes the picker. The content of the settings page's
// "Add a Clock…" popover. Main thread only.
class WorldClockCityPicker final : public CityPicker {
    Q_OBJECT
public:
    static constexpr int prefetchLimit = 6;
    static constexpr QSize pickerSize{340, 430};

    // One suggestion: a flat button that highlights under the pointer.
    class Row final : public CityPicker::Row {
    public:
        Row(WorldClockCityPicker& picker, int index, QWidget* parent);
        QString nameText() const;
        QString detailText() const; // empty when the suggestion has none
        QString timeZoneText() const;
        bool showsAdded() const;

    private:
        QLabel* name_;
        QLabel* detail_ = nullptr;
        QLabel* zone_;
        QWidget* added_;
    };

    WorldClockCityPicker(WorldClockModel& model, std::function<void()> onDone,
                         QWidget* parent = nullptr);

    QList<Row*> rowWidgets() const;
    bool isAdding() const { return isAdding_; }
    const std::optional<QString>& message() const { return message_; }
    // The phase line under the message; empty while it says nothing.
    QString statusText() const override;
    // Adds the suggestion through the model unless an add is running.
    void pick(const CitySearchKit::CitySuggestion& suggestion) override;
    // The highlighted row's suggestion, as Return does.
    void chooseHighlighted() { pickHighlighted(); }

    // Whether the suggestion's resolution is already shown in the model.
    bool isAlreadyShown(const CitySearchKit::CitySuggestion& suggestion) const;
    // The row's zone line: the resolved zone's description, else "Time zone…".
    QString timeZoneText(const CitySearchKit::CitySuggestion& suggestion) const;

protected:
    CityPicker::Row* makeRow(int index, QWidget* parent) override;
    bool isBusy() const override { return isAdding_; }
    QColor highlightColor() const override;
    void refreshed() override;
    void suggestionsArrived() override { message_.reset(); }
    void showEvent(QShowEvent* event) override;

private:
    WorldClockModel& model_;
    std::function<void()> onDone_;
    QWidget* messageRow_;
    QLabel* messageLabel_;
    QWidget* failureRow_;
    QLabel* failureLabel_;
    bool isAdding_ = false;
    std::optional<QString> message_;
};
