#pragma once

#include "CitySearchKit/CitySearch.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class WorldClockModel;

// The view in which the user finds a city by name and adds it to the world clock: a search
// field over its own city search, up to eight suggestions (each with its region, its time
// zone once resolved, and "Added" when it is already shown), the search's state, and the
// outcome of a refused add. Up and Down move the highlight, Return adds the highlighted city;
// a successful add calls `onDone`, whereupon the creator closes the picker. The content of the
// settings page's "Add a Clock…" popover. Main thread only.
class WorldClockCityPicker final : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumRows = 8;
    static constexpr int prefetchLimit = 6;
    static constexpr QSize pickerSize{340, 430};

    // One suggestion: a flat button that highlights under the pointer.
    class Row final : public QWidget {
    public:
        Row(WorldClockCityPicker& picker, int index, QWidget* parent);
        int index() const { return index_; }
        QString nameText() const;
        QString detailText() const; // empty when the suggestion has none
        QString timeZoneText() const;
        bool showsAdded() const;
        bool isHighlighted() const;

    protected:
        void paintEvent(QPaintEvent* event) override;
        void mouseReleaseEvent(QMouseEvent* event) override;
        void enterEvent(QEnterEvent* event) override;

    private:
        WorldClockCityPicker& picker_;
        int index_;
        QLabel* name_;
        QLabel* detail_ = nullptr;
        QLabel* zone_;
        QWidget* added_;
    };

    WorldClockCityPicker(WorldClockModel& model, std::function<void()> onDone,
                         QWidget* parent = nullptr);

    CitySearchKit::CitySearch& search() const { return *search_; }
    QLineEdit* field() const { return field_; }
    // The shown suggestions: the search's first eight.
    QList<CitySearchKit::CitySuggestion> rows() const;
    const QList<Row*>& rowWidgets() const { return rowWidgets_; }
    std::optional<int> highlighted() const { return highlighted_; }
    bool isAdding() const { return isAdding_; }
    const std::optional<QString>& message() const { return message_; }
    // The phase line under the message; empty while it says nothing.
    QString statusText() const;
    bool isActivityShown() const;
    bool isListEnabled() const;

    // The arrow keys: false (left to the field) when there are no rows.
    bool move(int step);
    // Adds the suggestion through the model unless an add is running.
    void pick(const CitySearchKit::CitySuggestion& suggestion);
    // The highlighted row's suggestion, as Return does.
    void chooseHighlighted();

    // Whether the suggestion's resolution is already shown in the model.
    bool isAlreadyShown(const CitySearchKit::CitySuggestion& suggestion) const;
    // The row's zone line: the resolved zone's description, else "Time zone…".
    QString timeZoneText(const CitySearchKit::CitySuggestion& suggestion) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void suggestionsArrived();
    void refresh();
    void rebuildRows();
    void setHighlighted(std::optional<int> index);

    WorldClockModel& model_;
    std::function<void()> onDone_;
    CitySearchKit::CitySearch* search_;
    QLineEdit* field_;
    QWidget* activity_;
    QWidget* messageRow_;
    QLabel* messageLabel_;
    QLabel* status_;
    QWidget* failureRow_;
    QLabel* failureLabel_;
    QScrollArea* list_;
    QWidget* listBody_ = nullptr;
    QList<Row*> rowWidgets_;
    std::optional<int> highlighted_;
    bool isAdding_ = false;
    std::optional<QString> message_;
};
